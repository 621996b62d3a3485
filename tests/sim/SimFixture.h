#pragma once

#include "sim/ScriptedUnit.h"
#include "sim/VirtualCar.h"

#include "link/Frame.h"
#include "link/SerialPort.h"

namespace velmotra::test {

inline Bytes RequestFrame(std::uint8_t target, const Bytes& data) {
    Bytes frame(data.size() + 5);
    frame.resize(static_cast<std::size_t>(BuildFrame(frame, target, data)));
    return frame;
}

// A unit at 0x10 whose live-data record 21 01 is a 40-byte answer.
inline std::unique_ptr<ScriptedUnit> LiveDataUnit() {
    auto unit = std::make_unique<ScriptedUnit>(0x10);
    Bytes data{0x61, 0x01};
    for (std::uint8_t i = 0; data.size() < 36; ++i)
        data.push_back(i);
    unit->Add({0x21, 0x01}, AnswerFrame(0x10, data));
    return unit;
}

// Everything that arrives on the port until the line has been quiet for 100 ms.
inline Bytes Drain(SerialPort& port) {
    Bytes bytes(600);
    port.SetReadInterval(100);
    const auto read = port.Read(bytes.data(), bytes.size(), 1000);
    port.SetReadInterval(20);
    bytes.resize(read.Count);
    return bytes;
}

} // namespace velmotra::test
