/*
 * Polls one engine unit for the engine window. Each Pass first runs the seed-and-key exchange and
 * the timing change when the unit's profile asks for them, then sends the requests of the page the
 * window shows. The window and this thread share EngineRequests: the window posts the page and the
 * actuator and fault commands. The decoder thread made by MakeDecoder reports SeedKey,
 * AccessGranted and TimingSet, which the access and timing loops wait on. profile_ is null for a
 * type the catalogue lacks, and every use of it is guarded, so such a unit is sent only the
 * requests that need no profile.
 */
#include "ECU_Thread.h"

#include "ECUAnswerCheck.h"
#include "EngineCatalogue.h"
#include "EngineView.h"
#include "FaultCommands.h"
#include "SecurityKey.h"

#include "core/UnitTable.h"
#include "link/Notifier.h"
#include "link/TCOMPortFunc.h"

#include <algorithm>
#include <array>
#include <vector>

namespace velmotra {

namespace {

// These are upper bounds on the seed-and-key rounds and on the timing requests per pass; both
// loops stop sooner once the decoder reports success or the thread is terminated.
constexpr int AccessRounds = 11;
constexpr int TimingAttempts = 11;
constexpr std::uint8_t TimingRequest[] = {0x83, 0x03, 0x00, 0x50, 0x01, 0x14, 0x00};

// The five pages are numbered 0 to 4 in a row, so any other Page value skips the access and timing
// procedures.
bool OnAPage(int page) {
    return page >= PageTable && page <= PageExtra;
}

// A type without a profile is still addressed, at 0x10, the same default that EngineProfile gives.
std::uint8_t DiagAddressOf(const EngineProfile* profile) {
    return profile ? profile->DiagAddress : std::uint8_t{0x10};
}

// The live pages' records are timed as one cycle. The table page's log lines are set apart by an empty
// line; the graph page hands its cycle's period to the graphs.
constexpr Timing TableStep{.Paced = Timing::Pace::CycleStep, .BlankLine = true};
constexpr Timing TableEnd{.Paced = Timing::Pace::CycleEnd, .BlankLine = true};
constexpr Timing GraphStep{.Paced = Timing::Pace::CycleStep};
constexpr Timing GraphEnd = SampleRequest;

} // namespace

// FindEngineProfile is asked twice, once for the base's address list and once for profile_, so
// both see the same catalogue entry or both get nullptr.
ECU_Thread::ECU_Thread(TCOMPortFunc& link, EngineView& view, EngineRequests& requests, TErrorECU& errors,
                       std::filesystem::path programDir, int unitType, std::string separator)
    : UnitPolling(link, view, std::move(programDir),
                  {.Addresses = {DiagAddressOf(FindEngineProfile(unitType))},
                   .LogName = std::string(KindEntry(UnitKind::Engine).LogName),
                   .InitDoneText = "\nИнициализация ЭБУ завершилась удачно\n\n",
                   .Decoder = Decoding::DecoderThread,
                   // TesterPresent is logged as the table's records are, and waits for no interval.
                   .LinkCheck = TableStep}),
      view_(view), requests_(requests), errors_(errors), unitType_(unitType),
      profile_(FindEngineProfile(unitType)), separator_(std::move(separator)) {}

// The polling thread is stopped and joined here, before this object's members go away, because
// Pass and the other overrides use them.
ECU_Thread::~ECU_Thread() {
    StopAndJoin();
}

// The decoder gets the same requests_ that this thread reads, which is how the seed key and the
// access and timing results reach SecurityAccess and ChangeTimings.
std::unique_ptr<AnswerCheckThread> ECU_Thread::MakeDecoder(TraceLog& log) {
    return std::make_unique<ECUAnswerCheck>(Link(), view_, requests_, errors_, log, unitType_, separator_);
}

bool ECU_Thread::AfterStart() {
    requests_.LinkUp = 1;
    requests_.AccessGranted = 0;
    requests_.TimingSet = 0;
    return true;
}

// The period is stored in the shared requests so that the window's side can read the length of the
// last cycle.
void ECU_Thread::CyclePeriod(double seconds) {
    requests_.CyclePeriod = seconds;
}

// Page is read afresh for each test, so a page switch posted during a pass can let a second branch
// run in the same pass; a value outside the five pages leaves the pass Idle.
UnitPolling::PassOutcome ECU_Thread::Pass() {
    if (!SecurityAccess()) return PassOutcome::RunEnds;
    ChangeTimings();

    bool polled = false;
    if (requests_.Page == PageTable) {
        LivePage(true);
        polled = true;
    }
    if (requests_.Page == PageGraph) {
        LivePage(false);
        polled = true;
    }
    if (requests_.Page == PageFaults) {
        FaultsPage();
        polled = true;
    }
    if (requests_.Page == PagePassport) {
        PassportPage();
        polled = true;
    }
    if (requests_.Page == PageExtra) {
        ExtraPage();
        polled = true;
    }
    return polled ? PassOutcome::Polled : PassOutcome::Idle;
}

// This returns true at once when the profile needs no access, access was already granted on this
// connection, or the page is none of the five. Each round sends 27 01 with SeedRequestBytes, then
// answers 27 02 with whatever key the decoder has stored by then, most significant byte first: a
// key of 0x12345678 goes out as 27 02 12 34 56 78. Failing all rounds shows the wrong-key status
// and error, terminates the thread and returns false, so Pass ends the run. A termination during
// the rounds returns false without the message.
bool ECU_Thread::SecurityAccess() {
    if (!profile_ || !profile_->SecurityAccess || requests_.AccessGranted == 1 || !OnAPage(requests_.Page))
        return true;
    for (int round = 0; round < AccessRounds && requests_.AccessGranted != 1 && !Terminated(); ++round) {
        std::vector<std::uint8_t> seed{0x27, 0x01};
        seed.insert(seed.end(), SeedRequestBytes.begin(), SeedRequestBytes.end());
        Send(seed);
        // The signed key is reinterpreted as unsigned so that the shifts give its raw bytes, a
        // negative key included.
        const auto key = static_cast<std::uint32_t>(requests_.SeedKey.load());
        const std::array<std::uint8_t, 6> answer{0x27,
                                                 0x02,
                                                 static_cast<std::uint8_t>(key >> 24),
                                                 static_cast<std::uint8_t>(key >> 16),
                                                 static_cast<std::uint8_t>(key >> 8),
                                                 static_cast<std::uint8_t>(key)};
        Send(answer);
    }
    if (requests_.AccessGranted == 1) return true;
    if (Terminated()) return false;
    view_.SetStatus(1, "Неверный ключ");
    Link().Messages().Show(MessageKind::Error, "ОШИБКА (031)",
                           " Не удалось соединиться с ЭБУ \n \n Причина: - неверный ключ");
    Terminate();
    return false;
}

// The skip rules are the same as in SecurityAccess. A failed change is not remembered: while
// TimingSet stays 0, each pass on a page sends up to eleven more requests and shows the error
// status again.
void ECU_Thread::ChangeTimings() {
    if (!profile_ || !profile_->SetsTimings || requests_.TimingSet == 1 || !OnAPage(requests_.Page)) return;
    for (int i = 0; i < TimingAttempts && requests_.TimingSet != 1 && !Terminated(); ++i)
        Send(TimingRequest);
    view_.SetStatus(1, requests_.TimingSet == 1 ? "Тайминги изменены" : "Ошибка изменения тайминга");
}

// The table page's id is tried first. After one 30 <id> 00 is sent, ActuatorActive and
// ActuatorRelease are cleared, so the other id's test fails. At most one id is handed back per
// call, and the second waits for a later call with both flags set again.
void ECU_Thread::HandBack() {
    for (auto* release : {&requests_.ReleaseIdTable, &requests_.ReleaseIdGraph}) {
        const std::uint8_t id = *release;
        if (id == 0 || requests_.ActuatorActive != 1 || requests_.ActuatorRelease != 1) continue;
        Send({0x30, id, 0x00});
        *release = 0;
        requests_.ActuatorActive = 0;
        requests_.ActuatorRelease = 0;
    }
}

void ECU_Thread::Actuators(bool table) {
    // Each flag is taken as it is cleared: a command the window posts while this one is carried out stays
    // pending for the next cycle instead of being wiped by a late clear.
    if (requests_.ActuatorPending.exchange(0) != 1) return;
    const bool query = requests_.ActuatorQuery.exchange(0) == 1;
    // Any held actuator is handed back before the new command is sent.
    HandBack();
    const std::uint8_t id = table ? requests_.SelectedIdTable : requests_.SelectedIdGraph;
    // Only the low byte of the slider value is sent: 300 becomes 44.
    const auto value =
        static_cast<std::uint8_t>(table ? requests_.SliderValueTable : requests_.SliderValueGraph);
    // Action 1 sends 30 <id> 06 FF, action 2 sends 30 <id> 06 00, and action 3 sends 30 <id> 07
    // <value>; any other value sends nothing, and the query below still runs.
    switch (requests_.ActuatorAction.exchange(0)) {
    case 1:
        Send({0x30, id, 0x06, 0xFF});
        break;
    case 2:
        Send({0x30, id, 0x06, 0x00});
        break;
    case 3:
        Send({0x30, id, 0x07, value});
        break;
    default:
        break;
    }
    if (query) {
        const int item = table ? requests_.ActuatorItemTable : requests_.ActuatorItemGraph;
        // A list item outside 0..29 sends no query; inside that range, the query goes to the
        // identifier stored for that item, not to the selected id.
        if (item >= 0 && static_cast<std::size_t>(item) < ActuatorSlots)
            Send({0x30, requests_.ActuatorIds[static_cast<std::size_t>(item)].load(), 0x01});
    }
}

// The actuator command goes out before the cycle's records. Without a profile the cycle is begun
// but no record is asked for.
void ECU_Thread::LivePage(bool table) {
    Actuators(table);
    const Timing& step = table ? TableStep : GraphStep;
    const Timing& end = table ? TableEnd : GraphEnd;
    BeginCycle();
    if (profile_) AskRecords(table ? profile_->Polled.Table : profile_->Polled.Graph, step, end);
}

// Every record but the last is sent with step, and the last with end: three records get step,
// step, end; a single record gets end only; an empty list sends nothing.
void ECU_Thread::AskRecords(std::span<const std::uint8_t> records, const Timing& step, const Timing& end) {
    for (std::size_t i = 0; i < records.size(); ++i)
        Send({0x21, records[i]}, i + 1 < records.size() ? step : end);
}

// Opening this page consumes a pending actuator command and may hand back a held actuator, but
// does not carry out the command's action. The fault read is sent on each pass. A posted fault
// command is sent once after it, clearing the grid first when the command asks to, and then
// FaultCommand is reset. A command number with no request sends nothing and stays posted.
void ECU_Thread::FaultsPage() {
    if (requests_.ActuatorPending.exchange(0) == 1) HandBack();
    Send(ReadFaultsRequest);
    const FaultCommandRequest* command = FaultCommandRequestOf(requests_.FaultCommand);
    if (!command) return;
    if (command->EmptiesGrid) view_.ShowFaults(EmptyFaultGrid());
    Send(command->Bytes());
    requests_.FaultCommand = 0;
}

// Only the grids that the type's passport shows are asked for; without a profile only 1A 80 is
// sent. These requests are sent without a Timing.
void ECU_Thread::PassportPage() {
    if (requests_.ActuatorPending.exchange(0) == 1) HandBack();
    Send({0x1A, 0x80});
    // The records of the grids the type's passport page shows.
    if (profile_ && profile_->Passport.VehicleGrid)
        for (std::uint8_t record : {0xA1, 0xA2, 0xA3})
            Send({0x21, record});
    if (profile_ && profile_->Passport.EquipmentGrid) Send({0x21, 0x01});
}

// The extra page's records use the table page's timing, so their log lines are also set apart by
// blank lines.
void ECU_Thread::ExtraPage() {
    if (requests_.ActuatorPending.exchange(0) == 1) HandBack();
    BeginCycle();
    if (profile_) AskRecords(profile_->Polled.Extra, TableStep, TableEnd);
}

} // namespace velmotra
