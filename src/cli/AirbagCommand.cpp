/*
 * Runs the airbag unit from the console. It turns the command names into postings for either the
 * main page or the fault page, and rejects mixed pages or a mismatched page. It then drives
 * PBThread for enough passes with a view that feeds the postings one at a time. After the passes,
 * the final screen becomes a UnitReport for the chosen page.
 */
#include "UnitReport.h"

#include "airbag/AirbagCommands.h"
#include "airbag/AirbagLayout.h"
#include "airbag/AirbagRequests.h"
#include "airbag/AirbagScreen.h"
#include "airbag/PBThread.h"
#include "airbag/StatusPicture.h"
#include "core/DisplayFormat.h"
#include "core/UnitTable.h"

#include <array>
#include <clocale>
#include <deque>
#include <optional>

namespace velmotra::cli {

namespace {

constexpr const char* ParamsGroup = "  Параметры СНПБ";
constexpr const char* ResistanceGroup = "Параметры";
constexpr const char* PictureGroup = "  Конфигурация системы";
constexpr const char* ControlGroup = "  Управление СНПБ";
constexpr const char* FaultList = "  Ошибки блока управления ПБ";
constexpr const char* PassportGroup = "  Паспорт блока управления";
constexpr const char* VehicleGroup = "  Данные автомобиля";

// The resistance labels, in the window's order.
struct Resistance {
    const char* Caption;
    Restraint Of;
};
constexpr Resistance Resistances[] = {
    {"Сопротивление РБ водителя, Ом", Restraint::DriverBelt},
    {"Сопротивление ПБ водителя, Ом", Restraint::DriverAirbag},
    {"Сопротивление РБ пассажира, Ом", Restraint::PassengerBelt},
    {"Сопротивление ПБ пассажира, Ом", Restraint::PassengerAirbag},
};

// The status picture's component labels, in the window's order.
constexpr Resistance Components[] = {
    {"Подушка безопасности водителя", Restraint::DriverAirbag},
    {"Ремень безопасности водителя", Restraint::DriverBelt},
    {"Подушка безопасности пассажира", Restraint::PassengerAirbag},
    {"Ремень безопасности пассажира", Restraint::PassengerBelt},
};

// A command line's --command: which request field it sets and to what.
struct Posting {
    bool FaultPage;
    std::int32_t Value;
};

// Main-page commands are searched first, so a name that appears in both tables maps to the main
// page.
std::optional<Posting> PostingOf(std::string_view name) {
    for (const auto& command : AirbagCommands())
        if (command.Name == name) return Posting{false, command.Value};
    for (const auto& command : AirbagFaultCommands())
        if (command.Name == name) return Posting{true, command.Value};
    return std::nullopt;
}

// The airbag window's screen of a console run. The user's buttons are pressed one after the other: the next
// command is posted once the thread has taken the one before.
class ConsoleAirbagView : public AirbagScreen {
public:
    // The first posting is placed before the thread exists, so it is ready for the first pass.
    ConsoleAirbagView(AirbagRequests& requests, std::deque<Posting> postings)
        : requests_(requests), postings_(std::move(postings)) {
        PostNext();
    }

    void Refresh(const AirbagTexts& texts) override {
        AirbagScreen::Refresh(texts);
        PostNext();
    }
    void ShowFaults(std::span<const FaultRow> rows) override {
        AirbagScreen::ShowFaults(rows);
        PostNext();
    }

private:
    // While the target field is still nonzero, the posting stays queued and is retried on the next
    // refresh or fault display. RunAirbag keeps every posting of a run on one page, so only one of
    // the two fields is ever used.
    void PostNext() {
        std::lock_guard lock(mutex_);
        if (postings_.empty()) return;
        auto& field = postings_.front().FaultPage ? requests_.AirbagFaultCommand : requests_.AirbagCommand;
        if (field != 0) return;
        field = postings_.front().Value;
        postings_.pop_front();
    }

