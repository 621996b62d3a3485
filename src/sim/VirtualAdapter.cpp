#include "VirtualAdapter.h"

#include "UartSampling.h"

#include "link/Frame.h"

#include <algorithm>

namespace velmotra {

namespace {

bool IsStartFrame(const Bytes& frame) {
    return frame.size() > 3 && frame[3] == SidStartCommunication;
}

} // namespace

VirtualAdapter::VirtualAdapter(std::shared_ptr<VirtualCar> car, LineQueue& line, Wire wire)
    : car_(std::move(car)), line_(line), wire_(wire),
      collector_(wire == Wire::Pty ? FrameCollector::FrameGap + PtyArrivalJitter : FrameCollector::FrameGap) {
}

VirtualAdapter::Clock::duration VirtualAdapter::ByteTime(int baud) {
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(10.0 / std::max(baud, 1)));
}

VirtualAdapter::Clock::duration VirtualAdapter::LowTime(std::uint8_t byte, int baud) {
    int lowBits = 1;
    for (int bit = 0; bit < 8 && !(byte >> bit & 1); ++bit)
        ++lowBits;
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(lowBits) / std::max(baud, 1)));
}

void VirtualAdapter::Break(bool on, Clock::time_point at) {
    std::lock_guard lock(mutex_);
    if (!car_->AdapterPresent()) return;
    if (on) {
        breakOn_ = at;
        return;
    }
    if (!breakOn_) return;
    pulse_ = Pulse{at, car_->Wakes(at - *breakOn_)};
    breakOn_.reset();
    collector_.Reset();
    doubt_.reset();
    // The receiver reads the released break as one zero byte.
    const std::uint8_t zero = 0;
    line_.Push({&zero, 1}, at, ByteTime(LineBaud));
}

void VirtualAdapter::SlowBytes(std::span<const std::uint8_t> bytes, int baud, Clock::time_point at) {
    const auto byteTime = ByteTime(baud);
    const auto low = LowTime(bytes.back(), baud);
    if (wire_ == Wire::Pty) {
        // A pseudo-terminal hands a write over at once and its drain returns at once, so a client cannot
        // wait for a slow byte to leave: the echo goes back now, before the client empties its input.
        line_.Push(bytes, at, byteTime);
        pulse_ = Pulse{at, car_->Wakes(low)};
    } else {
        line_.Push(bytes, at + byteTime, byteTime);
        const auto lastStart = at + byteTime * static_cast<int>(bytes.size() - 1);
        pulse_ = Pulse{lastStart + low, car_->Wakes(low)};
    }
    collector_.Reset();
    doubt_.reset();
}

void VirtualAdapter::Doubtful(std::uint8_t byte, int baud, Clock::time_point at) {
    std::lock_guard lock(mutex_);
    if (!car_->AdapterPresent()) return;
    // The echo is the byte whichever it was, and it goes back now, as a slow byte's does.
    line_.Push({&byte, 1}, at, ByteTime(LineBaud));
    // Inside a frame under way a byte is that frame's.
    if (doubt_ || !collector_.Between(at)) {
        if (auto frame = Feed(byte, at)) Answer(*frame, at);
        return;
    }
    FrameCollector asPulse = collector_;
    asPulse.Reset();
    doubt_.reset();
    if (auto frame = collector_.Feed(byte, at)) {
        Answer(*frame, at);
        return;
    }
    doubt_ = Doubt{asPulse, Pulse{at, car_->Wakes(LowTime(byte, baud))}};
}

void VirtualAdapter::Reset() {
    std::lock_guard lock(mutex_);
    collector_.Reset();
    doubt_.reset();
    breakOn_.reset();
    pulse_.reset();
}

std::optional<FrameCollector::Frame> VirtualAdapter::Feed(std::uint8_t byte, Clock::time_point at) {
    auto frame = collector_.Feed(byte, at);
    if (!doubt_) return frame;
    // A good frame without the doubtful byte makes it a pulse (so too when both readings end in the same
    // frame: the byte stood apart from it); a good one with it makes it data. A reading that ends in a bad
    // frame drops out.
    auto without = doubt_->Collector.Feed(byte, at);
    if (without && without->ChecksumOk) {
        pulse_ = doubt_->AsPulse;
        doubt_.reset();
        collector_.Reset();
        return without;
    }
    if (frame && frame->ChecksumOk) {
        doubt_.reset();
        return frame;
    }
    if (frame) {
        pulse_ = doubt_->AsPulse;
        collector_ = doubt_->Collector;
        doubt_.reset();
        return without;
    }
    if (without) doubt_.reset();
    return std::nullopt;
}

void VirtualAdapter::Written(std::span<const std::uint8_t> bytes, int baud, Clock::time_point at) {
    std::lock_guard lock(mutex_);
    if (!car_->AdapterPresent() || bytes.empty()) return;
    if (baud < SlowestDataBaud) {
        SlowBytes(bytes, baud, at);
        return;
    }
    const auto byteTime = ByteTime(baud);
    // Every byte is echoed as it was written, and nothing else: a client checks each echo byte. (The
    // adapter hears itself at its own speed.)
    line_.Push(bytes, at + byteTime, byteTime);
    if (!anySpeed_ && !SameUartSpeed(baud, LineBaud)) {
        // The units listen at the line's speed: bytes sent at another one reach them garbled, spread over
        // the time the burst took.
        const auto heard = HeardAt(bytes, baud, LineBaud);
        const auto burst = byteTime * static_cast<int>(bytes.size());
        for (std::size_t i = 0; i < heard.size(); ++i) {
            const auto end = at + burst * static_cast<int>(i + 1) / static_cast<int>(heard.size());
            if (auto frame = Feed(heard[i], end)) Answer(*frame, end);
        }
        return;
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto end = at + byteTime * static_cast<int>(i + 1);
        if (auto frame = Feed(bytes[i], end)) Answer(*frame, end);
    }
}

bool VirtualAdapter::Woken(Clock::time_point frameStart) const {
    const auto byteTime = ByteTime(LineBaud);
    const bool afterPulse =
        pulse_ && frameStart >= pulse_->End - byteTime && frameStart - pulse_->End <= WakeValidity;
    if (afterPulse) return pulse_->Wakes;
    // A pseudo-terminal carries no break: a StartCommunication frame with no pulse before it counts as
    // woken. A pulse the units do not take as a wake-up leaves them asleep there too.
    return wire_ == Wire::Pty;
}

void VirtualAdapter::Answer(const FrameCollector::Frame& frame, Clock::time_point end) {
    if (!frame.ChecksumOk) return;
    const auto byteTime = ByteTime(LineBaud);
    const bool woken = Woken(end - byteTime * static_cast<int>(frame.Bytes.size()));
    if (IsStartFrame(frame.Bytes)) pulse_.reset();

    auto t = end;
    for (auto& burst : car_->Request(frame.Bytes, woken, end)) {
        t += burst.Gap;
        line_.Push(burst.Data, t + byteTime, byteTime);
        t += byteTime * static_cast<int>(burst.Data.size());
    }
}

} // namespace velmotra
