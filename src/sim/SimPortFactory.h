#pragma once

#include "link/SerialPort.h"

namespace velmotra {

// Ports by name: "sim" is the built-in car, "sim:FILE" a car from a car file (or a built-in car by name),
// "sim-elm" and "sim-elm:NAME|FILE" the same cars behind a virtual ELM327, anything else a device.
// A virtual car lives as long as the factory, so its values and turns carry on from one connection to
// the next. A car file with errors opens no port.
PortFactory MakeSimPortFactory();

bool IsVirtualPortName(const std::string& name);

} // namespace velmotra
