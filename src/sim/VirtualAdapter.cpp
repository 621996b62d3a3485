#include "VirtualAdapter.h"

#include "link/Frame.h"

#include <algorithm>

namespace velmotra {

namespace {
constexpr std::uint8_t WakePattern = 0xF0;
constexpr int SlowestDataBaud = 1200;

bool IsStartFrame(const Bytes& frame) {
    return frame.size() > 3 && frame[3] == SidStartCommunication;
}
} // namespace

VirtualAdapter::VirtualAdapter(std::shared_ptr<VirtualCar> car, LineQueue& line, Wake wake)
    : car_(std::move(car)), line_(line), wake_(wake) {}

VirtualAdapter::Clock::duration VirtualAdapter::ByteTime(int baud) {
    // Ten bits a byte: start, eight data bits, stop.
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(10.0 / std::max(baud, 1)));
}

void VirtualAdapter::Break(bool on, Clock::time_point at) {
    std::lock_guard lock(mutex_);
    if (!car_->AdapterPresent()) return;
    if (on) {
        breakOn_ = at;
        return;
    }
    if (!breakOn_) return;
    if (at - *breakOn_ >= ShortestWakeBreak) wokenAt_ = at;
    breakOn_.reset();
    collector_.Reset();
    // The receiver reads the released break as one zero byte.
    const std::uint8_t zero = 0;
    line_.Push({&zero, 1}, at, ByteTime(LineBaud));
}

void VirtualAdapter::Written(std::span<const std::uint8_t> bytes, int baud, Clock::time_point at) {
    std::lock_guard lock(mutex_);
    if (!car_->AdapterPresent() || bytes.empty()) return;
    const auto byteTime = ByteTime(baud);
    if (baud < SlowestDataBaud) {
        // Far below the data speed a byte is a pulse pattern, not data: 0xF0 at 200 baud is the other
        // wake-up.
        line_.Push(bytes, at + byteTime, byteTime);
        if (std::find(bytes.begin(), bytes.end(), WakePattern) != bytes.end())
            wokenAt_ = at + byteTime * static_cast<int>(bytes.size());
        collector_.Reset();
        return;
    }
    struct Collected {
        FrameCollector::Frame Frame;
        Clock::time_point End;
    };
    std::vector<Collected> frames;
    Bytes echo(bytes.begin(), bytes.end());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto end = at + byteTime * static_cast<int>(i + 1);
        auto frame = collector_.Feed(bytes[i], end);
        if (!frame) continue;
        if (wake_ == Wake::ByStartFrame && IsStartFrame(frame->Bytes)) {
            // No break crosses this line: the frame itself wakes the unit, and the byte a wake-up leaves
            // goes ahead of its echo.
            const std::size_t first = i + 1 >= frame->Bytes.size() ? i + 1 - frame->Bytes.size() : 0;
            echo.insert(echo.begin() + static_cast<std::ptrdiff_t>(first + (echo.size() - bytes.size())), 0);
            wokenAt_ = end - byteTime * static_cast<int>(frame->Bytes.size());
        }
        frames.push_back({std::move(*frame), end});
    }
    line_.Push(echo, at + byteTime, byteTime);
    for (const auto& collected : frames)
        Answer(collected.Frame, collected.End);
}

void VirtualAdapter::Answer(const FrameCollector::Frame& frame, Clock::time_point end) {
    if (!frame.ChecksumOk) return;
    const auto byteTime = ByteTime(LineBaud);
    const auto frameStart = end - byteTime * static_cast<int>(frame.Bytes.size());
    const bool woken =
        wokenAt_ && frameStart >= *wokenAt_ - byteTime && frameStart - *wokenAt_ <= WakeValidity;
    if (IsStartFrame(frame.Bytes)) wokenAt_.reset();

    auto t = end;
    for (auto& burst : car_->Request(frame.Bytes, woken, end)) {
        t += burst.Gap;
        line_.Push(burst.Data, t + byteTime, byteTime);
        t += byteTime * static_cast<int>(burst.Data.size());
    }
}

} // namespace velmotra
