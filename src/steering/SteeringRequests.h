#pragma once

#include <atomic>

namespace velmotra {

// The steering windows' pages as the polling threads tell them apart.
enum SteeringPage : int { SteeringPageParams = 0, SteeringPageFaults = 1, SteeringPagePassport = 2 };

// The fault page's commands.
enum SteeringCommand : int { SteeringCommandNone = 0, SteeringCommandClear = 1, SteeringCommandReset = 2 };

// What a steering window and its polling thread share.
struct SteeringRequests {
    std::atomic<int> Page{SteeringPageParams};
    // Written by the window's buttons; read and reset by the polling thread after it has acted. A command
    // given while the previous one is carried out is dropped by that reset.
    std::atomic<int> SteeringFaultCommand{SteeringCommandNone};
    // Seconds between two live samples, written by the polling thread, read by the graphs.
    std::atomic<double> SampleInterval{0.2};
};

} // namespace velmotra
