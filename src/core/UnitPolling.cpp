#include "core/UnitPolling.h"

#include "core/RunView.h"
#include "link/Frame.h"
#include "link/PortList.h"
#include "link/RunLog.h"
#include "link/TCOMPortFunc.h"

namespace velmotra {

namespace {

constexpr int LinkCheckAttempts = 3;

} // namespace

UnitPolling::UnitPolling(TCOMPortFunc& link, RunView& view, std::filesystem::path programDir, Setup setup)
    : link_(link), view_(view), programDir_(std::move(programDir)), setup_(std::move(setup)) {}

UnitPolling::~UnitPolling() {
    StopAndJoin();
}

void UnitPolling::Execute() {
    if (link_.OpenPort() != StatusPortOpened) return;
    decoder_ = MakeDecoder(log_);
    decoder_->Start();

    OpenRunLog(log_, programDir_, setup_.LogName, view_);
    log_.WriteHeader(link_.Settings().Get(SettingId::RequestInterval),
                     link_.Settings().Get(SettingId::P3Interval));
    view_.Started(link_.StatusText() + PortCaptionOf(link_.PortName()));
    WarnLogLost(log_, view_, link_.Messages());

    if (!Terminated()) {
        link_.StartCommunication(setup_.Address);
        if (link_.EchoOk() && link_.CommEstablished) {
            log_.Write(setup_.InitDoneText);
            while (!Terminated() && CheckLink()) {
                Tally.BeginPass();
                if (!Pass()) break;
                Tally.EndPass();
                ++Passes;
                if (MaxPasses >= 0 && Passes >= MaxPasses) break;
            }
            Tally.PortGone(link_);
        }
        // Without an echo the adapter is gone: nothing more is sent.
        if (link_.EchoOk() && link_.CommEstablished) Send({SidStopCommunication});
    }
    log_.Close();
    EndDecoder();
}

void UnitPolling::Finish() {
    EndDecoder();
    if (link_.PortOpen()) link_.ClosePort();
    view_.Ended(link_.StatusTextWithReason(),
                EndStatusWithLog(log_, link_.Messages(),
                                 link_.CommEstablished ? "Диагностика закончена"
                                                       : "Соединение установить не удалось"));
}

void UnitPolling::EndDecoder() {
    if (!decoder_) return;
    decoder_->End();
    decoder_.reset();
}

bool UnitPolling::Send(std::span<const std::uint8_t> data) {
    link_.StartStopwatch();
    if (!link_.Request(setup_.Address, data)) {
        Tally.Unsent();
        return false;
    }
    WaitAll(link_.Events.ExchangeDone, link_.Events.ResponseProcessed);
    Tally.Exchanged(link_);
    // Exchanges without an answer are neither logged nor paced: the next pass's link check sees them.
    if (!link_.ResponseOk()) return false;
    view_.SetStatus(1, "Данные получены");
    link_.ReadStopwatch();
    const std::int64_t ms = link_.ExchangeMs;
    log_.WriteExchangeTime(ms, false);
    const int interval = link_.Settings().Get(SettingId::RequestInterval);
    if (ms < interval) Pause(static_cast<int>(interval - ms));
    return true;
}

bool UnitPolling::CheckLink() {
    if (link_.ResponseOk()) return true;
    log_.Write("\nОБРЫВ СВЯЗИ\n\n");
    link_.CommEstablished = 0;
    for (int i = 0; i < LinkCheckAttempts && !link_.CommEstablished; ++i) {
        Send({0x3E, 0x01});
        if (!link_.EchoOk()) break;
    }
    if (!link_.CommEstablished) {
        view_.SetStatus(1, "Обрыв связи");
        Tally.MarkLost();
        Terminate();
        return false;
    }
    view_.SetStatus(1, "Связь с ЭБУ восстановлена");
    return true;
}

} // namespace velmotra
