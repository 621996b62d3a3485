/*
 * Runs the engine unit's diagnosis on the console's link, either as the engine command with its
 * options or as a unit run for the unit table. Options are parsed and checked, then posted into
 * EngineRequests before an ECU_Thread is built, and the thread runs for the requested passes. The
 * ConsoleEngineView it writes into then prints one page as tab-separated text or JSON, or turns
 * that page into a UnitReport. Live records can be copied to a CSV recording as they arrive, and a
 * write failure there turns a finished run into exit status 1.
 */
#include "Console.h"
#include "Json.h"
#include "UnitReport.h"
#include "core/CsvRecorder.h"
#include "core/DisplayFormat.h"
#include "engine/ECU_Thread.h"
#include "engine/EngineCatalogue.h"
#include "engine/EngineScreen.h"
#include "link/PlatformFile.h"

#include <array>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <optional>

namespace velmotra::cli {

namespace {

// FaultCommand is 0 for none, 1 and 2 for --clear unit and all, 3 and 4 for --reset and
// --reset-init; ActuatorAction is 1 for on, 2 for off and 3 for setting ActuatorValue.
struct EngineOptions {
    int Type = 0;
    int Page = PageTable;
    int Cycles = 1;
    int FaultCommand = 0;
    std::optional<int> ActuatorItem;
    int ActuatorAction = 0;
    int ActuatorValue = 0;
    std::string Csv;
};

// The whole text must be a decimal int: "12" gives 12, while "12x", "", a number beyond int's
// range or a leading plus (which from_chars does not take) all give nullopt.
std::optional<int> Number(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The engine window's screen of a console run: live records also go to the recording as they come.
class ConsoleEngineView : public EngineScreen {
public:
    explicit ConsoleEngineView(CsvRecorder* csv) : csv_(csv) {}

    void RefreshLive(std::span<const Value> params) override {
        // The screen is updated first; the recording then gets the same values, one row per live
        // record.
        EngineScreen::RefreshLive(params);
        if (csv_) csv_->Row(params);
    }

    void Print(const EngineProfile& profile, const EngineOptions& options, bool json) const;
    // The page as a unit's report: its rows, or its fault list on the fault page.
    void Report(const EngineProfile& profile, int page, UnitReport& report) const;

private:
    struct Row {
        std::string Name;
        std::string Value;
        std::optional<double> Number;
    };
    // The page's JSON sections (key and value) and its text rows.
    using Sections = std::vector<std::pair<std::string, std::string>>;
    void Collect(const EngineProfile& profile, int page, Sections& sections, std::vector<Row>& text) const;
    std::vector<Row> Params(const EngineProfile& profile) const;
    std::vector<Row> Grid(EngineGrid grid, std::span<const std::string_view> captions) const;
    std::vector<Row> Passport(PassportGrid grid, std::span<const std::string_view> captions, int count) const;
    static std::string JsonRows(const std::vector<Row>& rows, bool numbered);

    CsvRecorder* csv_;
};

std::vector<ConsoleEngineView::Row> ConsoleEngineView::Params(const EngineProfile& profile) const {
    const auto params = EngineScreen::Params();
    std::vector<Row> rows;
    for (std::size_t i = 0; i < profile.ParamNames.size(); ++i) {
        // A name with no value yet still gets a row, holding a default Value.
        const Value shown = i < params.size() ? params[i] : Value{};
        rows.push_back({std::string(profile.ParamNames[i]), shown.Text, shown.Number});
    }
    return rows;
}

std::vector<ConsoleEngineView::Row>
ConsoleEngineView::Grid(EngineGrid grid, std::span<const std::string_view> captions) const {
    std::vector<Row> rows;
    const auto filled = EngineScreen::Grid(grid);
    for (std::size_t i = 0; i < captions.size(); ++i) {
        // Column 1 starts as "---" until the first record fills it.
        rows.push_back({std::string(captions[i]), i < filled.size() ? filled[i] : "---", std::nullopt});
    }
    return rows;
}

std::vector<ConsoleEngineView::Row>
ConsoleEngineView::Passport(PassportGrid grid, std::span<const std::string_view> captions, int count) const {
    std::vector<Row> rows;
    for (int i = 0; i < count; ++i) {
        const auto index = static_cast<std::size_t>(i);
        // A row the passport has not filled shows "---" in the equipment grid and stays empty in
        // the other grids.
        const std::string value = PassportRow(grid, i).value_or(grid == PassportGrid::Equipment ? "---" : "");
        rows.push_back({index < captions.size() ? std::string(captions[index]) : "", value, std::nullopt});
    }
    return rows;
}

// Builds a JSON array of objects with name, value and, only when the row has one, number; numbered
// adds "no" counting from 0. Two rows give "[\n  {...},\n  {...}]", and no rows give "[]".
std::string ConsoleEngineView::JsonRows(const std::vector<Row>& rows, bool numbered) {
    std::string out = "[";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        out += i ? ",\n  {" : "\n  {";
        if (numbered) out += "\"no\": " + std::to_string(i) + ", ";
        out += "\"name\": " + JsonString(rows[i].Name) + ", \"value\": " + JsonString(rows[i].Value);
        if (rows[i].Number) out += ", \"number\": " + JsonNumber(*rows[i].Number);
        out += "}";
    }
    return out + "]";
}

// Fills both outputs in one walk of the page, so the JSON sections and the text rows come in the
// same order. The table page gives params and adc, the graph page params only, the extra page
// misfire and knock, and the fault page the fault list. The passport page gives its ECU grid plus
// whichever vehicle and equipment grids the layout has.
void ConsoleEngineView::Collect(const EngineProfile& profile, int page, Sections& sections,
                                std::vector<Row>& text) const {
    const auto add = [&](const char* key, const std::vector<Row>& rows, bool numbered) {
        sections.emplace_back(key, JsonRows(rows, numbered));
        text.insert(text.end(), rows.begin(), rows.end());
    };
    if (page == PageTable || page == PageGraph) add("params", Params(profile), true);
    if (page == PageTable) add("adc", Grid(EngineGrid::Adc, profile.AdcRows), false);
    if (page == PageExtra) {
        add("misfire", Grid(EngineGrid::Misfire, profile.MisfireRows), false);
        add("knock", Grid(EngineGrid::Knock, profile.KnockRows), false);
    }
    if (page == PageFaults) {
        const auto faults = Faults();
        std::string out = "[";
        for (std::size_t i = 0; i < faults.size(); ++i) {
            out += std::string(i ? ", " : "") + "{\"code\": " + JsonString(faults[i].Code) +
                   ", \"text\": " + JsonString(faults[i].Description) + "}";
            text.push_back({faults[i].Code, faults[i].Description, std::nullopt});
        }
        sections.emplace_back("faults", out + "]");
    }
    if (page == PagePassport) {
        const auto& layout = profile.Passport;
        std::string out = "{\"ecu\": ";
        const auto ecu = Passport(PassportGrid::Ecu, layout.EcuRows, static_cast<int>(layout.EcuRows.size()));
        text.insert(text.end(), ecu.begin(), ecu.end());
        out += JsonRows(ecu, false);
        if (layout.VehicleGrid) {
            const auto vehicle = Passport(PassportGrid::Vehicle, layout.VehicleRows,
                                          static_cast<int>(layout.VehicleRows.size()));
            text.insert(text.end(), vehicle.begin(), vehicle.end());
            out += ", \"vehicle\": " + JsonRows(vehicle, false);
        }
        if (layout.EquipmentGrid) {
            const auto equipment = Passport(PassportGrid::Equipment, layout.EquipmentRows,
                                            static_cast<int>(layout.EquipmentRows.size()));
            text.insert(text.end(), equipment.begin(), equipment.end());
            out += ", \"equipment\": " + JsonRows(equipment, false);
        }
        sections.emplace_back("passport", out + "}");
    }
    // The last actuator result is added on whatever page was collected.
    if (const auto actuator = LastActuator()) {
        sections.emplace_back("actuator", JsonString(*actuator));
        text.push_back({"Исполнительный механизм", *actuator, std::nullopt});
    }
}

void ConsoleEngineView::Print(const EngineProfile& profile, const EngineOptions& options, bool json) const {
    Sections sections;
    std::vector<Row> text;
    Collect(profile, options.Page, sections, text);
    if (!json) {
        for (const auto& row : text)
            std::printf("%s\t%s\n", row.Name.c_str(), row.Value.c_str());
        return;
    }
    // The object starts with the unit type and caption, then has each section under its key in
    // collection order, and ends with the status panels.
    std::string out =
        "{\"type\": " + std::to_string(profile.UnitType) + ", \"caption\": " + JsonString(profile.Caption);
    for (const auto& [key, value] : sections)
        out += ",\n \"" + key + "\": " + value;
    const auto panels = Panels();
    out += ",\n \"status\": " + JsonArray({panels.begin(), panels.end()}) + "}\n";
    std::fputs(out.c_str(), stdout);
}

// Fills caption, page and status panels first. The fault page returns before Collect, so its
// report carries the faults but no actuator row. Every other page's text rows become report rows
// with an empty first field.
void ConsoleEngineView::Report(const EngineProfile& profile, int page, UnitReport& report) const {
    report.Caption = std::string(profile.Caption);
    report.Page = page;
    const auto panels = Panels();
    report.Status.assign(panels.begin(), panels.end());
    if (page == PageFaults) {
        report.HasFaults = true;
        for (const auto& fault : Faults())
            report.Faults.push_back({"", fault.Code, fault.Description});
        return;
    }
    Sections sections;
    std::vector<Row> text;
    Collect(profile, page, sections, text);
    for (auto& row : text)
        report.Rows.push_back({"", std::move(row.Name), std::move(row.Value), row.Number});
}

// Returns the message for Usage on the first bad argument, or nullopt when the options are
// complete. The first argument must be a unit type that has an engine profile. An option that
// needs a value but comes last fails as an unknown parameter.
std::optional<std::string> ParseEngine(const Args& args, EngineOptions& options) {
    if (args.empty()) return "engine: нужен тип блока";
    const auto type = Number(args[0]);
    if (!type || !FindEngineProfile(*type)) return "engine: неизвестный тип блока: " + std::string(args[0]);
    options.Type = *type;
    bool pageGiven = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const auto arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--page" && hasValue) {
            const auto page = Number(args[++i]);
            if (!page || *page < PageTable || *page > PageExtra) return "engine: страница от 0 до 4";
            options.Page = *page;
            pageGiven = true;
        } else if (arg == "--cycles" && hasValue) {
            const auto cycles = Number(args[++i]);
            if (!cycles || *cycles < 1) return "engine: число проходов должно быть не меньше 1";
            options.Cycles = *cycles;
        } else if (arg == "--clear" && hasValue) {
            const auto what = args[++i];
            if (what != "unit" && what != "all") return "engine: --clear unit или --clear all";
            // A later --clear, --reset or --reset-init replaces an earlier one.
            options.FaultCommand = what == "unit" ? 1 : 2;
        } else if (arg == "--reset" || arg == "--reset-init") {
            options.FaultCommand = arg == "--reset" ? 3 : 4;
        } else if (arg == "--actuator" && i + 2 < args.size()) {
            const auto item = Number(args[++i]);
            const auto action = args[++i];
            if (!item || *item < 0) return "engine: неверный номер механизма";
            options.ActuatorItem = *item;
            if (action == "on") {
                options.ActuatorAction = 1;
            } else if (action == "off") {
                options.ActuatorAction = 2;
            } else if (const auto value = Number(action); value && *value >= 0 && *value <= 255) {
                options.ActuatorAction = 3;
                options.ActuatorValue = *value;
            } else {
                return "engine: механизм включается on, выключается off или получает значение 0..255";
            }
        } else if (arg == "--csv" && hasValue) {
            options.Csv = args[++i];
        } else {
            return "engine: неизвестный параметр: " + std::string(arg);
        }
    }
    // Any fault command moves the run to the fault page; an explicitly given different page is an
    // error rather than being overridden.
    if (options.FaultCommand) {
        if (pageGiven && options.Page != PageFaults) return "engine: сброс ошибок выполняется на странице 2";
        options.Page = PageFaults;
    }
    // This check comes after the move to the fault page, so --csv together with --clear is refused
    // as well.
    if (!options.Csv.empty() && options.Page != PageTable && options.Page != PageGraph)
        return "engine: --csv записывает страницы 0 и 1";
    return std::nullopt;
}

