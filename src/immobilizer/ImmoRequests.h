#pragma once

#include <atomic>

namespace velmotra {

// What an immobilizer window and its polling thread share. The window writes a cell; the thread reads it
// once per cycle and resets it to 0 after the exchange that carried the command out.
struct ImmoRequests {
    // APS-6: 1..8 switch on the actuator at that list position + 1, 9 clear faults.
    // APS-6.1: 1..4 run the actuator routine at that list position + 1, 5 clear faults.
    std::atomic<int> ImmoCommand{0};
    // APS-6 only: 1..8 switch off the actuator at that list position + 1.
    std::atomic<int> ImmoOffCommand{0};
    // The position selected in the input list, whose state the APS-6 polls.
    std::atomic<int> SelectedInput{0};
};

} // namespace velmotra
