/*
 * Runs the body unit from the console. It parses the commands into a BodyCommands set and checks
 * them against the page. It then primes BodyRequests and drives EPLux_Thread with a view that
 * applies the configuration choices once the run starts. The final snapshot is reported either as
 * the body page rows or as the three fault lists.
 */
#include "UnitReport.h"

#include "body/BodyScreen.h"
#include "body/BodyTables.h"
#include "body/EPLux_Thread.h"
#include "core/DisplayFormat.h"
#include "core/UnitTable.h"

#include <charconv>
#include <clocale>
#include <optional>
#include <utility>

namespace velmotra::cli {

namespace {

constexpr int BodyPage = 0;
constexpr int FaultPage = 1;

// What the --commands ask of the windows during the run.
struct BodyCommands {
    std::vector<std::pair<int, std::string>> Choices; // configuration item and value, then the write button
    bool AllParams = false;
    int FaultCommand = 0;
};

// The whole text must be a decimal integer. "", "3x" and out-of-range values give nullopt, and
// from_chars also rejects a leading '+'.
std::optional<int> Number(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Returns error text on failure and nullopt on success, accumulating the results into out. A later
// fault= replaces an earlier one.
std::optional<std::string> ParseCommand(std::string_view command, BodyCommands& out) {
    if (command == "all-params") {
        out.AllParams = true;
        return std::nullopt;
    }
    if (command.starts_with("fault=")) {
        const auto number = Number(command.substr(6));
        if (!number || !BodyFaultCommandOf(*number)) return "unit body: fault=N, N от 1 до 6";
        out.FaultCommand = *number;
        return std::nullopt;
    }
    // For "config=3:on", itemText is "3:on", colon is 1, the item number is 3 and the value is
    // "on". Text with no colon fails as a bad item.
    if (command.starts_with("config=")) {
        const auto itemText = command.substr(7);
        const auto colon = itemText.find(':');
        const auto number =
            colon == std::string_view::npos ? std::nullopt : Number(itemText.substr(0, colon));
        const auto items = ConfigItems();
        if (!number || *number < 1 || *number > static_cast<int>(items.size()))
            return "unit body: config=ПУНКТ:ЗНАЧЕНИЕ, пункт от 2 до 8";
        const ConfigItem& item = items[static_cast<std::size_t>(*number - 1)];
        const auto value = itemText.substr(colon + 1);
        // A negative byte means the value is not accepted. The error message depends on whether
        // the item is writable.
        if (ConfigWriteByte(item, value) < 0)
            return item.Writable
                       ? "unit body: пункт " + std::to_string(*number) + " принимает \"" +
                             std::string(item.SetValue) + "\" или \"" + std::string(item.ClearValue) + "\""
                       : "unit body: пункт 1 не записывается";
        // Choices keep their order, so a repeated item is chosen twice, in sequence.
        out.Choices.emplace_back(*number, std::string(value));
        return std::nullopt;
    }
    return "unit body: неизвестная команда: " + std::string(command);
}

// The windows of a console run: the user's commands are carried out once the run has started, as a user
// could only press the buttons then.
class ConsoleBodyView : public BodyScreen {
public:
    ConsoleBodyView(BodyRequests& requests, BodyCommands commands)
        : requests_(requests), commands_(std::move(commands)) {}

    // Choices are applied only after the base Started has run. The two request flags then ask for
    // a write, as the write button would, and they are set only when there was at least one
    // choice.
    void Started(const std::string& portStatus) override {
        BodyScreen::Started(portStatus);
        for (const auto& [item, value] : commands_.Choices)
            Choose(item, value);
        if (!commands_.Choices.empty()) {
            requests_.ConfigLoaded = 0;
            requests_.ConfigWritePending = 1;
        }
    }

private:
    BodyRequests& requests_;
    const BodyCommands commands_;
};

// The indicators as rows of the console's page: their group and caption.
struct IndicatorRow {
    BodyIndicator Indicator;
    const char* Group;
    const char* Name;
};

constexpr const char* DoorModuleGroup = "Модуль двери водителя";
constexpr const char* FobGroup = "Брелок";

constexpr IndicatorRow IndicatorRows[] = {
    {BodyIndicator::PLup, DoorModuleGroup, "Стеклоподъемник передней левой двери: вверх"},
    {BodyIndicator::PLdown, DoorModuleGroup, "Стеклоподъемник передней левой двери: вниз"},
    {BodyIndicator::PPup, DoorModuleGroup, "Стеклоподъемник передней правой двери: вверх"},
    {BodyIndicator::PPdown, DoorModuleGroup, "Стеклоподъемник передней правой двери: вниз"},
    {BodyIndicator::ZLup, DoorModuleGroup, "Стеклоподъемник задней левой двери: вверх"},
    {BodyIndicator::ZLdown, DoorModuleGroup, "Стеклоподъемник задней левой двери: вниз"},
    {BodyIndicator::ZPup, DoorModuleGroup, "Стеклоподъемник задней правой двери: вверх"},
    {BodyIndicator::ZPdown, DoorModuleGroup, "Стеклоподъемник задней правой двери: вниз"},
    {BodyIndicator::LGlass, DoorModuleGroup, "Выбор зеркала: L"},
    {BodyIndicator::RGlass, DoorModuleGroup, "Выбор зеркала: R"},
    {BodyIndicator::up, DoorModuleGroup, "Регулировка зеркала: вверх"},
    {BodyIndicator::down, DoorModuleGroup, "Регулировка зеркала: вниз"},
    {BodyIndicator::left, DoorModuleGroup, "Регулировка зеркала: влево"},
    {BodyIndicator::right, DoorModuleGroup, "Регулировка зеркала: вправо"},
    {BodyIndicator::key, DoorModuleGroup, "Кнопка ключа"},
    {BodyIndicator::Image1, FobGroup, "Кнопка закрывания"},
    {BodyIndicator::Image2, FobGroup, "Кнопка открывания"},
    {BodyIndicator::Image3, FobGroup, "Кнопка багажника"},
    {BodyIndicator::Image4, FobGroup, "Светодиод"},
};

// An indicator whose state is still unknown counts as not lit.
std::string Lit(const BodyScreen::State& state, BodyIndicator indicator) {
    return state.Indicator(indicator).value_or(false) ? "горит" : "не горит";
}

// The lock's two pictures as one row: which of them shows, once the state is known.
std::string LockState(const BodyScreen::State& state) {
    if (state.Indicator(BodyIndicator::block).value_or(false)) return "включена";
    if (state.Indicator(BodyIndicator::Image5).value_or(false)) return "выключена";
    return std::string(Unknown);
}

void BodyRows(const BodyScreen::State& state, std::vector<UnitRow>& rows) {
    const auto add = [&rows](std::string_view group, std::string_view name, const std::string& value) {
        rows.push_back({std::string(group), std::string(name), value});
    };
    // The lock row is inserted directly after the key button row, keeping the window's order.
    for (const auto& row : IndicatorRows) {
        add(row.Group, row.Name, Lit(state, row.Indicator));
        if (row.Indicator == BodyIndicator::key)
            add(DoorModuleGroup, "Блокировка стеклоподъемников", LockState(state));
    }
    const auto labels = StateLabelCaptions();
    for (std::size_t i = 0; i < labels.size(); ++i)
        add("Состояние", labels[i], state.Labels[i]);
    const auto software = SoftwareCaptions();
    for (std::size_t i = 0; i < software.size(); ++i)
        add(" Конфигурация", software[i], state.Software[i]);
    for (const auto& item : ConfigItems())
        add("Конфигурация блока", item.Key, state.Config[static_cast<std::size_t>(item.Item - 1)]);
    const auto params = BodyParamCaptions();
    for (std::size_t i = 0; i < params.size(); ++i)
        add(" Параметры ЭП", params[i], state.Params[i]);
}

void FaultRows(const BodyScreen::State& state, std::vector<UnitFault>& faults) {
    for (int list = 0; list < BodyFaultListCount; ++list) {
        const auto caption = std::string(FaultListCaption(static_cast<BodyFaultList>(list)));
        // Blank rows are the list's empty space, not faults.
        for (const auto& row : state.Faults[static_cast<std::size_t>(list)])
            if (!row.Code.empty() || !row.Description.empty())
                faults.push_back({caption, row.Code, row.Description});
    }
}

// Any page other than BodyPage reports the fault window, under that window's caption instead of
// the unit's.
void Report(const BodyScreen::State& state, int page, UnitReport& report) {
    report.Caption = std::string(KindEntry(UnitKind::Body).Caption);
    report.Page = page;
    if (page == BodyPage) {
        BodyRows(state, report.Rows);
    } else {
        report.Caption = " Ошибки электропакета Калина ЛЮКС";
        report.HasFaults = true;
        FaultRows(state, report.Faults);
    }
    report.Status.assign(state.Status.begin(), state.Status.end());
}

} // namespace

int RunBody(Console& console, const UnitRun& run, UnitReport& report) {
    BodyCommands commands;
    for (const auto& command : run.Commands)
        if (auto error = ParseCommand(command, commands)) return Usage(*error);
    int page = run.Page;
    // Negative pages pass this check and are resolved below.
    if (page > FaultPage) return Usage("unit body: страница 0 (окно электропакета) или 1 (окно ошибок)");
    // The fault window's buttons act only while it is the active window.
    if (commands.FaultCommand && page == BodyPage)
        return Usage("unit body: fault=N выполняется на странице 1");
    // With no page given, a fault command selects the fault page and otherwise the body page is
    // used.
    if (page < 0) page = commands.FaultCommand ? FaultPage : BodyPage;

    BodyRequests requests;
    // No dialog is shown on the console, so the active-window flag is set directly from the page.
    requests.FaultWindowActive = page == FaultPage;
    requests.AllParams = commands.AllParams;
    // The fault command is posted before the run starts, whereas configuration choices wait for
    // Started.
    requests.BodyFaultCommand = commands.FaultCommand;
    ConsoleBodyView view(requests, commands);
    EPLux_Thread thread(console.Link, view, requests, console.Errors, console.ProgramDir, LocaleSeparator());
    // The run makes exactly run.Cycles passes, and the report is built from the view's last
    // snapshot.
    return RunPasses(console, thread, run.Cycles, report, [&] { Report(view.Snapshot(), page, report); });
}

} // namespace velmotra::cli
