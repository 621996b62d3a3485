#pragma once

#include "SerialPort.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace velmotra {

struct PortEntry {
    std::string_view Device;  // what the link opens
    std::string_view Caption; // what the settings dialog lists
};

// PortIndex selects an entry: eight ports of the system the program runs on (COM1 to COM8 on Windows, the
// usual USB adapters and serial ports on Linux); the ninth is the built-in virtual car.
const std::array<PortEntry, 9>& PortList();
inline constexpr int VirtualCarIndex = 8;
inline constexpr std::string_view VirtualCarPort = "sim";

// What the windows call a port: the list's caption for a listed device, the name itself otherwise.
std::string PortCaptionOf(const std::string& device);

// The serial port of the system the program runs on, for the devices of the list and any other name.
std::shared_ptr<SerialPort> MakeSystemPort();

// The speed list holds one entry; the speed is the number it shows.
const std::array<std::string_view, 1>& SpeedList();
int SpeedOf(int baudIndex);

} // namespace velmotra
