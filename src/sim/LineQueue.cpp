/*
 * Keeps time-stamped bytes in a deque under one mutex; a byte has arrived once its time is not
 * after now. Readers take arrived bytes from the front, while DropFrom trims bytes that have not
 * yet arrived from the back. Waiters sleep on the condition variable until a Push, a Close, the
 * next arrival or their deadline.
 */
#include "LineQueue.h"

#include <algorithm>

namespace velmotra {

void LineQueue::Push(std::span<const std::uint8_t> bytes, Clock::time_point first, Clock::duration spacing) {
    {
        std::lock_guard lock(mutex_);
        // Bytes on one line arrive in order: a burst never overtakes the one before it.
        auto at = bytes_.empty() ? first : std::max(first, bytes_.back().At);
        for (std::uint8_t b : bytes) {
            bytes_.push_back({at, b});
            // Three bytes pushed at t with 1 ms spacing land at t, t+1 and t+2 ms; a later burst
            // asked for at t+1 starts at t+2 instead.
            at += spacing;
        }
    }
    changed_.notify_all();
}

void LineQueue::Clear() {
    std::lock_guard lock(mutex_);
    bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(ArrivedLocked(Clock::now())));
}

void LineQueue::DropFrom(Clock::time_point at) {
    std::lock_guard lock(mutex_);
    // Times never fall back along the deque, so every byte at or after at sits at the tail.
    while (!bytes_.empty() && bytes_.back().At >= at)
        bytes_.pop_back();
}

void LineQueue::Close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    changed_.notify_all();
}

bool LineQueue::Closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

LineQueue::Clock::time_point LineQueue::LineFreeAt() const {
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    return bytes_.empty() ? now : std::max(now, bytes_.back().At);
}

// Counts the leading bytes whose time has come; because times never decrease along the deque, the
// first late byte ends the count.
std::size_t LineQueue::ArrivedLocked(Clock::time_point now) const {
    const auto firstLate =
        std::find_if(bytes_.begin(), bytes_.end(), [&](const Byte& b) { return b.At > now; });
    return static_cast<std::size_t>(firstLate - bytes_.begin());
}

int LineQueue::Available() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(ArrivedLocked(Clock::now()));
}

WaitResult LineQueue::WaitReadable(int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock lock(mutex_);
    for (;;) {
        if (closed_) return WaitResult::Failed;
        const auto now = Clock::now();
        if (ArrivedLocked(now) > 0) return WaitResult::Readable;
        if (now >= deadline) return WaitResult::TimedOut;
        // Sleeps until the first byte's arrival or the deadline, so an arrival is noticed even
        // though no Push wakes the waiter.
        const auto wake = bytes_.empty() ? deadline : std::min(deadline, bytes_.front().At);
        changed_.wait_until(lock, wake);
    }
}

ReadResult LineQueue::Read(std::uint8_t* data, std::size_t count, int timeoutMs, int intervalMs) {
    ReadResult result;
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::milliseconds(timeoutMs);
    const auto interval = std::chrono::milliseconds(intervalMs);
    Clock::time_point lastByte = start;
    std::unique_lock lock(mutex_);
    for (;;) {
        if (closed_) return result;
        const auto now = Clock::now();
        while (result.Count < count && !bytes_.empty() && bytes_.front().At <= now) {
            // The silence interval counts from the byte's arrival, not from when it was taken;
            // bytes that were already waiting count from the start of the call.
            lastByte = std::max(start, bytes_.front().At);
            data[result.Count++] = bytes_.front().Value;
            bytes_.pop_front();
        }
        if (result.Count == count) {
            result.Completed = true;
            return result;
        }
        const auto silenceEnd = lastByte + interval;
        if (result.Count > 0 && now >= silenceEnd) {
            // With timeout 100 ms and interval 20 ms, a last byte at 90 ms gives silenceEnd 110,
            // which is past the deadline, so Completed is false.
            result.Completed = now < deadline || silenceEnd <= deadline;
            return result;
        }
        if (now >= deadline) return result;
        auto wake = deadline;
        if (!bytes_.empty()) wake = std::min(wake, bytes_.front().At);
        if (result.Count > 0) wake = std::min(wake, silenceEnd);
        changed_.wait_until(lock, wake);
    }
}

} // namespace velmotra
