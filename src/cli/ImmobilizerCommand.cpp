/*
 * Runs the two immobilizer units from the console. Each `--command` string is parsed against the
 * unit's profile into a request cell and the value that the window's button or list would store
 * there. A console view stores those values when the thread reports its start. After each pass,
 * the screen's parameters, state list, selected input, fault lists and panels are copied into a
 * UnitReport. RunImmobilizer refuses any page above 0 and any unparsable command before the thread
 * is built, so bad input never reaches the link.
 */
#include "UnitReport.h"

#include "immobilizer/APS61_Thread.h"
#include "immobilizer/APS6_Thread.h"
#include "immobilizer/ImmoScreen.h"
#include "immobilizer/ImmoTables.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <memory>
#include <optional>

namespace velmotra::cli {

namespace {

// The group captions keep their leading blank, and the report rows carry it unchanged into both
// the text and the JSON output.
constexpr std::string_view ParamsGroup = " Параметры";
constexpr std::string_view StateGroup = " Текущее состояние иммобилайзера";
constexpr std::string_view InputGroup = " Состояние ИМ";

// A command's cell and the value a window's button or list would put there.
struct Posted {
    // A pointer to an atomic member of ImmoRequests, so one Posted can name any request cell and
    // Started can store through `requests_.*Cell` without a case per command.
    std::atomic<int> ImmoRequests::*Cell;
    int Value;
};

// Parses a list index: the whole text must be a decimal number in [0, count). With count 5, "3"
// gives 3, while "3x", "-1" and "5" give nullopt. With count 0 every text fails.
std::optional<int> Item(std::string_view text, std::size_t count) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0 ||
        static_cast<std::size_t>(value) >= count)
        return std::nullopt;
    return value;
}

// The window's buttons and lists, as commands: the actuator list's item switched on or off, the input list's
// item, the fault clearing.
std::optional<std::string> ParseCommand(const ImmoProfile& profile, std::string_view command,
                                        std::vector<Posted>& posted) {
    const std::string name(KindEntry(profile.Kind).Name);
    if (command == "clear") {
        // Clear writes the profile's clear code into ImmoCommand, the same cell that "on" uses.
        // Since Started stores the list in order, the last command aimed at that cell is the one
        // that stays.
        posted.push_back({&ImmoRequests::ImmoCommand, profile.ClearCommand});
        return std::nullopt;
    }
    if (command.starts_with("actuator=")) {
        // Drops the 9 characters of "actuator=", so "actuator=2:on" leaves "2:on".
        const auto rest = command.substr(9);
        const auto colon = rest.find(':');
        // With no colon, substr(0, npos) takes the whole rest, so "actuator=2" gives item 2 and an
        // empty action, which falls to the usage message below.
        const auto item = Item(rest.substr(0, colon), profile.Actuators.size());
        const auto action = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        if (!item)
            return "unit: у " + name + " механизмы от 0 до " + std::to_string(profile.Actuators.size() - 1);
        if (action == "on") {
            // Actuators are posted 1-based: item 0 is stored as 1 and item 2 as 3, in ImmoCommand
            // for on and ImmoOffCommand for off.
            posted.push_back({&ImmoRequests::ImmoCommand, *item + 1});
        } else if (action == "off" && profile.HasStateList) {
            posted.push_back({&ImmoRequests::ImmoOffCommand, *item + 1});
        } else {
            return "unit: " + name + ": actuator=N:" + (profile.HasStateList ? "on или off" : "on");
        }
        return std::nullopt;
    }
    // On a profile with no inputs, "input=..." is not matched here and gets the unknown-command
    // message instead of a range error.
    if (command.starts_with("input=") && !profile.Inputs.empty()) {
        const auto item = Item(command.substr(6), profile.Inputs.size());
        if (!item) return "unit: у " + name + " входы от 0 до " + std::to_string(profile.Inputs.size() - 1);
        // Unlike actuators, the input index is stored as parsed, 0-based.
        posted.push_back({&ImmoRequests::SelectedInput, *item});
        return std::nullopt;
    }
    return "unit: " + name + " не знает команды " + std::string(command);
}

// The immobilizer window's screen of a console run. The commands are posted as the start step shows, since
// the start drops what came before it. The page stays as the last pass left it when the run ends; only the
// panels change.
class ConsoleImmoView : public ImmoScreen {
public:
    ConsoleImmoView(ImmoRequests& requests, std::vector<Posted> posted)
        : requests_(requests), posted_(std::move(posted)) {}

    // The base handler runs first, then every posted value is stored again, so a later command to
    // the same cell overwrites an earlier one.
    void Started(const std::string& portStatus) override {
        ImmoScreen::Started(portStatus);
        for (const auto& post : posted_)
            (requests_.*post.Cell) = post.Value;
    }

private:
    ImmoRequests& requests_;
    const std::vector<Posted> posted_;
};

