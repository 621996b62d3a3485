#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace velmotra {

// A receiver's speed within this share of the sender's hears every byte right: a PL2303's 10416 baud
// against the line's 10400 does.
inline constexpr double UartTolerance = 0.02;

bool SameUartSpeed(int sentBaud, int heardBaud);

// What a receiver at heardBaud makes of bytes sent back to back at sentBaud (8 data bits, no parity, one
// stop bit): it waits for a start edge, samples each bit in the middle of its own bit time, and drops a byte
// whose stop bit it finds low. At another speed this gives other bytes, as many or fewer, as on a real wire.
std::vector<std::uint8_t> HeardAt(std::span<const std::uint8_t> bytes, int sentBaud, int heardBaud);

} // namespace velmotra
