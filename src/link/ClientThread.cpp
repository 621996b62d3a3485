/*
 * Runs a client's Execute on a thread of its own and then Finish, with a terminate flag that also
 * wakes Pause.
 */
#include "ClientThread.h"

namespace velmotra {

ClientThread::~ClientThread() {
    StopAndJoin();
}

void ClientThread::Start() {
    // Any earlier run is joined first, so a restart never assigns over a joinable thread.
    Join();
    terminate_ = false;
    running_ = true;
    thread_ = std::thread([this] {
        Execute();
        Finish();
        running_ = false;
    });
}

void ClientThread::Terminate() {
    {
        std::lock_guard lock(mutex_);
        terminate_ = true;
    }
    wake_.notify_all();
}

void ClientThread::Join() {
    if (thread_.joinable()) thread_.join();
}

void ClientThread::StopAndJoin() {
    Terminate();
    Join();
}

bool ClientThread::Pause(int ms) {
    std::unique_lock lock(mutex_);
    // Returns true when the whole wait passed, and false as soon as Terminate is called.
    return !wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return terminate_.load(); });
}

} // namespace velmotra
