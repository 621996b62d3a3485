#pragma once

#include "EngineCars.h"

#include <memory>
#include <span>
#include <string_view>

namespace velmotra {

// The built-in cars by name besides the default one: one for each engine type that has a virtual unit.
std::span<const NamedCar> NamedCars();

// The engine-only car of that name; null for other names (the Kalina included).
const EngineCarEntry* FindEngineCar(std::string_view name);

// The car of that name, its engine started at engineStarted; null for a name that is not built in.
std::shared_ptr<VirtualCar> MakeNamedCar(std::string_view name, VirtualCar::Clock::time_point engineStarted);

} // namespace velmotra