// Posts the window's commands before the first pass, value fields first and the pending flag last.
void Post(const EngineProfile& profile, const EngineOptions& options, EngineRequests& requests) {
    requests.Page = options.Page;
    // Slots beyond the profile's actuator list are zeroed.
    for (std::size_t i = 0; i < ActuatorSlots; ++i)
        requests.ActuatorIds[i] = i < profile.ActuatorIds.size() ? profile.ActuatorIds[i] : 0;
    requests.FaultCommand = options.FaultCommand;
    if (!options.ActuatorItem) return;
    const auto item = static_cast<std::size_t>(*options.ActuatorItem);
    // An item at or beyond ActuatorSlots gets id 0.
    const std::uint8_t id = item < ActuatorSlots ? profile.ActuatorIds[item] : 0;
    // The item's id, value and number go into the table fields on every page except the graph
    // page, which has its own set.
    const bool table = options.Page != PageGraph;
    (table ? requests.SelectedIdTable : requests.SelectedIdGraph) = id;
    (table ? requests.SliderValueTable : requests.SliderValueGraph) = options.ActuatorValue;
    (table ? requests.ActuatorItemTable : requests.ActuatorItemGraph) = *options.ActuatorItem;
    requests.ActuatorAction = options.ActuatorAction;
    requests.ActuatorQuery = 1;
    requests.ActuatorPending = 1;
}

