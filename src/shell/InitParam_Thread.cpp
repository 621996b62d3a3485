/*
 * Searches for the wake-up pulse width the engine unit at 0x10 accepts. Execute opens the port and
 * sends StartCommunication at each width from WidestPulse down to NarrowestPulse, stopping at the
 * first one answered with SID 0xC1, then closes the session with StopCommunication. Finish closes
 * the port if it is still open and hands Found and Width to the tuning view.
 */
#include "InitParam_Thread.h"

#include "TuningView.h"

#include "link/Notifier.h"
#include "link/TCOMPortFunc.h"

#include <algorithm>

namespace velmotra {

namespace {
constexpr std::uint8_t EngineAddress = 0x10;
constexpr std::uint8_t SidStartCommunicationAnswer = 0xC1;

std::string WithReason(const std::string& reason) {
    // An empty reason adds nothing, so the message ends after its list of likely causes.
    return reason.empty() ? std::string() : "\n \n Причина: " + reason;
}
} // namespace

InitParam_Thread::InitParam_Thread(TCOMPortFunc& link, TuningView& view)
    : link_(link), view_(view),
      accept_(link, errors_, untraced_, {TextOfEveryAnswer, {EngineAddress}}, [](const std::string&) {}),
      session_(link, &accept_) {}

InitParam_Thread::~InitParam_Thread() {
    StopAndJoin();
}

bool InitParam_Thread::Send(std::uint8_t sid, int pulseWidth, bool& started) {
    // Cleared first so that a failed exchange, which may never call the handler, reports not
    // started.
    started = false;
    return session_.Exchange(
        EngineAddress, {sid},
        [&](const Reply& reply) {
            started = reply.Taken && reply.Taken.Answer.Sid == SidStartCommunicationAnswer;
        },
        Take::Accepted, pulseWidth);
}

void InitParam_Thread::Execute() {
    // Cleared so that a rerun never reports an earlier run's success.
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
    // 40 down to 10 is 31 tries, equal to Steps, so the progress bar fills when no width answers.
    // A terminate request ends the loop early.
    for (int width = WidestPulse; width >= NarrowestPulse && !Terminated(); --width) {
        bool started = false;
        // A failed send or a bad echo ends the search without trying narrower widths; Found stays
        // false and the warning below follows.
        if (!Send(SidStartCommunication, width, started) || !link_.EchoOk()) break;
        if (started) {
            Found = true;
            Width = width;
            Pause(100);
            Send(SidStopCommunication, 0, started);
            break;
        }
        Pause(100);
        view_.StepTuning();
    }
    // The warning is also shown when the loop ended on a terminate request.
    if (!Found)
        link_.Messages().Show(
            MessageKind::Warning, "ВНИМАНИЕ!",
            " Программе не удалось соединиться с ЭБУ, \n или процесс настройки был прерван \n "
            "Параметры инициализации оставлены по умолчанию ");
}

void InitParam_Thread::Finish() {
    // The port may never have opened, when Execute returned at the open failure.
    if (link_.PortOpen()) link_.ClosePort();
    view_.EndTuning(Found, Width);
}

} // namespace velmotra
