/*
 * Runs the two steering units, EMUR and Mando, from the console. RunSteering turns `--page` and
 * the clear and reset commands into SteeringRequests, checks the page against the unit's range,
 * and builds the unit's thread over a SteeringScreen. After each pass, the unit's report function
 * copies the shown page into a UnitReport. Each unit is one SteeringUnit record holding its first
 * and last page, its thread factory and its report function.
 */
#include "UnitReport.h"

#include "core/DisplayFormat.h"
#include "core/UnitTable.h"
#include "steering/EMUR2Thread.h"
#include "steering/EMURThread.h"
#include "steering/SteeringLayouts.h"
#include "steering/SteeringScreen.h"

#include <array>
#include <clocale>
#include <memory>

namespace velmotra::cli {

namespace {

constexpr const char* ParamsGroup = "Параметры";
constexpr const char* LampsGroup = "Режимы работы";
constexpr const char* PassportGroup = "Паспорт блока управления";
constexpr const char* EquipmentGroup = "Комплектация";
constexpr const char* IdentificationGroup = "Идентификация";
constexpr const char* FaultList = "Ошибки ЭМУР";
// Shown for a value the screen has not delivered. Before any live values arrive, every passport
// row shows it too.
constexpr const char* Unset = "---";

// Captions lose the blanks the grids put around them.
std::string Trimmed(std::string_view text) {
    // "  Скорость " becomes "Скорость"; a caption of blanks only becomes empty.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

// A row of the parameter page: the value's text, and its number where it has one.
UnitRow ValueRow(const char* group, std::string_view caption, const std::vector<Value>& values,
                 std::size_t index) {
    // An index past the delivered values gives "---" and no number, so the JSON row leaves out
    // "number".
    if (index >= values.size()) return {group, std::string(caption), Unset};
    return {group, std::string(caption), values[index].Text, values[index].Number};
}

void Faults(const SteeringScreen& screen, UnitReport& report) {
    report.HasFaults = true;
    for (const auto& row : screen.Faults())
        report.Faults.push_back({FaultList, row.Code, row.Description});
}

void Status(const SteeringScreen& screen, UnitReport& report) {
    const auto panels = screen.Panels();
    report.Status.assign(panels.begin(), panels.end());
}

void ReportEmur(const SteeringScreen& screen, int page, UnitReport& report) {
    report.Caption = KindEntry(UnitKind::Emur).Caption;
    report.Page = page;
    const auto captions = EmurValueCaptions();
    const auto values = screen.LiveValues();
    if (page == SteeringPageParams) {
        // Graph values come first, then indicator values; each takes its caption and its value by
        // the same index.
        for (const int v : EmurGraphValues)
            report.Rows.push_back(ValueRow(ParamsGroup, captions[static_cast<std::size_t>(v)], values,
                                           static_cast<std::size_t>(v)));
        for (const int v : EmurIndicatorValues)
            report.Rows.push_back(ValueRow(ParamsGroup, captions[static_cast<std::size_t>(v)], values,
                                           static_cast<std::size_t>(v)));
        const auto modeFlags = screen.ModeFlags();
        for (const auto& lamp : ModeLamps())
            report.Rows.push_back(
                {LampsGroup, Trimmed(lamp.Caption), (modeFlags & lamp.Bit) ? "вкл" : "выкл"});
    } else if (page == SteeringPageFaults) {
        Faults(screen, report);
    } else {
        const auto passport = EmurPassportCaptions();
        const auto identification = screen.Identification();
        // The passport is filled only once live values exist; until then every row stays "---".
        const bool shown = !values.empty();
        // The passport is identification: its checksums are codes, shown as texts.
        const auto text = [&values](std::size_t index) {
            return index < values.size() ? values[index].Text : Unset;
        };
        for (std::size_t row = 0; row < passport.size(); ++row) {
            std::string value = Unset;
            if (shown && row < identification.size()) value = identification[row];
            // Passport rows 6 and 7 take the two checksum values from the live values, and these
            // override any identification text at those rows.
            if (shown && row == 6) value = text(EmurRomSumValue);
            if (shown && row == 7) value = text(EmurEepromSumValue);
            report.Rows.push_back({PassportGroup, Trimmed(passport[row]), value});
        }
        const auto equipment = EquipmentCaptions();
        const auto texts = screen.Equipment();
        for (std::size_t row = 0; row < equipment.size(); ++row)
            report.Rows.push_back({EquipmentGroup, Trimmed(equipment[row]), texts[row]});
    }
    Status(screen, report);
}

void ReportMando(const SteeringScreen& screen, int page, UnitReport& report) {
    report.Caption = KindEntry(UnitKind::Mando).Caption;
    report.Page = page;
    if (page == SteeringPageParams) {
        const auto captions = MandoValueCaptions();
        const auto values = screen.LiveValues();
        // Mando lists values 1 to n-1 first and value 0 last.
        for (std::size_t v = 1; v < captions.size(); ++v)
            report.Rows.push_back(ValueRow(ParamsGroup, captions[v], values, v));
        report.Rows.push_back(ValueRow(ParamsGroup, captions[0], values, 0));
        const auto labels = MandoIdentificationCaptions();
        for (std::size_t i = 0; i < labels.size(); ++i)
            report.Rows.push_back({IdentificationGroup, std::string(labels[i]), screen.Label(i)});
    } else {
        Faults(screen, report);
    }
    Status(screen, report);
}

struct SteeringUnit {
    int FirstPage;
    int LastPage;
    // Plain function pointers let each unit's record be a static constexpr constant.
    std::unique_ptr<SteeringThread> (*Make)(Console&, SteeringView&, SteeringRequests&, const std::string&);
    void (*Report)(const SteeringScreen&, int, UnitReport&);
};

int RunSteering(Console& console, const UnitRun& run, UnitReport& report, const SteeringUnit& unit) {
    SteeringRequests requests;
    // With no page given, the run starts on the unit's first page: the parameter page for EMUR and
    // the fault page for Mando.
    requests.Page = run.Page < 0 ? unit.FirstPage : run.Page;
    for (const auto& command : run.Commands) {
        // Each command overwrites SteeringFaultCommand, so with "clear" and then "reset" only
        // reset is sent.
        if (command == "clear")
            requests.SteeringFaultCommand = SteeringCommandClear;
        else if (command == "reset")
            requests.SteeringFaultCommand = SteeringCommandReset;
        else
            return Usage("unit: неизвестная команда: " + command + " (есть clear и reset)");
        // A command needs the page unset or equal to the fault page, and then forces the fault
        // page. For example, `--page 0 --command clear` is refused.
        if (run.Page >= 0 && run.Page != SteeringPageFaults)
            return Usage("unit: сброс ошибок и контроллера выполняется на странице 1");
        requests.Page = SteeringPageFaults;
    }
    // Only the upper bound is checked here, because ParseRun has already refused negative pages.
    if (requests.Page > unit.LastPage)
        return Usage("unit: страница от 0 до " + std::to_string(unit.LastPage));

    SteeringScreen screen;
    // The locale's decimal separator goes to the thread, which uses it when forming value texts.
    auto thread = unit.Make(console, screen, requests, LocaleSeparator());
    return RunPasses(console, *thread, run.Cycles, report,
                     [&] { unit.Report(screen, requests.Page, report); });
}

template <class Thread>
std::unique_ptr<SteeringThread> Make(Console& console, SteeringView& view, SteeringRequests& requests,
                                     const std::string& separator) {
    return std::make_unique<Thread>(console.Link, view, requests, console.Errors, console.ProgramDir,
                                    separator);
}

} // namespace

int RunEmur(Console& console, const UnitRun& run, UnitReport& report) {
    static constexpr SteeringUnit Emur{SteeringPageParams, SteeringPagePassport, Make<EMURThread>,
                                       ReportEmur};
    return RunSteering(console, run, report, Emur);
}

int RunMando(Console& console, const UnitRun& run, UnitReport& report) {
    // The Mando window opens on its fault page.
    static constexpr SteeringUnit Mando{SteeringPageFaults, SteeringPageFaults, Make<EMUR2Thread>,
                                        ReportMando};
    return RunSteering(console, run, report, Mando);
}

} // namespace velmotra::cli
