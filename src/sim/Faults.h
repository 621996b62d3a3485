#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace velmotra {

// What can go wrong on one unit's side of the line.
struct UnitFaults {
    bool Silent = false;      // never answers
    bool BadChecksum = false; // every answer's last byte is off by one
    int Truncate = 0;         // bytes dropped from the end of every answer
    int Pending = 0;          // response-pending frames sent ahead of every answer
    int PendingGapMs = 50;    // the time from one of them to the next, and to the answer
    int P2Ms = 25;            // time from the request's last byte to the answer
    int Garbage = 0;          // noise bytes that follow every answer
};

struct FaultPlan {
    bool NoAdapter = false; // nothing is echoed and nothing answers
    int DeadAfter = -1;     // the line to the units goes dead after this many answered requests
    // A unit wakes on a low pulse of the line (a break, or a slow byte's start bit and low-order zero bits)
    // that lasts this many whole milliseconds; the nominal wake-up is 25 ms.
    int WakeMinMs = 20;
    int WakeMaxMs = 40;
    std::map<std::uint8_t, UnitFaults> Units;

    const UnitFaults& For(std::uint8_t address) const;
};

// Applies one directive line ("slow 10 600", "no-adapter", "wake 30 32", …); an error text when it is
// malformed.
std::optional<std::string> ApplyFaultDirective(FaultPlan& plan, std::string_view directive);

} // namespace velmotra
