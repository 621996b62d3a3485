#include "ThreadWait.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace velmotra {

namespace {

// Threads asked to end and not yet waited for; touched in the user-interface thread only.
std::vector<LinkThread*>& Ending() {
    static std::vector<LinkThread*> threads;
    return threads;
}

void Forget(LinkThread* thread) {
    auto& ending = Ending();
    ending.erase(std::remove(ending.begin(), ending.end(), thread), ending.end());
}

} // namespace

void StopAndWait(LinkThread* thread) {
    if (!thread) return;
    thread->Terminate();
    while (thread->Running()) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    thread->Join();
    Forget(thread);
}

void LetEnd(LinkThread* thread) {
    if (!thread) return;
    thread->Terminate();
    if (thread->Running() && std::find(Ending().begin(), Ending().end(), thread) == Ending().end())
        Ending().push_back(thread);
}

void WaitForEndingThreads() {
    // A wait serves events, and one of them may start another wait: each takes the first still there.
    while (!Ending().empty())
        StopAndWait(Ending().front());
}

} // namespace velmotra
