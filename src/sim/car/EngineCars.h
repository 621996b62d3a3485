#pragma once

#include "VirtualEngine.h"

#include "sim/VirtualCar.h"

#include <memory>
#include <span>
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

// The car of that name in a family's list; null when it has none.
inline const EngineCarEntry* FindCarIn(std::span<const EngineCarEntry> cars, std::string_view name) {
    for (const auto& entry : cars)
        if (entry.Car.Name == name) return &entry;
    return nullptr;
}

} // namespace velmotra
