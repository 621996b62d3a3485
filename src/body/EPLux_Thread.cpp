/*
 * Polls the body unit through the gateway on one connection and hands the answers to an
 * EPLuxAnswerCheck, which decodes them in the window thread. Prepare resets the shared request
 * flags, and AfterStart asks once for the two identifications. Each Pass then runs the fault cycle
 * while the fault window is active, and the normal cycle otherwise. The window sets request flags,
 * this thread sends what they ask for, and the decoder clears or sets them as answers arrive.
 */
#include "EPLux_Thread.h"

#include "BodyTables.h"
#include "BodyView.h"
#include "EPLuxAnswerCheck.h"
#include "core/UnitTable.h"

namespace velmotra {

namespace {
// Every timed request of the body's log is followed by an empty line.
constexpr Timing BodyTiming{.BlankLine = true};
} // namespace

EPLux_Thread::EPLux_Thread(TCOMPortFunc& link, BodyView& view, BodyRequests& requests, TErrorECU& errors,
                           std::filesystem::path programDir, std::string separator)
    : UnitPolling(link, view, std::move(programDir),
                  {.Addresses = {BodyGateway},
                   .LogName = std::string(KindEntry(UnitKind::Body).LogName),
                   .LogHeader = false,
                   .SettleMs = 200,
                   .Decoder = Decoding::WindowThread,
                   .Requests = BodyTiming,
                   .LinkCheck = std::nullopt}),
      view_(view), requests_(requests), errors_(errors), separator_(std::move(separator)) {}

EPLux_Thread::~EPLux_Thread() {
    StopAndJoin();
}

void EPLux_Thread::Prepare() {
    requests_.ConfigLoaded = 0;
    requests_.ConfigWritePending = 0;
    requests_.BlockCommand = BlockNothing;
    // This makes the first normal pass read the lock state.
    requests_.BlockReadPending = 1;
    lastTarget_ = BodyGateway;
}

std::unique_ptr<AnswerCheckThread> EPLux_Thread::MakeDecoder(TraceLog& log) {
    return std::make_unique<EPLuxAnswerCheck>(Link(), view_, requests_, errors_, log, separator_);
}

bool EPLux_Thread::AfterStart() {
    // The decoder's Identification takes the answers marked 0x80 into the two software rows.
    for (const std::uint8_t unit : {BodyController, DoorModule})
        SendTo(unit, {0x1A, 0x80});
    return true;
}

UnitPolling::PassOutcome EPLux_Thread::Pass() {
    if (requests_.FaultWindowActive)
        FaultCycle();
    else
        NormalCycle();
    return PassOutcome::Polled;
}

void EPLux_Thread::FaultCycle() {
    if (const auto* command = BodyFaultCommandOf(requests_.BodyFaultCommand)) {
        // A pending command empties the lists, goes out quietly and takes the whole pass; the
        // fault reads wait until the next pass.
        view_.EmptyFaultLists();
        for (const auto& request : command->Sent())
            SendTo(request.Target, request.Data, QuietRequest);
        requests_.BodyFaultCommand = 0;
        return;
    }
    // A value that names no command is dropped, so that it cannot hold up the fault reads for ever.
    requests_.BodyFaultCommand = 0;
    SendTo(BodyController, {0x13, 0x00});
    SendTo(DoorModule, {0x13, 0x00});
    // The door module's LIN record, which the decoder accepts only from that unit.
    SendTo(DoorModule, {0x21, 0x23});
    lastTarget_ = DoorModule;
}

void EPLux_Thread::NormalCycle() {
    // The block record is read on every pass until the decoder sees a valid lock state. A lock
    // command, sent once, goes out just before that read, so the answer shows its effect.
    if (requests_.BlockReadPending == 1) {
        const int command = requests_.BlockCommand;
        if (command == BlockOff || command == BlockOn) {
            SendTo(DoorModule, {0x3B, 0x30, static_cast<std::uint8_t>(command == BlockOn ? 0x55 : 0x00)},
                   QuietRequest);
            requests_.BlockCommand = BlockNothing;
        }
        SendTo(DoorModule, {0x21, 0x30});
    }
    if (requests_.AllParams) {
        SendTo(BodyController, {0x21, 0x33});
        SendTo(BodyController, {0x21, 0x35});
    }
    // The write happens only after the window has cleared ConfigLoaded, which then stays 0. That
    // lets the status answer read just below refill the list from the unit.
    if (requests_.ConfigWritePending == 1 && requests_.ConfigLoaded == 0) WriteConfig();
    SendTo(BodyGateway, {0x21, 0x26});
    lastTarget_ = BodyGateway;
    SendTo(BodyController, {0x21, 0x34});
}

void EPLux_Thread::WriteConfig() {
    // The list belongs to the window: its values are read there and handed over as they stand.
    const ConfigValues values = view_.Config();
    for (const auto& write : ConfigWrites(values))
        SendTo(BodyGateway, write);
    view_.ConfigWritten();
    requests_.ConfigWritePending = 0;
}

} // namespace velmotra
