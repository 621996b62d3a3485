#include "ConsoleRunView.h"
#include "UnitCommand.h"

#include "core/DisplayFormat.h"
#include "core/UnitTable.h"
#include "steering/EMUR2Thread.h"
#include "steering/EMURThread.h"
#include "steering/SteeringLayouts.h"
#include "steering/SteeringView.h"

#include <array>
#include <clocale>
#include <memory>
#include <mutex>

namespace velmotra::cli {

namespace {

constexpr const char* ParamsGroup = "Параметры";
constexpr const char* LampsGroup = "Режимы работы";
constexpr const char* PassportGroup = "Паспорт блока управления";
constexpr const char* EquipmentGroup = "Комплектация";
constexpr const char* IdentificationGroup = "Идентификация";
constexpr const char* FaultList = "Ошибки ЭМУР";
constexpr const char* Unset = "---";

// Captions lose the blanks the grids put around them.
std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

// What a steering window would show, kept to be printed once the run has ended.
class ConsoleSteeringView : public ConsoleRunView<SteeringView> {
public:
    void RefreshLive(const SteeringLive& live) override {
        std::lock_guard lock(mutex_);
        values_ = TextsOf(live.Values);
        identification_.assign(live.Identification.begin(), live.Identification.end());
        modeFlags_ = live.ModeFlags;
        for (int row = 0; row < static_cast<int>(equipment_.size()); ++row)
            if (const auto text = EquipmentText(live.EquipmentFlags, row))
                equipment_[static_cast<std::size_t>(row)] = std::string(*text);
    }
    void ShowIdentification(int label, const std::string& text) override {
        std::lock_guard lock(mutex_);
        if (label >= 0 && label < static_cast<int>(labels_.size()))
            labels_[static_cast<std::size_t>(label)] = text;
    }
    void ShowFaults(std::span<const FaultRow> rows) override {
        std::lock_guard lock(mutex_);
        faults_.assign(rows.begin(), rows.end());
    }
    void ShowNoFaults() override {
        std::lock_guard lock(mutex_);
        faults_.front().Code = NoFaultsText;
    }

    void ReportEmur(int page, UnitReport& report) const;
    void ReportMando(int page, UnitReport& report) const;

private:
    std::string Value(std::size_t index) const { return index < values_.size() ? values_[index] : Unset; }
    void Faults(UnitReport& report) const;
    void Status(UnitReport& report) const { report.Status.assign(status_.begin(), status_.end()); }

    std::vector<std::string> values_;
    std::vector<std::string> identification_;
    std::uint8_t modeFlags_ = 0;
    std::array<std::string, 6> equipment_{Unset, Unset, Unset, Unset, Unset, Unset};
    std::array<std::string, 4> labels_{};
    std::vector<FaultRow> faults_{FaultRow{}};
};

void ConsoleSteeringView::Faults(UnitReport& report) const {
    report.HasFaults = true;
    for (const auto& row : faults_)
        report.Faults.push_back({FaultList, row.Code, row.Description});
}

void ConsoleSteeringView::ReportEmur(int page, UnitReport& report) const {
    std::lock_guard lock(mutex_);
    report.Caption = KindEntry(UnitKind::Emur).Caption;
    report.Page = page;
    const auto captions = EmurValueCaptions();
    if (page == SteeringPageParams) {
        for (const int v : EmurGraphValues)
            report.Rows.push_back({ParamsGroup, std::string(captions[static_cast<std::size_t>(v)]),
                                   Value(static_cast<std::size_t>(v))});
        for (const int v : EmurIndicatorValues)
            report.Rows.push_back({ParamsGroup, std::string(captions[static_cast<std::size_t>(v)]),
                                   Value(static_cast<std::size_t>(v))});
        for (const auto& lamp : ModeLamps())
            report.Rows.push_back(
                {LampsGroup, Trimmed(lamp.Caption), (modeFlags_ & lamp.Bit) ? "вкл" : "выкл"});
    } else if (page == SteeringPageFaults) {
        Faults(report);
    } else {
        const auto passport = EmurPassportCaptions();
        const bool shown = !values_.empty();
        for (std::size_t row = 0; row < passport.size(); ++row) {
            std::string value = Unset;
            if (shown && row < identification_.size()) value = identification_[row];
            if (shown && row == 6) value = Value(EmurRomSumValue);
            if (shown && row == 7) value = Value(EmurEepromSumValue);
            report.Rows.push_back({PassportGroup, Trimmed(passport[row]), value});
        }
        const auto equipment = EquipmentCaptions();
        for (std::size_t row = 0; row < equipment.size(); ++row)
            report.Rows.push_back({EquipmentGroup, Trimmed(equipment[row]), equipment_[row]});
    }
    Status(report);
}

void ConsoleSteeringView::ReportMando(int page, UnitReport& report) const {
    std::lock_guard lock(mutex_);
    report.Caption = KindEntry(UnitKind::Mando).Caption;
    report.Page = page;
    if (page == SteeringPageParams) {
        const auto captions = MandoValueCaptions();
        for (std::size_t v = 1; v < captions.size(); ++v)
            report.Rows.push_back({ParamsGroup, std::string(captions[v]), Value(v)});
        report.Rows.push_back({ParamsGroup, std::string(captions[0]), Value(0)});
        const auto labels = MandoIdentificationCaptions();
        for (std::size_t i = 0; i < labels.size(); ++i)
            report.Rows.push_back({IdentificationGroup, std::string(labels[i]), labels_[i]});
    } else {
        Faults(report);
    }
    Status(report);
}

struct SteeringUnit {
    int FirstPage;
    int LastPage;
    std::unique_ptr<SteeringThread> (*Make)(Console&, SteeringView&, SteeringRequests&, const std::string&);
    void (ConsoleSteeringView::*Report)(int, UnitReport&) const;
};

int RunSteering(Console& console, const UnitRun& run, UnitReport& report, const SteeringUnit& unit) {
    SteeringRequests requests;
    requests.Page = run.Page < 0 ? unit.FirstPage : run.Page;
    for (const auto& command : run.Commands) {
        if (command == "clear")
            requests.SteeringFaultCommand = SteeringCommandClear;
        else if (command == "reset")
            requests.SteeringFaultCommand = SteeringCommandReset;
        else
            return Usage("unit: неизвестная команда: " + command + " (есть clear и reset)");
        if (run.Page >= 0 && run.Page != SteeringPageFaults)
            return Usage("unit: сброс ошибок и контроллера выполняется на странице 1");
        requests.Page = SteeringPageFaults;
    }
    if (requests.Page > unit.LastPage)
        return Usage("unit: страница от 0 до " + std::to_string(unit.LastPage));

    ConsoleSteeringView view;
    auto thread = unit.Make(console, view, requests, LocaleSeparator());
    return RunPasses(console, *thread, run.Cycles, report,
                     [&] { (view.*unit.Report)(requests.Page, report); });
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
                                       &ConsoleSteeringView::ReportEmur};
    return RunSteering(console, run, report, Emur);
}

int RunMando(Console& console, const UnitRun& run, UnitReport& report) {
    // The Mando window opens on its fault page.
    static constexpr SteeringUnit Mando{SteeringPageFaults, SteeringPageFaults, Make<EMUR2Thread>,
                                        &ConsoleSteeringView::ReportMando};
    return RunSteering(console, run, report, Mando);
}

} // namespace velmotra::cli
