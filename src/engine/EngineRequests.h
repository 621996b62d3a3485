#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace velmotra {

// The engine window's pages, as the polling thread tells them apart.
enum EnginePage : int { PageTable = 0, PageGraph = 1, PageFaults = 2, PagePassport = 3, PageExtra = 4 };

inline constexpr std::size_t ActuatorSlots = 30;

// What the engine window and the polling thread share: the window writes a command's value fields first
// and its pending flag last; the thread reads the pending flag first and clears it last.
struct EngineRequests {
    std::atomic<int> Page{PageTable};
    std::atomic<int> FaultCommand{0}; // 1 clear the unit's, 2 clear all, 3 reset, 4 reset with initialisation
    std::atomic<int> ActuatorPending{0};
    std::atomic<int> ActuatorAction{0}; // 1 on, 2 off, 3 the slider's value
    std::atomic<int> ActuatorActive{0};
    std::atomic<int> ActuatorRelease{0};
    std::atomic<int> ActuatorQuery{0};
    std::atomic<int> SliderValueTable{0};
    std::atomic<int> SliderValueGraph{0};
    std::atomic<std::uint8_t> ReleaseIdTable{0};
    std::atomic<std::uint8_t> ReleaseIdGraph{0};
    std::atomic<std::uint8_t> SelectedIdTable{0};
    std::atomic<std::uint8_t> SelectedIdGraph{0};
    std::atomic<int> ActuatorItemTable{0};
    std::atomic<int> ActuatorItemGraph{0};
    std::array<std::atomic<std::uint8_t>, ActuatorSlots> ActuatorIds{};
    std::atomic<int> LinkUp{0};
    std::atomic<double> CyclePeriod{0};
    // The access procedure of the thread and its decoder: the key the decoder computed from the unit's seed,
    // and whether the unit granted access and took the timing change. Both start afresh with every
    // connection.
    std::atomic<std::int32_t> SeedKey{0};
    std::atomic<std::int32_t> AccessGranted{0};
    std::atomic<std::int32_t> TimingSet{0};
};

} // namespace velmotra
