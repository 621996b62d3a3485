#include "LineSpeed.h"

#include <cstdlib>

namespace velmotra {

bool SpeedAccepted(int wanted, int actual) {
    // UARTs divide a clock, so the speed they reach is near the one asked for: a PL2303 gives 10416 for
    // 10400 and talks to units without fault. Two per cent is what a byte's ten bits can stand.
    return std::abs(static_cast<long long>(actual) - wanted) * 50 <= wanted;
}

} // namespace velmotra