// Copies one fault list under the given caption, dropping only the trailing blank rows. Rows [A,
// blank, B, blank, blank] give A, an empty row, and B.
void Faults(const ImmoScreen& screen, ImmoList list, std::string_view caption, UnitReport& report) {
    // The window keeps an empty row below its lines; a row skipped between lines stays, empty, as the
    // window shows it.
    const auto rows = screen.List(list);
    const auto blank = [](const ListRow& row) { return row.Code.empty() && row.Text.empty(); };
    // base() of the reverse iterator points just past the last non-blank row. If every row is
    // blank it equals rows.begin(), and nothing is copied.
    const auto last = std::find_if_not(rows.rbegin(), rows.rend(), blank).base();
    for (auto row = rows.begin(); row != last; ++row)
        report.Faults.push_back({std::string(caption), row->Code, row->Text});
}

// Fills the report in a fixed order: each parameter under its profile caption, the non-empty state
// rows, the one selected input, then the fault lists and the panels.
void Report(const ImmoScreen& screen, const ImmoRequests& requests, const ImmoProfile& profile,
            UnitReport& report) {
    report.Caption = std::string(KindEntry(profile.Kind).Caption);
    report.Page = 0;
    for (std::size_t row = 0; row < profile.ParamCaptions.size(); ++row)
        report.Rows.push_back({std::string(ParamsGroup), std::string(profile.ParamCaptions[row]),
                               screen.Param(static_cast<int>(row))});
    if (profile.HasStateList) {
        for (const auto& row : screen.List(ImmoList::State))
            if (!row.Text.empty()) report.Rows.push_back({std::string(StateGroup), "", row.Text});
    }
    if (!profile.Inputs.empty()) {
        // The clamp keeps the index inside the input list whatever the cell holds. With 3 inputs,
        // 7 becomes 2 and -1 becomes 0.
        const int selected = std::clamp(requests.SelectedInput.load(), 0, int(profile.Inputs.size()) - 1);
        report.Rows.push_back({std::string(InputGroup),
                               std::string(profile.Inputs[static_cast<std::size_t>(selected)].Name),
                               screen.Input()});
    }
    // Set even when every list is empty, so the JSON of these units always carries a "faults"
    // array.
    report.HasFaults = true;
    // Profiles with a state list keep stored and current faults apart; the others have one fault
    // list.
    if (profile.HasStateList) {
        Faults(screen, ImmoList::Stored, " Накопленные ошибки", report);
        Faults(screen, ImmoList::Current, " Текущие ошибки", report);
    } else {
        Faults(screen, ImmoList::Faults, " Ошибки", report);
    }
    const auto panels = screen.Panels();
    report.Status.assign(panels.begin(), panels.end());
}

using MakeThread = std::function<std::unique_ptr<ImmoThread>(Console&, ImmoView&, ImmoRequests&)>;

int RunImmobilizer(Console& console, const UnitRun& run, UnitReport& report, const ImmoProfile& profile,
                   const MakeThread& make) {
    // Only page 0 exists here, so any page above it is refused before commands are parsed.
    if (run.Page > 0)
        return Usage("unit: у " + std::string(KindEntry(profile.Kind).Name) + " одна страница (0)");
    std::vector<Posted> posted;
    for (const auto& command : run.Commands)
        if (auto error = ParseCommand(profile, command, posted)) return Usage(*error);

    // The thread holds references to requests and view. Both are declared before it, so they are
    // destroyed after it.
    ImmoRequests requests;
    ConsoleImmoView view(requests, std::move(posted));
    const auto thread = make(console, view, requests);
    // The report callback reads the same view and requests that the thread writes to.
    return RunPasses(console, *thread, run.Cycles, report, [&] { Report(view, requests, profile, report); });
}

// Adapts a thread type's constructor to MakeThread. Every type used here must take the link, view,
// requests, error sink and program directory in that order.
template <class Thread>
std::unique_ptr<ImmoThread> Make(Console& console, ImmoView& view, ImmoRequests& requests) {
    return std::make_unique<Thread>(console.Link, view, requests, console.Errors, console.ProgramDir);
}

} // namespace

int RunAps6(Console& console, const UnitRun& run, UnitReport& report) {
    return RunImmobilizer(console, run, report, Aps6Profile(), Make<APS6_Thread>);
}

int RunAps61(Console& console, const UnitRun& run, UnitReport& report) {
    return RunImmobilizer(console, run, report, Aps61Profile(), Make<APS61_Thread>);
}

} // namespace velmotra::cli
