#pragma once

#include "link/SerialPort.h"
#include "sim/QueuedPort.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace velmotra::test {

// A scripted adapter for the link's tests: echoes what is written, leaves a byte after a break as a real
// wake-up does, records writes and breaks with their times, and delivers the script's answers on schedule.
class FakePort : public QueuedPort {
public:
    using Clock = LineQueue::Clock;

    struct Written {
        Clock::time_point At;
        std::vector<std::uint8_t> Bytes;
        int Baud;
    };
    struct Pulse {
        Clock::time_point On;
        Clock::time_point Off;
        double Ms() const { return std::chrono::duration<double, std::milli>(Off - On).count(); }
    };
    struct Reply {
        int DelayMs; // after the last byte of the request, or of the previous reply
        std::vector<std::uint8_t> Bytes;
    };
    using Script = std::function<std::vector<Reply>(const std::vector<std::uint8_t>& frame)>;

    // Set before the port is handed to the link.
    bool Echo = true;
    bool BreakByte = true; // false: a line that carries no break, as a pseudo-terminal
    double ByteMs = 0.96;
    WriteResult WriteOutcome = WriteResult::Done;
    bool OpenFails = false;
    int RefusedBaud = -1; // ApplyLineSettings fails for this speed
    Script Answer;

    bool Open(const std::string& name) override;
    bool ReadLineSettings(LineSettings& settings) override;
    bool ApplyLineSettings(const LineSettings& settings) override;
    WriteResult Write(const std::uint8_t* data, std::size_t count, int timeoutMs) override;
    bool SetBreak(bool on) override;

    std::vector<Written> Writes() const;
    std::vector<Pulse> Breaks() const;
    LineSettings Configured() const;
    std::string OpenedName() const;

private:
    Clock::duration ByteTime() const;

    mutable std::mutex mutex_;
    std::vector<Written> writes_;
    std::vector<Pulse> breaks_;
    LineSettings line_;
    std::string name_;
};

// Answers the frames that satisfy match with one reply after delayMs.
FakePort::Script ReplyTo(std::function<bool(const std::vector<std::uint8_t>&)> match, int delayMs,
                         std::vector<std::uint8_t> reply);

} // namespace velmotra::test
