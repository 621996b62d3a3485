#include "EPLux_Thread.h"

#include "BodyTables.h"
#include "BodyView.h"

#include "link/Frame.h"
#include "link/PortList.h"
#include "link/RunLog.h"
#include "link/TCOMPortFunc.h"

namespace velmotra {

namespace {
constexpr int SettleMs = 200;
} // namespace

EPLux_Thread::EPLux_Thread(TCOMPortFunc& link, BodyView& view, BodyRequests& requests, TErrorECU& errors,
                           std::filesystem::path programDir, std::string separator)
    : link_(link), view_(view), requests_(requests), errors_(errors), programDir_(std::move(programDir)),
      separator_(std::move(separator)) {}

EPLux_Thread::~EPLux_Thread() {
    StopAndJoin();
}

void EPLux_Thread::Execute() {
    requests_.ConfigLoaded = 0;
    requests_.ConfigWritePending = 0;
    requests_.BlockCommand = BlockNothing;
    requests_.BlockReadPending = 1;
    lastTarget_ = BodyGateway;

    if (link_.OpenPort() != StatusPortOpened) return;
    OpenRunLog(log_, programDir_, "eplux.log", view_);
    view_.Started(link_.StatusText() + PortCaptionOf(link_.PortName()));
    WarnLogLost(log_, view_, link_.Messages());
    if (!Pause(SettleMs)) {
        log_.Close();
        return;
    }

    link_.StartCommunication(BodyGateway);
    if (!link_.EchoOk()) {
        log_.Close();
        return;
    }
    decoder_ = std::make_unique<EPLuxAnswerCheck>(link_, view_, requests_, errors_, log_, separator_);
    decoder_->Start();
    if (!link_.CommEstablished) {
        log_.Close();
        EndDecoder();
        return;
    }

    for (const std::uint8_t unit : {BodyController, DoorModule})
        Timed(unit, {0x1A, 0x80});
    // A pulled adapter ends the run as it ends every other unit's: no cycle could reach the unit again.
    while (!Terminated() && !Tally.PortGone(link_) && (MaxPasses < 0 || Passes < MaxPasses)) {
        Tally.BeginPass();
        Cycle();
        Tally.EndPass();
        ++Passes;
    }
    Tally.PortGone(link_);
    // Without an echo the adapter is gone: nothing more is sent.
    if (link_.EchoOk()) Timed(lastTarget_, {SidStopCommunication});
    log_.Close();
    EndDecoder();
}

void EPLux_Thread::Finish() {
    EndDecoder();
    if (link_.PortOpen()) link_.ClosePort();
    view_.Ended(link_.StatusTextWithReason(),
                EndStatusWithLog(log_, link_.Messages(),
                                 link_.CommEstablished ? "Диагностика закончена"
                                                       : "Соединение установить не удалось"));
}

void EPLux_Thread::EndDecoder() {
    if (!decoder_) return;
    decoder_->End();
    decoder_.reset();
}

bool EPLux_Thread::Timed(std::uint8_t target, std::span<const std::uint8_t> data) {
    link_.StartStopwatch();
    if (!link_.Request(target, data)) {
        Tally.Unsent();
        return false;
    }
    WaitAll(link_.Events.ExchangeDone, link_.Events.ResponseProcessed);
    Tally.Exchanged(link_);
    // A request without an answer is neither shown nor logged; the cycle goes on.
    if (!link_.ResponseOk()) return false;
    view_.SetStatus(1, "Данные получены");
    link_.ReadStopwatch();
    const std::int64_t ms = link_.ExchangeMs;
    log_.WriteExchangeTime(ms, true);
    const int interval = link_.Settings().Get(SettingId::RequestInterval);
    if (ms < interval) Pause(static_cast<int>(interval - ms));
    return true;
}

void EPLux_Thread::Untimed(std::uint8_t target, std::span<const std::uint8_t> data) {
    if (!link_.Request(target, data)) {
        Tally.Unsent();
        return;
    }
    WaitAll(link_.Events.ExchangeDone, link_.Events.ResponseProcessed);
    Tally.Exchanged(link_);
}

void EPLux_Thread::Cycle() {
    if (requests_.FaultWindowActive)
        FaultCycle();
    else
        NormalCycle();
}

void EPLux_Thread::FaultCycle() {
    if (const auto* command = BodyFaultCommandOf(requests_.BodyFaultCommand)) {
        view_.EmptyFaultLists();
        for (const auto& request : command->Sent())
            Untimed(request.Target, request.Data);
        requests_.BodyFaultCommand = 0;
        return;
    }
    // A value that names no command is dropped, so that it cannot hold up the fault reads for ever.
    requests_.BodyFaultCommand = 0;
    Timed(BodyController, {0x13, 0x00});
    Timed(DoorModule, {0x13, 0x00});
    Timed(DoorModule, {0x21, 0x23});
    lastTarget_ = DoorModule;
}

void EPLux_Thread::NormalCycle() {
    if (requests_.BlockReadPending == 1) {
        const int command = requests_.BlockCommand;
        if (command == BlockOff || command == BlockOn) {
            Untimed(DoorModule, {0x3B, 0x30, static_cast<std::uint8_t>(command == BlockOn ? 0x55 : 0x00)});
            requests_.BlockCommand = BlockNothing;
        }
        Timed(DoorModule, {0x21, 0x30});
    }
    if (requests_.AllParams) {
        Timed(BodyController, {0x21, 0x33});
        Timed(BodyController, {0x21, 0x35});
    }
    if (requests_.ConfigWritePending == 1 && requests_.ConfigLoaded == 0) WriteConfig();
    Timed(BodyGateway, {0x21, 0x26});
    lastTarget_ = BodyGateway;
    Timed(BodyController, {0x21, 0x34});
}

void EPLux_Thread::WriteConfig() {
    // The list belongs to the window: its values are read there and handed over as they stand.
    const ConfigValues values = view_.Config();
    for (const auto& write : ConfigWrites(values))
        Timed(BodyGateway, write);
    view_.ConfigWritten();
    requests_.ConfigWritePending = 0;
}

} // namespace velmotra
