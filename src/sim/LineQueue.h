#pragma once

#include "link/SerialPort.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>

namespace velmotra {

// The receive side of a simulated K-line: bytes join the input queue at their arrival time, so the queued
// count grows as on a real line, and readers wait (never spin) for arrivals, time-outs and Close().
class LineQueue {
public:
    using Clock = std::chrono::steady_clock;

    // Queues bytes arriving from first on, spacing apart.
    void Push(std::span<const std::uint8_t> bytes, Clock::time_point first, Clock::duration spacing);
    // Drops what has arrived; bytes still on the wire arrive later, as after a real purge.
    void Clear();
    // Takes back what has not arrived by at: a sender that was interrupted never puts it on the line.
    void DropFrom(Clock::time_point at);
    void Close();
    bool Closed() const;
    // When the last byte on the line arrives (now when the line is idle).
    Clock::time_point LineFreeAt() const;

    int Available() const;
    WaitResult WaitReadable(int timeoutMs);
    // Ends when count bytes arrived, or intervalMs after the last byte once one came; Completed is false
    // when timeoutMs passed first.
    ReadResult Read(std::uint8_t* data, std::size_t count, int timeoutMs, int intervalMs);

private:
    struct Byte {
        Clock::time_point At;
        std::uint8_t Value;
    };
    std::size_t ArrivedLocked(Clock::time_point now) const;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Byte> bytes_;
    bool closed_ = false;
};

} // namespace velmotra
