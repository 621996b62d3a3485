/*
 * Builds and inspects K-line frames. Each frame has a format byte whose low six bits give the data
 * length, or zero followed by a length byte after the addresses. Then come target, source, data
 * and a byte-sum checksum. The answer helpers skip response-pending frames before they look at the
 * service byte.
 */
#include "Frame.h"

#include <algorithm>
#include <cassert>
#include <numeric>

namespace velmotra {

std::uint8_t Checksum(std::span<const std::uint8_t> bytes) {
    // Sum modulo 256: the unsigned total is cut to its low byte.
    return static_cast<std::uint8_t>(std::accumulate(bytes.begin(), bytes.end(), 0u));
}

int BuildFrame(std::span<std::uint8_t> frame, std::uint8_t target, std::span<const std::uint8_t> data) {
    assert(!data.empty() && data.size() <= RequestDataSize && frame.size() >= data.size() + 5);
    const std::size_t n = data.size();
    frame[0] = static_cast<std::uint8_t>(0x80 + n);
    frame[1] = target;
    frame[2] = TesterAddress;
    std::copy(data.begin(), data.end(), frame.begin() + 3);
    frame[3 + n] = Checksum(frame.first(3 + n));
    frame[4 + n] = 0;
    // One data byte gives 0x81, target, tester, data and checksum, for a length of 5; the zero
    // after the checksum is written but not counted.
    return static_cast<int>(n + 4);
}

std::size_t AnswerDataLength(std::span<const std::uint8_t> buffer) {
    if (buffer.size() < 4) return 0;
    return buffer[0] == 0x80 ? buffer[3] : (buffer[0] & 0x3F);
}

std::optional<std::size_t> FrameSize(std::span<const std::uint8_t> head) {
    if (head.empty()) return std::nullopt;
    const std::size_t length = head[0] & 0x3F;
    // Format 0x83 gives 3 header bytes + 3 data + 1 checksum = 7.
    if (length != 0) return 3 + length + 1;
    if (head.size() < 4) return std::nullopt;
    return 4 + std::size_t{head[3]} + 1;
}

bool FrameComplete(std::span<const std::uint8_t> received) {
    const auto size = FrameSize(received);
    return size && *size <= received.size();
}

bool IsPositiveAnswer(std::span<const std::uint8_t> buffer) {
    while (IsPendingFrame(buffer))
        buffer = buffer.subspan(PendingFrameSize);
    if (buffer.size() < 4 || buffer[1] != TesterAddress) return false;
    // With the 0x80 format the service byte comes after the length byte.
    const std::size_t start = buffer[0] == 0x80 ? 4 : 3;
    if (start >= buffer.size() || AnswerDataLength(buffer) == 0) return false;
    const std::uint8_t sid = buffer[start];
    return sid != 0 && sid != SidNegative;
}

bool IsPendingFrame(std::span<const std::uint8_t> buffer) {
    return buffer.size() > 5 && buffer[3] == SidNegative && buffer[5] == CodeResponsePending;
}

int RemovePendingFrames(std::span<std::uint8_t> buffer) {
    int removed = 0;
    while (IsPendingFrame(buffer)) {
        // Shifts the rest left over the pending frame and zeroes the freed tail, so the loop finds
        // the next frame at the start.
        std::copy(buffer.begin() + PendingFrameSize, buffer.end(), buffer.begin());
        std::fill(buffer.end() - PendingFrameSize, buffer.end(), 0);
        ++removed;
    }
    return removed;
}

} // namespace velmotra
