/*
 * Runs Execute and then Finish on a std::thread. A terminate flag, set under the mutex, cuts Pause
 * short.
 */
#include "LinkThread.h"

namespace velmotra {

namespace {
thread_local const LinkThread* CurrentThread = nullptr;
} // namespace

LinkThread::~LinkThread() {
    StopAndJoin();
}

void LinkThread::Start() {
    // The previous thread is joined before the flags reset, so it cannot clear running_ after the
    // new start.
    Join();
    terminate_ = false;
    running_ = true;
    thread_ = std::thread([this] {
        CurrentThread = this;
        Execute();
        Finish();
        running_ = false;
    });
}

void LinkThread::Terminate() {
    {
        // Setting the flag under the mutex keeps a Pause between its check and its wait from
        // missing the notify.
        std::lock_guard lock(mutex_);
        terminate_ = true;
    }
    wake_.notify_all();
}

bool LinkThread::CurrentTerminated() {
    return CurrentThread && CurrentThread->Terminated();
}

void LinkThread::Join() {
    if (thread_.joinable()) thread_.join();
}

void LinkThread::StopAndJoin() {
    Terminate();
    Join();
}

bool LinkThread::Pause(int ms) {
    std::unique_lock lock(mutex_);
    // wait_for returns the predicate, which is true on terminate.
    return !wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return terminate_.load(); });
}

} // namespace velmotra
