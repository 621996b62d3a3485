#pragma once

#include <mutex>

namespace velmotra {

// A copy of what an in-memory screen keeps, taken under its lock: the thread of a run writes while the
// console or a test reads.
template <class T> T CopyUnder(std::mutex& mutex, const T& kept) {
    std::lock_guard lock(mutex);
    return kept;
}

} // namespace velmotra
