#pragma once

#include "EngineCars.h"

#include <span>

namespace velmotra {

// A named car that carries more than an engine: made whole by its own function.
struct UnitCarEntry {
    NamedCar Car;
    std::shared_ptr<VirtualCar> (*Make)(VirtualCar::Clock::time_point engineStarted);
};

// The cars with the power steering units the Kalina does not have.
std::span<const UnitCarEntry> SteeringCars();

} // namespace velmotra
