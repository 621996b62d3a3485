#pragma once

#include <atomic>
#include <cstdint>

namespace velmotra {

// The airbag window's pages.
enum AirbagPage : int { PageParameters = 0, PageFaultList = 1, PageUnitPassport = 2 };

// What the airbag window and its polling thread share: the window posts a command, the thread carries it
// out once on its next pass over the command's page and sets it back to 0.
struct AirbagRequests {
    std::atomic<int> Page{PageParameters};
    std::atomic<std::int32_t> AirbagCommand{0};      // 1 lock, 2 unlock, 3 passenger on, 4 passenger off
    std::atomic<std::int32_t> AirbagFaultCommand{0}; // 1 clear faults, 2 controller reset
};

} // namespace velmotra