// The engine's thread for the options, posted before its first pass.
int RunEngineThread(Console& console, const EngineProfile& profile, const EngineOptions& options,
                    ConsoleEngineView& view, UnitReport& report) {
    EngineRequests requests;
    Post(profile, options, requests);
    ECU_Thread thread(console.Link, view, requests, console.Errors, console.ProgramDir, options.Type,
                      LocaleSeparator());
    // Callers read report.Ran afterwards to decide whether there is a page to show.
    return RunPasses(console, thread, options.Cycles, report, [] {});
}

} // namespace

// The engine's entry in the unit table. Its only accepted command is "clear", which clears the
// whole car's faults on the fault page, and a run.Page of zero or more overrides that page. No
// recording is made, and the report is filled only when the thread ran.
int RunEngine(Console& console, const UnitRun& run, UnitReport& report) {
    EngineOptions options;
    options.Type = run.UnitType;
    options.Cycles = run.Cycles;
    const EngineProfile* profile = FindEngineProfile(run.UnitType);
    if (!profile) return Usage("engine: неизвестный тип блока: " + std::to_string(run.UnitType));
    for (const auto& command : run.Commands) {
        if (command != "clear") return Usage("engine: неизвестная команда: " + command);
        options.FaultCommand = 2; // the whole car's faults
        options.Page = PageFaults;
    }
    if (run.Page >= 0) options.Page = run.Page;
    ConsoleEngineView view(nullptr);
    const int outcome = RunEngineThread(console, *profile, options, view, report);
    if (report.Ran) view.Report(*profile, options.Page, report);
    return outcome;
}

