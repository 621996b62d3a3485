#include "UartSampling.h"

#include <cmath>
#include <cstdlib>

namespace velmotra {

namespace {

// The line level at time t (in the sender's bit times from the first start bit): idle high before and after.
bool LevelAt(std::span<const std::uint8_t> bytes, double t) {
    if (t < 0) return true;
    const auto bit = static_cast<std::size_t>(std::floor(t));
    const std::size_t byte = bit / 10;
    if (byte >= bytes.size()) return true;
    const std::size_t inByte = bit % 10;
    if (inByte == 0) return false; // start bit
    if (inByte == 9) return true;  // stop bit
    return (bytes[byte] >> (inByte - 1) & 1) != 0;
}

} // namespace

bool SameUartSpeed(int sentBaud, int heardBaud) {
    return std::abs(sentBaud - heardBaud) <= UartTolerance * heardBaud;
}

std::vector<std::uint8_t> HeardAt(std::span<const std::uint8_t> bytes, int sentBaud, int heardBaud) {
    std::vector<std::uint8_t> heard;
    if (sentBaud <= 0 || heardBaud <= 0) return heard;
    // Times in the sender's bit times; the receiver's bit lasts ratio of them. It looks for a falling edge
    // at a sixteenth of its own bit, as a UART does.
    const double ratio = static_cast<double>(sentBaud) / heardBaud;
    const double step = ratio / 16;
    const double end = static_cast<double>(bytes.size()) * 10;
    bool previous = true;
    for (double t = 0; t < end;) {
        const bool level = LevelAt(bytes, t);
        if (!(previous && !level)) {
            previous = level;
            t += step;
            continue;
        }
        // A start edge at t: the bits are sampled at the middles of the receiver's bit times.
        std::uint8_t value = 0;
        for (int bit = 0; bit < 8; ++bit)
            if (LevelAt(bytes, t + ratio * (1.5 + bit))) value |= static_cast<std::uint8_t>(1u << bit);
        const double stop = t + ratio * 9.5;
        if (LevelAt(bytes, stop)) heard.push_back(value);
        // The receiver looks for the next start edge from the middle of the stop bit.
        t = stop;
        previous = LevelAt(bytes, t);
        t += step;
    }
    return heard;
}

} // namespace velmotra
