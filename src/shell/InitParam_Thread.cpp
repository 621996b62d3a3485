#include "InitParam_Thread.h"

#include "TuningView.h"

#include "link/Notifier.h"
#include "link/TCOMPortFunc.h"

#include <algorithm>

namespace velmotra {

namespace {
constexpr std::uint8_t EngineAddress = 0x10;

std::string WithReason(const std::string& reason) {
    return reason.empty() ? std::string() : "\n \n Причина: " + reason;
}
} // namespace

InitParam_Thread::InitParam_Thread(TCOMPortFunc& link, TuningView& view) : link_(link), view_(view) {}

InitParam_Thread::~InitParam_Thread() {
    StopAndJoin();
}

bool InitParam_Thread::Send(std::uint8_t sid, int pulseWidth) {
    if (!link_.Request(EngineAddress, {sid}, pulseWidth)) return false;
    link_.AwaitAnswer();
    link_.EndExchange();
    return true;
}

void InitParam_Thread::Execute() {
    Found = false;
    view_.BeginTuning(Steps);
    if (link_.OpenPort() != PortStatus::Opened) {
        link_.Messages().Show(
            MessageKind::Error, "ОШИБКА",
            " Не удалось открыть выбраный порт \n \n Возможные причины: \n - порт отсутствует на "
            "компьютере  \n - порт занят другим устройством" +
                WithReason(link_.OpenFailureReason()));
        return;
    }
    Pause(200);
    for (int width = WidestPulse; width >= NarrowestPulse && !Terminated(); --width) {
        if (!Send(SidStartCommunication, width) || !link_.EchoOk()) break;
        if (link_.ResponseOk() && link_.ResponseBuffer[3] == 0xC1) {
            Found = true;
            Width = width;
            Pause(100);
            Send(SidStopCommunication, 0);
            break;
        }
        Pause(100);
        view_.StepTuning();
    }
    if (!Found)
        link_.Messages().Show(
            MessageKind::Warning, "ВНИМАНИЕ!",
            " Программе не удалось соединиться с ЭБУ, \n или процесс настройки был прерван \n "
            "Параметры инициализации оставлены по умолчанию ");
}

void InitParam_Thread::Finish() {
    if (link_.PortOpen()) link_.ClosePort();
    view_.EndTuning(Found, Width);
}

} // namespace velmotra
