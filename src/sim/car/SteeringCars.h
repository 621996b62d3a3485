#pragma once

#include "EngineCars.h"

#include <span>

namespace velmotra {

// The cars with the power steering units the Kalina does not have.
std::span<const UnitCarEntry> SteeringCars();

} // namespace velmotra
