#pragma once

#include "UnitReport.h"

#include "core/UnitRunner.h"
#include "core/UnitTable.h"

#include <memory>
#include <string_view>

namespace velmotra::cli {

// The console's column of the unit table: how each kind runs, and where its window keeps what identifies
// it, its faults and its fault clearing.
struct ConsoleUnit {
    UnitKind Kind;
    UnitRunFunction Run;
    bool ByUnitCommand; // run by `unit NAME` (the engine has a command of its own)
    int IdentifyPage;
    std::string_view IdentifyGroup; // only this group's rows identify the unit; empty: every row of the page
    int FaultPage;
    std::string_view ClearCommand; // the --command of the unit's own "clear all faults"
};

const ConsoleUnit& ConsoleUnitOf(UnitKind kind);

// The diagnosis of the unit of that unit-type number on the console's link; null for a number without one.
std::unique_ptr<UnitRunner> MakeUnitRunner(Console& console, int unitType);

} // namespace velmotra::cli
