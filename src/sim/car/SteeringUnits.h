#pragma once

#include "EngineModel.h"

#include "sim/VirtualUnit.h"

#include <memory>

namespace velmotra {

// The built-in power steering units. Their live values follow a slow steering motion (torque on the shaft,
// the motor's rotor and currents) and the engine model (engine speed, supply voltage; the car stands, so
// its speed is 0). Each keeps a fault list that the clear command empties.
enum class EmurKind {
    KalugaA, // live data in the 32-byte layout, at 0x30
    DaazB,   // live data in the 33-byte layout, at 0x60
};
std::unique_ptr<VirtualUnit> MakeVirtualEmur(EmurKind kind, std::shared_ptr<const EngineModel> engine);
std::unique_ptr<VirtualUnit> MakeVirtualMando(std::shared_ptr<const EngineModel> engine);

} // namespace velmotra
