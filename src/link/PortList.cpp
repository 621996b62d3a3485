#include "PortList.h"

#ifdef _WIN32
#include "WinSerialPort.h"
#else
#include "PosixSerialPort.h"
#endif

#include <charconv>
#include <cstdlib>

namespace velmotra {

const std::array<PortEntry, 9>& PortList() {
    static constexpr std::array<PortEntry, 9> Ports{{
#ifdef _WIN32
        {"COM1", "COM1"},
        {"COM2", "COM2"},
        {"COM3", "COM3"},
        {"COM4", "COM4"},
        {"COM5", "COM5"},
        {"COM6", "COM6"},
        {"COM7", "COM7"},
        {"COM8", "COM8"},
#else
        {"/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"/dev/ttyUSB1", "/dev/ttyUSB1"},
        {"/dev/ttyUSB2", "/dev/ttyUSB2"},
        {"/dev/ttyUSB3", "/dev/ttyUSB3"},
        {"/dev/ttyACM0", "/dev/ttyACM0"},
        {"/dev/ttyACM1", "/dev/ttyACM1"},
        {"/dev/ttyS0", "/dev/ttyS0"},
        {"/dev/ttyS1", "/dev/ttyS1"},
#endif
        {VirtualCarPort, "Виртуальный автомобиль"},
    }};
    return Ports;
}

std::string PortCaptionOf(const std::string& device) {
    for (const auto& entry : PortList())
        if (entry.Device == device) return std::string(entry.Caption);
    return device;
}

#ifdef _WIN32
std::shared_ptr<SerialPort> MakeSystemPort() {
    // Wine 8 maps a COM port to a Unix device but reads back 38400 for any speed off its list; its tests
    // talk to a pty, where the speed is not on the wire, and say so through the environment.
    const char* anySpeed = std::getenv("VELMOTRA_ACCEPT_ANY_SPEED");
    const bool skip = anySpeed && std::string_view(anySpeed) == "1";
    return std::make_shared<WinSerialPort>(skip ? WinSerialPort::SpeedCheck::Skip
                                                : WinSerialPort::SpeedCheck::ReadBack);
}
#else
std::shared_ptr<SerialPort> MakeSystemPort() {
    return std::make_shared<PosixSerialPort>();
}
#endif

const std::array<std::string_view, 1>& SpeedList() {
    static constexpr std::array<std::string_view, 1> Speeds{"10400"};
    return Speeds;
}

int SpeedOf(int baudIndex) {
    const auto& speeds = SpeedList();
    const auto entry = speeds[baudIndex >= 0 && baudIndex < static_cast<int>(speeds.size()) ? baudIndex : 0];
    int speed = 0;
    std::from_chars(entry.data(), entry.data() + entry.size(), speed);
    return speed;
}

} // namespace velmotra
