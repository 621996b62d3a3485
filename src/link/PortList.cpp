#include "PortList.h"

#include <charconv>

namespace velmotra {

const std::array<PortEntry, 9>& PortList() {
    static constexpr std::array<PortEntry, 9> Ports{{
        {"/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"/dev/ttyUSB1", "/dev/ttyUSB1"},
        {"/dev/ttyUSB2", "/dev/ttyUSB2"},
        {"/dev/ttyUSB3", "/dev/ttyUSB3"},
        {"/dev/ttyACM0", "/dev/ttyACM0"},
        {"/dev/ttyACM1", "/dev/ttyACM1"},
        {"/dev/ttyS0", "/dev/ttyS0"},
        {"/dev/ttyS1", "/dev/ttyS1"},
        {VirtualCarPort, "Виртуальный автомобиль"},
    }};
    return Ports;
}

std::string PortCaptionOf(const std::string& device) {
    for (const auto& entry : PortList())
        if (entry.Device == device) return std::string(entry.Caption);
    return device;
}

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
