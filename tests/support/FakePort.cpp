/*
 * A fake serial port that records what a driver does to it: the opened name, the line settings,
 * each write with its time and baud, and each break pulse, all under one mutex. Public fields
 * decide its behaviour: a failing open, one refused baud, a forced write outcome, the echo and the
 * break byte. With Echo on, each write goes back onto Line() as its echo. At 10400 baud, an Answer
 * script's replies are then queued behind it.
 */
#include "FakePort.h"

namespace velmotra::test {

// ByteMs may be fractional; 1.5 becomes 1500 µs.
FakePort::Clock::duration FakePort::ByteTime() const {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(ByteMs));
}

bool FakePort::Open(const std::string& name) {
    std::lock_guard lock(mutex_);
    name_ = name;
    return !OpenFails;
}

bool FakePort::ReadLineSettings(LineSettings& settings) {
    std::lock_guard lock(mutex_);
    settings = line_;
    return !Closed();
}

bool FakePort::ApplyLineSettings(const LineSettings& settings) {
    // A refused baud fails before the lock, so line_ stays unchanged.
    if (settings.Baud == RefusedBaud) return false;
    std::lock_guard lock(mutex_);
    line_ = settings;
    return true;
}

WriteResult FakePort::Write(const std::uint8_t* data, std::size_t count, int /*timeoutMs*/) {
    if (Closed()) return WriteResult::Failed;
    const auto now = Clock::now();
    std::vector<std::uint8_t> bytes(data, data + count);
    int baud = 0;
    {
        std::lock_guard lock(mutex_);
        writes_.push_back({now, bytes, line_.Baud});
        baud = line_.Baud;
    }
    // A forced outcome is returned after the write is recorded but before any echo.
    if (WriteOutcome != WriteResult::Done) return WriteOutcome;
    if (!Echo) return WriteResult::Done;
    Line().Push(bytes, now, ByteTime());
    if (baud != 10400 || !Answer) return WriteResult::Done;
    // Replies start where the echo leaves the line free, each after its own delay. A 4-byte echo
    // at 1 ms per byte ends at +4 ms; a 3-byte reply with DelayMs 25 then takes +29 to +32 ms.
    auto at = Line().LineFreeAt();
    for (const auto& reply : Answer(bytes)) {
        at += std::chrono::milliseconds(reply.DelayMs);
        Line().Push(reply.Bytes, at, ByteTime());
        at += ByteTime() * static_cast<int>(reply.Bytes.size());
    }
    return WriteResult::Done;
}

bool FakePort::SetBreak(bool on) {
    const auto now = Clock::now();
    {
        std::lock_guard lock(mutex_);
        if (on)
            breaks_.push_back({now, now});
        else if (!breaks_.empty())
            breaks_.back().Off = now;
    }
    // The adapter reads the released break as a zero byte.
    if (!on && Echo && BreakByte) {
        const std::uint8_t zero = 0;
        Line().Push({&zero, 1}, now, ByteTime());
    }
    return !Closed();
}

std::vector<FakePort::Written> FakePort::Writes() const {
    std::lock_guard lock(mutex_);
    return writes_;
}

std::vector<FakePort::Pulse> FakePort::Breaks() const {
    std::lock_guard lock(mutex_);
    return breaks_;
}

LineSettings FakePort::Configured() const {
    std::lock_guard lock(mutex_);
    return line_;
}

std::string FakePort::OpenedName() const {
    std::lock_guard lock(mutex_);
    return name_;
}

// The script answers a matching frame with one delayed reply, and any other frame with none.
FakePort::Script ReplyTo(std::function<bool(const std::vector<std::uint8_t>&)> match, int delayMs,
                         std::vector<std::uint8_t> reply) {
    return [=](const std::vector<std::uint8_t>& frame) {
        return match(frame) ? std::vector<FakePort::Reply>{{delayMs, reply}} : std::vector<FakePort::Reply>{};
    };
}

} // namespace velmotra::test
