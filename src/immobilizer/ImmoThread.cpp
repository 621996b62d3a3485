#include "ImmoThread.h"

#include "link/PortList.h"
#include "link/RunLog.h"
#include "link/TCOMPortFunc.h"

namespace velmotra {

namespace {
// The pause between the start view and the wake-up of the unit.
constexpr int StartPauseMs = 200;
} // namespace

ImmoThread::ImmoThread(TCOMPortFunc& link, ImmoView& view, ImmoRequests& requests, TErrorECU& errors,
                       std::filesystem::path programDir, const ImmoProfile& profile)
    : link_(link), view_(view), requests_(requests), profile_(profile), programDir_(std::move(programDir)),
      decoder_(link, view, errors, log_, profile) {}

ImmoThread::~ImmoThread() {
    StopAndJoin();
}

bool ImmoThread::Step(std::uint8_t target, std::initializer_list<std::uint8_t> data,
                      std::initializer_list<Decoder> decoders, Shown shown, Decode decode) {
    if (portGone_ || !link_.Request(target, std::span(data.begin(), data.size()))) {
        portGone_ = true;
        Tally.Unsent();
        Tally.MarkLost();
        return false;
    }
    const bool answered = link_.AwaitAnswer();
    Tally.Exchanged(link_);
    if (answered && shown == Shown::Received) view_.SetStatus(1, "Данные получены");
    if (answered || decode == Decode::Always)
        for (const Decoder decoder : decoders)
            (decoder_.*decoder)();
    else
        decoder_.Trace();
    link_.EndExchange();
    return answered;
}

void ImmoThread::Execute() {
    // Commands given while no diagnosis ran are dropped.
    requests_.ImmoCommand = 0;
    requests_.ImmoOffCommand = 0;
    link_.CommEstablished = 0;
    if (link_.OpenPort() != StatusPortOpened) return;

    OpenRunLog(log_, programDir_, profile_.LogFile, view_);
    view_.Started(link_.StatusText() + PortCaptionOf(link_.PortName()));
    WarnLogLost(log_, view_, link_.Messages());

    if (Pause(StartPauseMs)) {
        link_.StartCommunication(ImmoAddress);
        if (link_.EchoOk() && link_.CommEstablished == 1 && Identify()) {
            // The stop is looked at only here: a cycle once begun is carried out whole.
            while (!Terminated() && !portGone_ && (MaxPasses < 0 || Passes < MaxPasses)) {
                Tally.BeginPass();
                Cycle();
                Tally.EndPass();
                ++Passes;
            }
            Tally.PortGone(link_);
        }
    }
    log_.Close();
}

void ImmoThread::Finish() {
    if (link_.PortOpen()) link_.ClosePort();
    view_.Ended(link_.StatusTextWithReason(),
                EndStatusWithLog(log_, link_.Messages(),
                                 link_.CommEstablished == 1 ? "Диагностика закончена"
                                                            : "Соединение установить не удалось"));
}

} // namespace velmotra
