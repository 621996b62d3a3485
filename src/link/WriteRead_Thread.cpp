#include "WriteRead_Thread.h"

#include "Notifier.h"
#include "TCOMPortFunc.h"

#include <algorithm>
#include <array>

namespace velmotra {

namespace {

constexpr int LineTimeoutMs = 1000;
constexpr int EchoPauseMs = 10;
constexpr int PollIntervalMs = 21;
constexpr int PollBudget = 10;
constexpr int PendingPasses = 3;
// The longest a unit may take to answer after saying "response pending" (ISO 14230 P2* max).
constexpr int PendingAnswerMs = 5000;

struct Box {
    const char* Title;
    const char* Text;
};

constexpr Box WriteFailedBox{"ОШИБКА (011)",
                             " Ошибка записи в порт \n \n Возможные причины: \n - выбраный порт "
                             "отсутствует  \n - выбраный порт занят другим устройством"};
constexpr Box WriteTimeoutBox{"ОШИБКА (012)",
                              " Порт не отвечает \n \n Возможные причины: \n - выбранный порт "
                              "отсутсвует  \n - выбраный порт занят другим устройством"};
constexpr Box NoAdapterBox{"ОШИБКА (021)",
                           " Нет ответа адаптера\n \n Возможные причины: \n - неисправность адаптера  \n - "
                           "отсутствует адаптер \n - адаптер не подключен к диагностической линии   "};

} // namespace

WriteRead_Thread::WriteRead_Thread(TCOMPortFunc& link, std::shared_ptr<SerialPort> port)
    : link_(link), port_(std::move(port)) {
    Start();
}

WriteRead_Thread::~WriteRead_Thread() {
    Terminate();
    link_.Events.RequestReady.Set();
    Join();
}

void WriteRead_Thread::Execute() {
    while (!Terminated()) {
        link_.Events.RequestReady.Wait();
        if (Terminated()) break;
        Exchange();
    }
    port_.reset();
}

void WriteRead_Thread::WriteFrame() {
    WriteOk = 0;
    const auto length = static_cast<std::size_t>(std::clamp(link_.FrameLength, 0, int(LinkBufferSize)));
    const Box* box = nullptr;
    switch (port_->Write(link_.FrameBuffer.data(), length, LineTimeoutMs)) {
    case WriteResult::Done:
        WriteOk = 1;
        break;
    case WriteResult::Failed:
        box = &WriteFailedBox;
        // The device is gone (an adapter pulled out): the user hears of it with this exchange only.
        if (!Terminated()) link_.MarkLinkLost();
        break;
    case WriteResult::TimedOut:
        box = &WriteTimeoutBox;
        break;
    }
    if (box) link_.Messages().Show(MessageKind::Error, box->Title, box->Text);
}

void WriteRead_Thread::EndExchange() {
    link_.Events.ResponseReady.Set();
    link_.Events.ExchangeDone.Set();
}

void WriteRead_Thread::Exchange() {
    auto& answer = link_.ResponseBuffer;
    WriteFrame();

    ResponseOk = 0;
    EchoOk = 0;
    answer.fill(0);

    const WaitResult echo = port_->WaitReadable(LineTimeoutMs);
    if (echo != WaitResult::Readable) {
        // A port closed by ClosePort ends the exchange quietly; a device that failed under the worker is
        // an adapter that no longer answers, as is one that stays silent.
        if (!Terminated()) {
            if (echo == WaitResult::Failed) link_.MarkLinkLost();
            link_.Messages().Show(MessageKind::Error, NoAdapterBox.Title, NoAdapterBox.Text);
        }
        EndExchange();
        return;
    }
    // The wake-up leaves one byte on the line ahead of a StartCommunication echo.
    const auto frameLength = static_cast<std::size_t>(std::clamp(link_.FrameLength, 0, int(LinkBufferSize)));
    const std::size_t expected = frameLength + (link_.FrameBuffer[3] == SidStartCommunication ? 1 : 0);
    const ReadResult read = port_->Read(answer.data(), std::min(expected, answer.size()), LineTimeoutMs);
    EchoOk = read.Completed ? 1 : 0;
    answer.fill(0);

    if (!Pause(EchoPauseMs) || port_->WaitReadable(LineTimeoutMs) != WaitResult::Readable) {
        EndExchange();
        return;
    }
    int budget = PollBudget;
    const int count = Settle(budget);
    if (count <= 0) {
        EndExchange();
        return;
    }
    if (ReadAnswer(count)) RemovePending();

    link_.Events.ResponseReady.Set();
    Pause(link_.Settings().Get(SettingId::P3Interval));
    link_.Events.ExchangeDone.Set();
}

int WriteRead_Thread::Settle(int& budget) {
    int previous = 0;
    while (budget > 0) {
        const int count = port_->QueuedCount();
        --budget;
        if (count > 0 && count <= previous) return count;
        previous = std::max(count, 0);
        if (budget > 0 && !Pause(PollIntervalMs)) return 0;
    }
    return 0;
}

bool WriteRead_Thread::ReadAnswer(int count) {
    auto& answer = link_.ResponseBuffer;
    answer.fill(0);
    // An answer longer than the buffer keeps what fits; the rest is taken off the line so that it cannot
    // be mistaken for the next answer.
    const std::size_t wanted = static_cast<std::size_t>(count);
    const std::size_t kept = std::min(wanted, answer.size());
    const ReadResult read = port_->Read(answer.data(), kept, LineTimeoutMs);
    if (wanted > kept) Drain(wanted - kept);
    ResponseOk = read.Completed ? 1 : 0;
    return read.Completed;
}

void WriteRead_Thread::Drain(std::size_t count) {
    std::array<std::uint8_t, 256> scratch{};
    while (count > 0) {
        const ReadResult read = port_->Read(scratch.data(), std::min(count, scratch.size()), LineTimeoutMs);
        if (!read.Completed || read.Count == 0) return;
        count -= std::min(count, read.Count);
    }
}

void WriteRead_Thread::RemovePending() {
    auto& answer = link_.ResponseBuffer;
    int budget = PollBudget;
    for (int pass = 0; pass < PendingPasses; ++pass) {
        if (RemovePendingFrames(answer) == 0 || answer[3] != 0 || budget == 0) return;
        // A unit that has said it is busy may take far longer than the poll budget before its answer
        // begins; once it begins, the answer is collected as any other.
        if (port_->QueuedCount() <= 0 && port_->WaitReadable(PendingAnswerMs) != WaitResult::Readable) return;
        const int count = Settle(budget);
        if (count > 0 && ReadAnswer(count)) budget = PollBudget;
    }
}

} // namespace velmotra
