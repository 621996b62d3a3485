#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace velmotra {

// A thread that works on the link: a client thread (detection, tuning, a unit's polling or decoding, the
// service tools) or the exchange worker. It runs Execute() and then the completion step Finish(); a
// terminate request is honoured at the thread's own checks and cuts its pauses short. The owner joins it
// before starting the next one and on exit, so no thread is ever left behind.
class LinkThread {
public:
    LinkThread() = default;
    virtual ~LinkThread();
    LinkThread(const LinkThread&) = delete;
    LinkThread& operator=(const LinkThread&) = delete;

    void Start();
    void Terminate();
    bool Terminated() const { return terminate_.load(); }
    // Whether the link thread this is called from has been asked to end; false outside one. The link's own
    // long waits look at it, so that a stop is not held up by a silent unit whichever client waits on it.
    static bool CurrentTerminated();
    bool Running() const { return running_.load(); }
    void Join();

protected:
    virtual void Execute() = 0;
    virtual void Finish() {}
    // Sleeps ms milliseconds; false when a terminate request came first.
    bool Pause(int ms);
    // Subclasses whose destructor tears down what Execute() uses call this first.
    void StopAndJoin();

private:
    std::atomic<bool> terminate_{false};
    std::atomic<bool> running_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
};

} // namespace velmotra
