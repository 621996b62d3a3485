/*
 * Derives the security key from a seed by xor, rotate, add and fold.
 */
#include "SecurityKey.h"

#include <bit>

namespace velmotra {

std::uint32_t SecurityKeyOf(std::uint32_t seed) {
    std::uint32_t key = std::rotl(seed ^ 0x4D1C5A27u, 11) + 0x2B7E1516u;
    return key ^ (key >> 13);
}

} // namespace velmotra