int Engine(Console& console, const Args& args) {
    EngineOptions options;
    if (auto error = ParseEngine(args, options)) return Usage(*error);
    // ParseEngine has already found this profile, so the pointer cannot be null here.
    const EngineProfile& profile = *FindEngineProfile(options.Type);
    // The bound is the profile's item count: with eight items, --actuator 8 on is refused.
    if (options.ActuatorItem &&
        static_cast<std::size_t>(*options.ActuatorItem) >= profile.ActuatorItems.size())
        return Usage("engine: у блока " + std::to_string(profile.ActuatorItems.size()) + " механизмов");

    // Declared before the view, which keeps a raw pointer to it, so the recorder outlives every
    // RefreshLive call.
    std::optional<CsvRecorder> csv;
    if (!options.Csv.empty()) {
        csv.emplace();
        // Opened with the parameter names before the link is touched, so a path that cannot be
        // created stops the command before any exchange.
        if (!csv->Open(PathFromUtf8(options.Csv), profile.ParamNames))
            return Usage("engine: не удалось создать " + options.Csv);
    }
    ConsoleEngineView view(csv ? &*csv : nullptr);
    UnitReport ran;
    const int outcome = RunEngineThread(console, profile, options, view, ran);
    // A run that did not get going prints no page and keeps the thread's outcome.
    if (!ran.Ran) return outcome;
    view.Print(profile, options, console.Json);
    // A recording write failure is reported after the page and replaces even a successful outcome
    // with ExitNoAnswer.
    if (!csv || !csv->WriteFailed()) return outcome;
    std::fprintf(stderr, "velmotra-cli: engine: ошибка записи в %s, запись CSV остановлена\n",
                 options.Csv.c_str());
    return ExitNoAnswer;
}

} // namespace velmotra::cli
