#include "ConsoleRunView.h"
#include "UnitCommand.h"

#include "immobilizer/APS61_Thread.h"
#include "immobilizer/APS6_Thread.h"
#include "immobilizer/ImmoTables.h"
#include "immobilizer/ImmoView.h"

#include <charconv>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace velmotra::cli {

namespace {

constexpr std::string_view ParamsGroup = " Параметры";
constexpr std::string_view StateGroup = " Текущее состояние иммобилайзера";
constexpr std::string_view InputGroup = " Состояние ИМ";

// A command's cell and the value a window's button or list would put there.
struct Posted {
    std::atomic<int> ImmoRequests::*Cell;
    int Value;
};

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
        posted.push_back({&ImmoRequests::ImmoCommand, profile.ClearCommand});
        return std::nullopt;
    }
    if (command.starts_with("actuator=")) {
        const auto rest = command.substr(9);
        const auto colon = rest.find(':');
        const auto item = Item(rest.substr(0, colon), profile.Actuators.size());
        const auto action = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        if (!item)
            return "unit: у " + name + " механизмы от 0 до " + std::to_string(profile.Actuators.size() - 1);
        if (action == "on") {
            posted.push_back({&ImmoRequests::ImmoCommand, *item + 1});
        } else if (action == "off" && profile.HasStateList) {
            posted.push_back({&ImmoRequests::ImmoOffCommand, *item + 1});
        } else {
            return "unit: " + name + ": actuator=N:" + (profile.HasStateList ? "on или off" : "on");
        }
        return std::nullopt;
    }
    if (command.starts_with("input=") && !profile.Inputs.empty()) {
        const auto item = Item(command.substr(6), profile.Inputs.size());
        if (!item) return "unit: у " + name + " входы от 0 до " + std::to_string(profile.Inputs.size() - 1);
        posted.push_back({&ImmoRequests::SelectedInput, *item});
        return std::nullopt;
    }
    return "unit: " + name + " не знает команды " + std::string(command);
}

// What the immobilizer window would show, kept to be printed once the run has ended. The commands are
// posted as the start view shows, since the start drops what came before it. The page stays as the last
// pass left it when the run ends; only the panels change.
class ConsoleImmoView : public ConsoleRunView<ImmoView, 3> {
public:
    ConsoleImmoView(ImmoRequests& requests, std::vector<Posted> posted)
        : requests_(requests), posted_(std::move(posted)) {}

    void Started(const std::string& portStatus) override {
        SetStatus(0, portStatus);
        SetStatus(1, "Соединение с блоком ...");
        for (const auto& post : posted_)
            (requests_.*post.Cell) = post.Value;
    }
    void SetParam(int row, const std::string& text) override {
        std::lock_guard lock(mutex_);
        params_[row] = text;
    }
    void ShowList(ImmoList list, std::span<const ListRow> rows) override {
        std::lock_guard lock(mutex_);
        lists_[list].assign(rows.begin(), rows.end());
    }
    void SetInputState(const std::string& text) override {
        std::lock_guard lock(mutex_);
        input_ = text;
    }

    void Report(const ImmoProfile& profile, UnitReport& report) const;

private:
    void Faults(ImmoList list, std::string_view caption, UnitReport& report) const;

    ImmoRequests& requests_;
    const std::vector<Posted> posted_;
    std::map<int, std::string> params_;
    std::map<ImmoList, std::vector<ListRow>> lists_;
    std::string input_ = "---";
};

void ConsoleImmoView::Faults(ImmoList list, std::string_view caption, UnitReport& report) const {
    const auto found = lists_.find(list);
    if (found == lists_.end()) return;
    // The window keeps an empty row below its lines; a row skipped between lines stays, empty, as the
    // window shows it.
    const auto& rows = found->second;
    const auto blank = [](const ListRow& row) { return row.Code.empty() && row.Text.empty(); };
    const auto last = std::find_if_not(rows.rbegin(), rows.rend(), blank).base();
    for (auto row = rows.begin(); row != last; ++row)
        report.Faults.push_back({std::string(caption), row->Code, row->Text});
}

void ConsoleImmoView::Report(const ImmoProfile& profile, UnitReport& report) const {
    std::lock_guard lock(mutex_);
    report.Caption = std::string(KindEntry(profile.Kind).Caption);
    report.Page = 0;
    for (std::size_t row = 0; row < profile.ParamCaptions.size(); ++row) {
        const auto value = params_.find(static_cast<int>(row));
        report.Rows.push_back({std::string(ParamsGroup), std::string(profile.ParamCaptions[row]),
                               value == params_.end() ? "---" : value->second});
    }
    if (profile.HasStateList) {
        if (const auto state = lists_.find(ImmoList::State); state != lists_.end())
            for (const auto& row : state->second)
                if (!row.Text.empty()) report.Rows.push_back({std::string(StateGroup), "", row.Text});
    }
    if (!profile.Inputs.empty()) {
        const int selected = std::clamp(requests_.SelectedInput.load(), 0, int(profile.Inputs.size()) - 1);
        report.Rows.push_back({std::string(InputGroup),
                               std::string(profile.Inputs[static_cast<std::size_t>(selected)].Name), input_});
    }
    report.HasFaults = true;
    if (profile.HasStateList) {
        Faults(ImmoList::Stored, " Накопленные ошибки", report);
        Faults(ImmoList::Current, " Текущие ошибки", report);
    } else {
        Faults(ImmoList::Faults, " Ошибки", report);
    }
    report.Status.assign(status_.begin(), status_.end());
}

using MakeThread = std::function<std::unique_ptr<ImmoThread>(Console&, ImmoView&, ImmoRequests&)>;

int RunImmobilizer(Console& console, const UnitRun& run, UnitReport& report, const ImmoProfile& profile,
                   const MakeThread& make) {
    if (run.Page > 0)
        return Usage("unit: у " + std::string(KindEntry(profile.Kind).Name) + " одна страница (0)");
    std::vector<Posted> posted;
    for (const auto& command : run.Commands)
        if (auto error = ParseCommand(profile, command, posted)) return Usage(*error);

    ImmoRequests requests;
    ConsoleImmoView view(requests, std::move(posted));
    const auto thread = make(console, view, requests);
    return RunPasses(console, *thread, run.Cycles, report, [&] { view.Report(profile, report); });
}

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
