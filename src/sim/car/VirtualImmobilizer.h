#pragma once

#include "EngineCars.h"
#include "TableUnit.h"
#include "VirtualEngine.h"

#include "sim/VirtualCar.h"

#include <memory>
#include <span>

namespace velmotra {

// The APS-6 immobilizer at 0xC0: identification and key data, a state byte that follows the ignition,
// inputs whose states change over time, actuators that keep and report the state they were switched to,
// and a fault record that clearing empties. Other units that answer at the same address (the body
// electronics' status record) can add their records to its table.
std::unique_ptr<TableUnit> MakeVirtualAps6(std::span<const IdentificationText> ids,
                                           VirtualUnit::Clock::time_point created);

// A car with an APS-6.1 at 0xC0 and the driver's door module at 0xA1, one session for both.
std::shared_ptr<VirtualCar> MakeAps61Car(VirtualCar::Clock::time_point created);

// A named car built for a unit other than the engine.
struct UnitCarEntry {
    NamedCar Car;
    std::shared_ptr<VirtualCar> (*Make)(VirtualCar::Clock::time_point created);
};

// The cars built for the immobilizers, by name.
std::span<const UnitCarEntry> ImmobilizerCars();

} // namespace velmotra