    AirbagRequests& requests_;
    std::deque<Posting> postings_;
};

// Page PageParameters yields parameter, resistance, picture and control rows. PageFaultList yields
// fault entries. Any other page yields passport and vehicle rows.
void Report(const AirbagScreen& screen, int page, UnitReport& report) {
    report.Caption = KindEntry(UnitKind::Airbag).Caption;
    report.Page = page;
    const auto panels = screen.Panels();
    report.Status.assign(panels.begin(), panels.end());
    const AirbagTexts texts = screen.Texts();
    // Names and values are paired by index, so each values span must be at least as long as its
    // names span.
    const auto rows = [&](const char* group, std::span<const std::string_view> names,
                          std::span<const std::string> values) {
        for (std::size_t i = 0; i < names.size(); ++i)
            report.Rows.push_back({group, std::string(names[i]), values[i]});
    };
    if (page == PageParameters) {
        rows(ParamsGroup, AirbagParamCaptions(), texts.Params);
        for (const auto& r : Resistances)
            report.Rows.push_back({ResistanceGroup, r.Caption, texts.Resistance(r.Of)});
        const StatusPicture picture = PictureOf(texts);
        for (const auto& c : Components) {
            const ComponentMark& mark = picture.Of(c.Of);
            // A component that is not enabled reads "не установлена". An enabled one shown red
            // reads "выключена", and any other colour reads "включена".
            const char* state = !mark.Enabled              ? "не установлена"
                                : mark.Colour == Tint::Red ? "выключена"
                                                           : "включена";
            report.Rows.push_back({PictureGroup, c.Caption, state});
        }
        report.Rows.push_back({PictureGroup, "Система заблокирована (СНПБ полностью выключена)",
                               picture.LockedLabel ? "да" : "нет"});
        report.Rows.push_back(
            {PictureGroup, "ПБ пассажира отключена", picture.PassengerOffLabel ? "да" : "нет"});
        // The two control rows stay blank until a SystemLocked text has arrived.
        const bool shown = !texts.SystemLocked.empty();
        report.Rows.push_back({ControlGroup, "Блокировка СНПБ", shown ? picture.LockState : ""});
        report.Rows.push_back({ControlGroup, "ПБ пассажира", shown ? picture.PassengerState : ""});
    } else if (page == PageFaultList) {
        report.HasFaults = true;
        for (const auto& fault : screen.Faults())
            report.Faults.push_back({FaultList, fault.Code, fault.Description});
    } else {
        rows(PassportGroup, PassportCaptions(), texts.Passport);
        rows(VehicleGroup, VehicleCaptions(), texts.Vehicle);
    }
}

} // namespace

int RunAirbag(Console& console, const UnitRun& run, UnitReport& report) {
    std::deque<Posting> postings;
    std::optional<bool> faultPage;
    for (const auto& name : run.Commands) {
        const auto posting = PostingOf(name);
        if (!posting) return Usage("unit airbag: неизвестная команда: " + name);
        if (faultPage && *faultPage != posting->FaultPage)
            return Usage("unit airbag: команды страниц 0 и 1 в одном запуске не выполняются");
        faultPage = posting->FaultPage;
        postings.push_back(*posting);
    }
    // A negative page is chosen from the commands: fault-page commands give PageFaultList, and
    // main commands or no commands give PageParameters.
    int page = run.Page < 0 ? (faultPage.value_or(false) ? PageFaultList : PageParameters) : run.Page;
    if (page > PageUnitPassport) return Usage("unit airbag: страницы 0, 1 и 2");
    // For example, a fault-page command together with an explicit page 2 is refused here before
    // any link traffic.
    if (faultPage && page != (*faultPage ? PageFaultList : PageParameters))
        return Usage(std::string("unit airbag: команда выполняется на странице ") + (*faultPage ? "1" : "0"));

    AirbagRequests requests;
    requests.Page = page;
    // Every posting needs at least one pass to be taken. With one cycle and three commands, the
    // run makes three passes.
    const int passes = std::max(run.Cycles, static_cast<int>(postings.size()));
    ConsoleAirbagView view(requests, std::move(postings));
    PBThread thread(console.Link, view, requests, console.Errors, console.ProgramDir, LocaleSeparator());
    return RunPasses(console, thread, passes, report, [&] { Report(view, page, report); });
}

} // namespace velmotra::cli
