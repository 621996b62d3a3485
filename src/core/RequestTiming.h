#pragma once

#include <cstdint>

namespace velmotra {

// How one request on the polling road is timed, shown and paced. The units differ here only in data: a
// write that must not be held up, a read whose arrival is shown, a live record that is one step of a cycle
// measured whole.
struct Timing {
    enum class Pace : std::uint8_t {
        Untimed,   // neither timed, logged nor paced
        Alone,     // timed, logged and paced to the request interval on its own
        CycleStep, // timed and logged; its time adds to its cycle's, which the cycle's last request paces
        CycleEnd,  // timed and logged; paces the whole cycle and shows its interval in panel 3
    };
    Pace Paced = Pace::Alone;
    // "Данные получены" in panel 1 once the request was answered.
    bool ShowsReceived = true;
    // The exchange time's log line is followed by an empty one.
    bool BlankLine = false;
    // A cycle's end hands the cycle's period on to the unit (its graphs' time axis).
    bool ReportsPeriod = false;
};

// The ordinary request: timed, shown and paced on its own.
inline constexpr Timing TimedRequest{};
// A write, clear or reset that is carried out as it comes: neither shown, timed nor paced.
inline constexpr Timing QuietRequest{.Paced = Timing::Pace::Untimed, .ShowsReceived = false};
// A read whose answer is shown as received, but neither timed nor paced.
inline constexpr Timing ShownRequest{.Paced = Timing::Pace::Untimed};
// The last request of a live sample: it paces the sample, shows its interval and hands its period on.
inline constexpr Timing SampleRequest{.Paced = Timing::Pace::CycleEnd, .ReportsPeriod = true};

} // namespace velmotra
