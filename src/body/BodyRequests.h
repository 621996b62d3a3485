#pragma once

#include <atomic>

namespace velmotra {

// What the body window's value BlockCommand asks of the window-lock button of the door module.
enum BlockCommandCode : int { BlockOff = 0, BlockOn = 1, BlockNothing = 2 };

// What the body windows and the polling thread share. A window writes a command's value fields first and its
// pending flag last; the thread reads the pending flag first and clears it last.
struct BodyRequests {
    // The body window's fields.
    std::atomic<int> ConfigLoaded{0};
    std::atomic<int> ConfigWritePending{0};
    std::atomic<int> BlockReadPending{0};
    std::atomic<int> BlockCommand{BlockNothing};
    // The box "Диагностика всех параметров ЭП", mirrored by the window whenever it changes.
    std::atomic<bool> AllParams{false};

    // The fault window's fields: its command (1 to 6), and whether it is the active window, which turns the
    // polling cycle into the fault-reading one.
    std::atomic<int> BodyFaultCommand{0};
    std::atomic<bool> FaultWindowActive{false};
};

} // namespace velmotra
