#include "ThreadWait.h"

#include <QEventLoop>
#include <QTimer>

namespace velmotra {

void StopAndWait(LinkThread* thread) {
    if (!thread) return;
    thread->Terminate();
    while (thread->Running()) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    thread->Join();
}

} // namespace velmotra
