#pragma once

#include "VirtualEngine.h"

#include "sim/VirtualCar.h"

#include <memory>
#include <string_view>
#include <vector>

namespace velmotra {

struct NamedCar {
    std::string_view Name;        // as the port takes it: sim:NAME
    std::string_view Description; // one line for the list
    int EngineType;               // the engine unit's UnitType
};

// A named car whose only unit is an engine of one type.
// A car built around another unit than the engine: its name and how it is made.
struct UnitCarEntry {
    NamedCar Car;
    std::shared_ptr<VirtualCar> (*Make)(VirtualCar::Clock::time_point engineStarted);
};

struct EngineCarEntry {
    NamedCar Car;
    EngineUnitData Engine;
};

// The engine cars of each family, in the family's own data file.
std::span<const EngineCarEntry> R83E2Cars();
std::span<const EngineCarEntry> BoschCars();

// The live records of the M7.9.7 EURO3 unit, which the built-in car's engine has too.
const VirtualRecords& M797Euro3Records();

std::span<const EngineCarEntry> MikasGazCars();

// The built-in cars by name besides the default one: one for each engine type that has a virtual unit.
std::span<const NamedCar> NamedCars();

// The engine-only car of that name; null for other names (the Kalina included).
const EngineCarEntry* FindEngineCar(std::string_view name);

// The car of that name, its engine started at engineStarted; null for a name that is not built in.
std::shared_ptr<VirtualCar> MakeNamedCar(std::string_view name, VirtualCar::Clock::time_point engineStarted);

} // namespace velmotra
