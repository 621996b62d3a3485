#pragma once

#include "core/FaultRows.h"

#include <string>
#include <vector>

namespace velmotra {

// One caption and its value, as a unit's passport or parameter grid shows them.
struct TextRow {
    std::string Caption;
    std::string Value;

    bool operator==(const TextRow&) const = default;
};

// What one session with a unit read.
struct UnitReading {
    // The unit answered and the link held: the rows are what it said. Otherwise they say nothing, and an
    // empty fault list does not mean that the unit has no faults.
    bool Answered = false;
    std::vector<TextRow> Identification;
    std::vector<FaultRow> Faults; // the rows of the unit's fault page, in its order
};

// One unit's diagnosis, whatever its kind: each call is a session of its own with the unit's own requests,
// and fills what its window's pages would show.
class UnitRunner {
public:
    virtual ~UnitRunner() = default;

    // The unit's identification (its passport, or what its window shows of it).
    virtual UnitReading Identify() = 0;
    virtual UnitReading ReadFaults() = 0;
    // The unit's own "clear all faults" command; the faults are what the fault page shows after it.
    virtual UnitReading ClearFaults() = 0;
};

} // namespace velmotra
