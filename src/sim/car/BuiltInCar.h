#pragma once

#include "sim/VirtualCar.h"

#include <memory>

namespace velmotra {

// The built-in car: a Lada Kalina with a Bosch M7.9.7 engine unit, an APS-6 immobilizer, the "Калина ЛЮКС"
// body electronics, a climate unit, EMUR power steering, ABS and an airbag unit.
std::shared_ptr<VirtualCar> MakeBuiltInCar(VirtualCar::Clock::time_point engineStarted,
                                           FaultPlan faults = {});

} // namespace velmotra
