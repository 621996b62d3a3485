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
    // Far below the data speed a byte is a pulse pattern on the line, not data.
    static constexpr int SlowestDataBaud = 1200;
    // How long after a wake-up a unit waits for StartCommunication.
    static constexpr std::chrono::milliseconds WakeValidity{300};
    // Through a pseudo-terminal a byte is seen when the server gets to read it, not when the client wrote
    // it: two processes' scheduling lies between, so a pause measured there is longer than the real one.
    static constexpr std::chrono::milliseconds PtyArrivalJitter{30};

    // How the tester's bytes reach the adapter.
    enum class Wire {
        // In process: a write starts on the line when it is made, and a break holds the line low.
        Serial,
        // Through a pseudo-terminal: a write arrives whole, as soon as it is made, and no break crosses.
        Pty,
    };

    VirtualAdapter(std::shared_ptr<VirtualCar> car, LineQueue& line, Wire wire);

    void Written(std::span<const std::uint8_t> bytes, int baud, Clock::time_point at);
    void Break(bool on, Clock::time_point at);
    // A byte that was either a pulse pattern written at baud or the first byte of a frame at the data speed:
    // it is echoed as written, and the bytes after it tell which (a whole frame with a good checksum, with
    // it or without it).
    void Doubtful(std::uint8_t byte, int baud, Clock::time_point at);
    // The tester has gone: nothing it began on the line carries over to the next one.
    void Reset();
    // Bytes at any data speed reach the units as sent: for a client that cannot set the line's speed on a
    // pseudo-terminal (Wine's serial ports), where no wire would garble them.
    void AcceptAnySpeed() { anySpeed_ = true; }

    // Ten bits a byte: start, eight data bits, stop.
    static Clock::duration ByteTime(int baud);
    // How long a byte holds the line low: its start bit and the zero bits that follow it, low-order first
    // (0x00 at 360 baud and 0xF0 at 200 baud both hold it low for 25 ms).
    static Clock::duration LowTime(std::uint8_t byte, int baud);

private:
    // The last low pulse on the line, and whether the units took it as a wake-up.
    struct Pulse {
        Clock::time_point End;
        bool Wakes;
    };

    // The reading of the line in which a doubtful byte was a pulse.
    struct Doubt {
        FrameCollector Collector;
        Pulse AsPulse;
    };

    void SlowBytes(std::span<const std::uint8_t> bytes, int baud, Clock::time_point at);
    std::optional<FrameCollector::Frame> Feed(std::uint8_t byte, Clock::time_point at);
    bool Woken(Clock::time_point frameStart) const;
    void Answer(const FrameCollector::Frame& frame, Clock::time_point end);

    std::mutex mutex_;
    std::shared_ptr<VirtualCar> car_;
    LineQueue& line_;
    const Wire wire_;
    FrameCollector collector_;
    std::optional<Clock::time_point> breakOn_;
    std::optional<Pulse> pulse_;
    std::optional<Doubt> doubt_;
    std::atomic<bool> anySpeed_{false};
};

} // namespace velmotra
