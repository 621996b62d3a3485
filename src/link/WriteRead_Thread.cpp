#include "WriteRead_Thread.h"

#include "Notifier.h"
#include "TCOMPortFunc.h"
#include "WorkerStart.h"

#include <algorithm>

namespace velmotra {

namespace {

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

WriteRead_Thread::WriteRead_Thread(TCOMPortFunc& link, std::shared_ptr<LinkTransport> transport,
                                   std::shared_ptr<ExchangeFlags> flags)
    : flags_(std::move(flags)), link_(link), transport_(std::move(transport)) {
    Start();
}

std::unique_ptr<LinkThread> StartWorker(TCOMPortFunc& link, std::shared_ptr<LinkTransport> transport,
                                        std::shared_ptr<ExchangeFlags> flags) {
    return std::make_unique<WriteRead_Thread>(link, std::move(transport), std::move(flags));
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
        link_.ResponseLength = LinkBufferSize;
        transport_->Exchange(*this);
    }
    transport_.reset();
}

void WriteRead_Thread::WriteDone(WriteResult result) {
    WriteOk = result == WriteResult::Done ? 1 : 0;
    const Box* box = nullptr;
    switch (result) {
    case WriteResult::Done:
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
    // A write cut off by a stop that closed the port is no fault of the port's.
    if (box && !Terminated()) link_.Messages().Show(MessageKind::Error, box->Title, box->Text);
}

void WriteRead_Thread::AdapterSilent(WaitResult result) {
    // A port closed by ClosePort ends the exchange quietly; a device that failed under the worker is an
    // adapter that no longer answers, as is one that stays silent.
    if (Terminated()) return;
    if (result == WaitResult::Failed) link_.MarkLinkLost();
    link_.Messages().Show(MessageKind::Error, NoAdapterBox.Title, NoAdapterBox.Text);
}

void WriteRead_Thread::EndUnanswered() {
    link_.ResponseLength = 0;
    link_.Events.ResponseReady.Set();
    link_.Events.ExchangeDone.Set();
}

void WriteRead_Thread::EndAnswered(std::size_t received) {
    link_.ResponseLength = std::min(received, link_.ResponseBuffer.size());
    // Nothing left once response-pending frames went is the unit's own "later", not a cut frame.
    if (received > 0 && !FrameComplete(std::span(link_.ResponseBuffer).first(link_.ResponseLength)))
        ResponseOk = 0;
    EndAnswered();
}

void WriteRead_Thread::EndAnswered() {
    link_.Events.ResponseReady.Set();
    Pause(link_.Settings().Get(SettingId::P3Interval));
    link_.Events.ExchangeDone.Set();
}

} // namespace velmotra
