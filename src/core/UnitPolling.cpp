/*
 * Runs one unit's connection from opening the port to the final report. Execute opens the port,
 * starts the decoder and log, shows the start and waits out the settle time. It then tries each
 * address, runs the unit's start hook and its passes, and sends StopCommunication. Finish ends the
 * decoder, closes the port and shows the end texts. Every request goes through SendTo, which sends
 * it, waits for its answer to be decoded where the Setup says, counts it and paces it. A request
 * that cannot be sent marks the port gone and terminates the thread.
 */
#include "core/UnitPolling.h"

#include "core/PortStatusText.h"
#include "core/RunView.h"
#include "link/Frame.h"
#include "link/PortList.h"
#include "link/RunLog.h"
#include "link/TCOMPortFunc.h"

#include <algorithm>

namespace velmotra {

namespace {

// CheckLink sends TesterPresent at most this many times, and stops sooner when the adapter gives
// no echo.
constexpr int LinkCheckAttempts = 3;
constexpr std::uint8_t TesterPresent[] = {0x3E, 0x01};
constexpr std::uint8_t StopCommunication[] = {SidStopCommunication};

} // namespace

// The first address is the unit's address until StartCommunication picks one; with no addresses it
// is 0.
UnitPolling::UnitPolling(TCOMPortFunc& link, RunView& view, std::filesystem::path programDir, Setup setup)
    : link_(link), view_(view), programDir_(std::move(programDir)), setup_(std::move(setup)),
      address_(setup_.Addresses.empty() ? std::uint8_t{0} : setup_.Addresses.front()) {}

UnitPolling::~UnitPolling() {
    StopAndJoin();
}

void UnitPolling::Execute() {
    portGone_ = false;
    // A port that does not open ends as a run that never connected, whatever an earlier run reached.
    link_.CommEstablished = 0;
    Prepare();
    // When the port does not open, no decoder, log or start view exists, and Finish still reports
    // the run as never connected.
    if (link_.OpenPort() != PortStatus::Opened) return;
    StartDecoder();

    OpenRunLog(log_, programDir_, setup_.LogName, view_);
    if (setup_.LogHeader)
        log_.WriteHeader(link_.Settings().Get(SettingId::RequestInterval),
                         link_.Settings().Get(SettingId::P3Interval));
    view_.Started(PortStatusText(link_.Status()) + PortCaptionOf(link_.PortName()));
    WarnLogLost(log_, view_, link_.Messages());

    // Settled is false when a stop arrives during the settle pause, so no wake-up is sent.
    if (Settled()) {
        StartCommunication();
        if (Connected()) {
            if (!setup_.InitDoneText.empty()) log_.Write(setup_.InitDoneText);
            if (AfterStart()) RunPasses();
            Tally.PortGone(link_);
        }
        // Without an echo the adapter is gone: nothing more is sent.
        if (setup_.SendsStop && Connected()) SendTo(StopTarget(), StopCommunication, setup_.Requests);
    }
    log_.Close();
    EndDecoder();
}

void UnitPolling::Finish() {
    EndDecoder();
    if (link_.PortOpen()) link_.ClosePort();
    view_.Ended(PortStatusWithReason(link_),
                EndStatusWithLog(log_, link_.Messages(),
                                 link_.CommEstablished == 1 ? "Диагностика закончена"
                                                            : "Соединение установить не удалось"));
}

bool UnitPolling::Settled() {
    return setup_.SettleMs > 0 ? Pause(setup_.SettleMs) : !Terminated();
}

void UnitPolling::StartCommunication() {
    // Addresses are tried in order; if none answers, address_ keeps the last one tried.
    for (const std::uint8_t address : setup_.Addresses) {
        address_ = address;
        link_.StartCommunication(address);
        if (link_.CommEstablished == 1) break;
    }
}

bool UnitPolling::Connected() const {
    return link_.EchoOk() && link_.CommEstablished == 1;
}

void UnitPolling::RunPasses() {
    // The stop is looked at only between passes: a pass once begun is carried out whole. A port found gone
    // ends the run there: no pass could reach the unit again.
    while (!Terminated() && (MaxPasses < 0 || Passes < MaxPasses) && CheckLink() && !Tally.PortGone(link_)) {
        Tally.BeginPass();
        const PassOutcome outcome = Pass();
        // Leaving here skips EndPass and the pass count, so a pass whose unit refused access is
        // not counted.
        if (outcome == PassOutcome::RunEnds) break;
        if (outcome == PassOutcome::Idle) Pause(link_.Settings().Get(SettingId::RequestInterval));
        Tally.EndPass();
        ++Passes;
    }
}

bool UnitPolling::CheckLink() {
    if (!setup_.LinkCheck || link_.ResponseOk()) return true;
    log_.Write("\nОБРЫВ СВЯЗИ\n\n");
    link_.CommEstablished = 0;
    for (int i = 0; i < LinkCheckAttempts && link_.CommEstablished != 1; ++i) {
        Send(TesterPresent, *setup_.LinkCheck);
        if (!link_.EchoOk()) break;
    }
    if (link_.CommEstablished != 1) {
        view_.SetStatus(1, "Обрыв связи");
        Tally.MarkLost();
        Terminate();
        return false;
    }
    view_.SetStatus(1, "Связь с ЭБУ восстановлена");
    return true;
}

bool UnitPolling::SendTo(std::uint8_t target, std::span<const std::uint8_t> data, const Timing& timing) {
    link_.StartStopwatch();
    // Once portGone_ is set, nothing more is sent and every later request fails at once.
    if (portGone_ || !link_.Request(target, data)) {
        LosePort();
        return false;
    }
    const bool answered = AwaitDecoded(timing);
    // Exchanges without an answer are neither logged nor paced: the next pass's link check sees them.
    if (answered && timing.Paced != Timing::Pace::Untimed) PaceAnswer(timing);
    return answered;
}

bool UnitPolling::AwaitDecoded(const Timing& timing) {
    switch (setup_.Decoder) {
    case Decoding::DecoderThread:
        // The decoder thread's two events both have to fire before the exchange is counted: the
        // exchange must be over and its answer examined.
        WaitAll(link_.Events.ExchangeDone, link_.Events.ResponseProcessed);
        return Counted(timing);
    case Decoding::PollingThread: {
        link_.AwaitAnswer();
        // Counted as the answer came, before it is decoded.
        const bool answered = Counted(timing);
        decoder_->Examine();
        link_.EndExchange();
        return answered;
    }
    case Decoding::WindowThread:
        link_.AwaitAnswer();
        view_.InWindowThread([this] { decoder_->Examine(); });
        link_.EndExchange();
        return Counted(timing);
    }
    // Reached only by a Decoding value outside the enumeration.
    return false;
}

bool UnitPolling::Counted(const Timing& timing) {
    Tally.Exchanged(link_);
    const bool answered = link_.ResponseOk();
    if (answered && timing.ShowsReceived) view_.SetStatus(1, "Данные получены");
    return answered;
}

void UnitPolling::PaceAnswer(const Timing& timing) {
    link_.ReadStopwatch();
    const std::int64_t ms = link_.ExchangeMs;
    log_.WriteExchangeTime(ms, timing.BlankLine);
    const int interval = link_.Settings().Get(SettingId::RequestInterval);
    switch (timing.Paced) {
    case Timing::Pace::Alone:
        // With an interval of 100 ms and a 30 ms exchange the thread pauses 70 ms; an exchange of
        // 100 ms or more is not paced.
        if (ms < interval) Pause(static_cast<int>(interval - ms));
        break;
    case Timing::Pace::CycleStep:
        cycleTotal_ += ms;
        break;
    case Timing::Pace::CycleEnd: {
        // Steps of 40 and 30 ms followed by an end of 50 ms give a total of 120 ms, and the
        // running total starts again at zero for the next cycle.
        const std::int64_t total = cycleTotal_ + ms;
        cycleTotal_ = 0;
        const CyclePace pace = PaceCycle(total, interval);
        if (pace.SleepMs > 0) Pause(pace.SleepMs);
        view_.SetStatus(3, pace.Status);
        if (timing.ReportsPeriod)
            CyclePeriod(static_cast<double>(std::max<std::int64_t>(total, interval)) * 0.001);
        break;
    }
    case Timing::Pace::Untimed:
        break;
    }
}

void UnitPolling::LosePort() {
    portGone_ = true;
    Tally.Unsent();
    Tally.MarkLost();
    Terminate();
}

void UnitPolling::StartDecoder() {
    decoder_ = MakeDecoder(log_);
    // Only a decoder that runs in its own thread is started; the other two modes call Examine in
    // place.
    if (setup_.Decoder == Decoding::DecoderThread) decoder_->Start();
}

void UnitPolling::EndDecoder() {
    if (!decoder_) return;
    // A decoder called in place has no thread of its own to end, and its gates are left as they are.
    if (setup_.Decoder == Decoding::DecoderThread) decoder_->End();
    decoder_.reset();
}

} // namespace velmotra
