#include "ImmoThread.h"

#include "link/PortList.h"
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
        return false;
    }
    const bool answered = link_.AwaitAnswer();
    if (answered && shown == Shown::Received) view_.SetStatus(1, "Данные получены");
    if (answered || decode == Decode::Always)
        for (const Decoder decoder : decoders)
            (decoder_.*decoder)();
    link_.EndExchange();
    return answered;
}

void ImmoThread::Execute() {
    // Commands given while no diagnosis ran are dropped.
    requests_.ImmoCommand = 0;
    requests_.ImmoOffCommand = 0;
    link_.CommEstablished = 0;
    if (link_.OpenPort() != StatusPortOpened) return;

    std::error_code ignored;
    std::filesystem::create_directories(programDir_ / "LOG", ignored);
    const bool logged = log_.Create(programDir_ / "LOG" / std::string(profile_.LogFile));
    view_.SetStatus(1, logged ? "Файл открыт успешно" : "Ошибка открытия файла");
    view_.Started(link_.StatusText() + PortCaptionOf(link_.PortName()));

    if (Pause(StartPauseMs)) {
        link_.StartCommunication(ImmoAddress);
        if (link_.EchoOk() && link_.CommEstablished == 1 && Identify()) {
            // The stop is looked at only here: a cycle once begun is carried out whole.
            while (!Terminated() && !portGone_ && (MaxPasses < 0 || Passes < MaxPasses)) {
                Cycle();
                ++Passes;
            }
        }
    }
    log_.Close();
}

void ImmoThread::Finish() {
    if (link_.PortOpen()) link_.ClosePort();
    view_.Ended(link_.StatusTextWithReason(),
                link_.CommEstablished == 1 ? "Диагностика закончена" : "Соединение установить не удалось");
}

} // namespace velmotra
