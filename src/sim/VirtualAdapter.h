#pragma once

#include "FrameCollector.h"
#include "LineQueue.h"
#include "VirtualCar.h"

#include <memory>
#include <mutex>
#include <optional>

namespace velmotra {

// The K-line adapter in front of the virtual car: it echoes what the tester writes, sees the wake-up, hands
// each whole frame with a good checksum to the car, and puts the units' answers on the line at the line's
// pace. What it puts on the line goes to the tester's input queue.
class VirtualAdapter {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int LineBaud = 10400;
    static constexpr std::chrono::milliseconds ShortestWakeBreak{20};
    static constexpr std::chrono::milliseconds WakeValidity{300};

    // A line without a break (a pseudo-terminal) takes a StartCommunication frame itself as woken, and
    // puts the byte a wake-up leaves ahead of its echo.
    enum class Wake { ByPattern, ByStartFrame };

    VirtualAdapter(std::shared_ptr<VirtualCar> car, LineQueue& line, Wake wake);

    void Written(std::span<const std::uint8_t> bytes, int baud, Clock::time_point at);
    void Break(bool on, Clock::time_point at);

    static Clock::duration ByteTime(int baud);

private:
    void Answer(const FrameCollector::Frame& frame, Clock::time_point end);

    std::mutex mutex_;
    std::shared_ptr<VirtualCar> car_;
    LineQueue& line_;
    const Wake wake_;
    FrameCollector collector_;
    std::optional<Clock::time_point> breakOn_;
    std::optional<Clock::time_point> wokenAt_;
};

} // namespace velmotra
