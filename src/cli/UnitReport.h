#pragma once

#include "Console.h"

#include "link/PassTally.h"

#include <optional>
#include <string>
#include <vector>

namespace velmotra::cli {

// What the command line asks of a unit's run.
struct UnitRun {
    int UnitType = 0; // for a kind of several types (the engine's)
    int Page = -1;    // -1: the page the window first shows
    int Cycles = 1;
    std::vector<std::string> Commands; // each --command as given, e.g. "actuator=3:on"
};

struct UnitRow {
    std::string Group;
    std::string Name;
    std::string Value;
    std::optional<double> Number = std::nullopt; // where the value is a decoded number
};

struct UnitFault {
    std::string List; // the list's caption where the window has several
    std::string Code;
    std::string Text;
};

// What the unit's window showed: its page as the last pass left it, and its status panels after the end.
struct UnitReport {
    bool Ran = false; // the port opened and the run took place, so there is a page to print
    std::string Caption;
    int Page = 0;
    std::vector<UnitRow> Rows;
    bool HasFaults = false; // the page shows a fault list (printed even when empty)
    std::vector<UnitFault> Faults;
    std::vector<std::string> Status;
};

// A unit's run: ExitDone, ExitNoAnswer, or Usage(...) for a command or page the unit does not have.
using UnitRunFunction = int (*)(Console&, const UnitRun&, UnitReport&);

// The engine's run of the type in run.UnitType; its one command is "clear" (all the car's faults).
int RunEngine(Console& console, const UnitRun& run, UnitReport& report);

// The immobilizers' runs.
int RunAps6(Console& console, const UnitRun& run, UnitReport& report);
int RunAps61(Console& console, const UnitRun& run, UnitReport& report);
// Power steering: the EMUR (pages 0 parameters, 1 faults, 2 passport) and the Mando unit (0 and 1).
int RunEmur(Console& console, const UnitRun& run, UnitReport& report);
int RunMando(Console& console, const UnitRun& run, UnitReport& report);
// Body electronics (the "Калина ЛЮКС" windows).
int RunBody(Console& console, const UnitRun& run, UnitReport& report);
// The airbag unit's run.
int RunAirbag(Console& console, const UnitRun& run, UnitReport& report);

// How a polling run ends on the console: ExitDone when a pass was answered and the link held; otherwise one
// line on standard error that says what went wrong, and ExitNoAnswer.
int RunOutcome(const PassTally& tally, int passes);

// Runs a unit's polling thread for its passes; when the port opened, the run took place and fill reports the
// page it left. The exit status.
template <class Thread, class Fill>
int RunPasses(Console& console, Thread& thread, int passes, UnitReport& report, Fill fill) {
    thread.MaxPasses = passes;
    RunToEnd(console, thread);
    if (console.Link.Status() != PortStatus::Closed) return PortFailure(console);
    report.Ran = true;
    fill();
    return RunOutcome(thread.Tally, thread.Passes);
}

} // namespace velmotra::cli
