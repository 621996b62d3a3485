#pragma once

#include "sim/VirtualCar.h"

#include <memory>

namespace velmotra {

// Adds the "Калина ЛЮКС" body electronics to a car: the body controller at 0xA0 and the driver's door module
// at 0xA1, which answer inside the session started at 0xC0. The unit at 0xC0 is shared with the immobilizer:
// it answers the body's status record and configuration writes itself and passes every other request on to
// shared. The driver presses one button after the other, so that the indicators light in turn; values that
// move count from started.
void AddBodyLux(VirtualCar& car, std::unique_ptr<VirtualUnit> shared, VirtualUnit::Clock::time_point started);

} // namespace velmotra
