#include "SteeringThread.h"

#include "SteeringView.h"

#include "link/Frame.h"
#include "link/PortList.h"
#include "link/RunLog.h"
#include "link/TCOMPortFunc.h"

#include <algorithm>

namespace velmotra {

namespace {

constexpr int LinkCheckAttempts = 3;

} // namespace

SteeringThread::SteeringThread(TCOMPortFunc& link, SteeringView& view, SteeringRequests& requests,
                               TErrorECU& errors, std::filesystem::path programDir, std::string separator,
                               SteeringUnitSetup setup)
    : link_(link), view_(view), requests_(requests), errors_(errors), separator_(std::move(separator)),
      programDir_(std::move(programDir)), setup_(std::move(setup)) {}

SteeringThread::~SteeringThread() {
    StopAndJoin();
}

void SteeringThread::Execute() {
    if (link_.OpenPort() != StatusPortOpened) return;
    decoder_ = MakeDecoder(log_);
    decoder_->Start();

    OpenRunLog(log_, programDir_, setup_.LogName, view_);
    log_.WriteHeader(link_.Settings().Get(SettingId::RequestInterval),
                     link_.Settings().Get(SettingId::P3Interval));
    view_.Started(link_.StatusText() + PortCaptionOf(link_.PortName()));
    WarnLogLost(log_, view_, link_.Messages());

    if (!Terminated()) {
        for (const std::uint8_t address : setup_.Addresses) {
            address_ = address;
            link_.StartCommunication(address);
            if (link_.CommEstablished == 1) break;
        }
        if (link_.EchoOk() && link_.CommEstablished == 1) {
            log_.Write("\nИнициализация ЭМУР завершилась удачно\n\n");
            AfterStart();
            while (!Terminated() && (MaxPasses < 0 || Passes < MaxPasses)) {
                if (!CheckLink()) break;
                Tally.BeginPass();
                if (!PollPage(requests_.Page)) Pause(link_.Settings().Get(SettingId::RequestInterval));
                Tally.EndPass();
                ++Passes;
            }
            Tally.PortGone(link_);
        }
        // Without an echo the adapter is gone: nothing more is sent.
        if (link_.EchoOk() && link_.CommEstablished == 1) Exchange({SidStopCommunication});
    }
    log_.Close();
    EndDecoder();
}

void SteeringThread::Finish() {
    EndDecoder();
    if (link_.PortOpen()) link_.ClosePort();
    view_.Ended(link_.StatusTextWithReason(),
                EndStatusWithLog(log_, link_.Messages(),
                                 link_.CommEstablished == 1 ? "Диагностика закончена"
                                                            : "Соединение установить не удалось"));
}

void SteeringThread::EndDecoder() {
    if (!decoder_) return;
    decoder_->End();
    decoder_.reset();
}

bool SteeringThread::Exchange(std::initializer_list<std::uint8_t> data, bool sample) {
    link_.StartStopwatch();
    if (!link_.Request(address_, std::span(data.begin(), data.size()))) {
        // The port is gone: nothing further can be sent.
        Tally.Unsent();
        Tally.MarkLost();
        Terminate();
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
    const CyclePace pace = PaceCycle(ms, link_.Settings().Get(SettingId::RequestInterval));
    if (pace.SleepMs > 0) Pause(pace.SleepMs);
    if (sample) {
        view_.SetStatus(3, pace.Status);
        requests_.SampleInterval = static_cast<double>(std::max<std::int64_t>(
                                       ms, link_.Settings().Get(SettingId::RequestInterval))) *
                                   0.001;
    }
    return true;
}

bool SteeringThread::CheckLink() {
    if (link_.ResponseOk()) return true;
    log_.Write("\nОБРЫВ СВЯЗИ\n\n");
    link_.CommEstablished = 0;
    for (int i = 0; i < LinkCheckAttempts && link_.CommEstablished != 1 && link_.PortOpen(); ++i)
        Exchange({0x3E, 0x01}, true);
    if (link_.CommEstablished != 1) {
        view_.SetStatus(1, "Обрыв связи");
        Tally.MarkLost();
        Terminate();
        return false;
    }
    view_.SetStatus(1, "Связь с ЭБУ восстановлена");
    return true;
}

void SteeringThread::FaultsPage(std::initializer_list<std::uint8_t> read) {
    Exchange(read);
    switch (requests_.SteeringFaultCommand.load()) {
    case SteeringCommandClear:
        view_.ShowFaults(EmptyFaultGrid());
        Exchange({0x14, 0xFF, 0x00});
        requests_.SteeringFaultCommand = SteeringCommandNone;
        break;
    case SteeringCommandReset:
        Exchange({0x11, 0x01});
        requests_.SteeringFaultCommand = SteeringCommandNone;
        break;
    default:
        break;
    }
}

} // namespace velmotra
