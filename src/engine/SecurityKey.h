#pragma once

#include <array>
#include <cstdint>

namespace velmotra {

// The Mikas 11MT and 11ET units' security access: the nine fixed bytes that follow 27 01 in the seed
// request, and the routine that turns the unit's 4-byte seed into the key sent with 27 02. The virtual
// units check keys with the same routine.
inline constexpr std::array<std::uint8_t, 9> SeedRequestBytes{0x56, 0x45, 0x4C, 0x4D, 0x4F,
                                                              0x54, 0x52, 0x41, 0x01};

std::uint32_t SecurityKeyOf(std::uint32_t seed);

} // namespace velmotra
