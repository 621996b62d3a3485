#pragma once

#include "CarFile.h"

#include "link/SerialPort.h"

#include <atomic>
#include <memory>
#include <string>

namespace velmotra {

// What follows "sim:" or "sim-elm:" in a port name: a built-in car's name or a car file's path; "" for any
// other port, "sim" and "sim-elm" included.
std::string CarNameOf(const std::string& portName);

// The car of such a name. A name that is an existing path means the file, so a folder or a FIFO there is
// refused rather than taken for a built-in car; a name that is neither is an error of its own.
CarFileResult LoadNamedOrFileCar(const std::string& name, const std::atomic<bool>* stop = nullptr);

// Ports by name: "sim" is the built-in car, "sim:FILE" a car from a car file (or a built-in car by name),
// "sim-elm" and "sim-elm:NAME|FILE" the same cars behind a virtual ELM327, anything else a device.
// A virtual car lives as long as the factory, so its values and turns carry on from one connection to
// the next. A car file with errors opens no port. A front end that has loaded the car of its port already
// (to show the file's mistakes before anything else) hands it over as loaded, so that the file, which may
// be large, is read and parsed once.
PortFactory MakeSimPortFactory(const std::string& loadedName = {},
                               std::shared_ptr<VirtualCar> loaded = nullptr);

bool IsVirtualPortName(const std::string& name);

} // namespace velmotra
