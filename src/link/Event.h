#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace velmotra {

// Events of one link share a mutex and a condition variable, so that waiting on two of them at once is
// atomic: both are taken together or neither.
class EventGroup {
public:
    std::mutex Mutex;
    std::condition_variable Changed;
};

enum class EventReset { Auto, Manual };

class Event {
public:
    Event(EventGroup& group, EventReset reset, bool signalled);
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set();
    void Reset();
    void Wait();
    // False when the time-out passed first.
    bool WaitFor(std::chrono::milliseconds timeout);
    // Whether the event is signalled now, without consuming it.
    bool IsSet() const;

private:
    friend void WaitAll(Event& a, Event& b);
    bool TakeLocked();

    EventGroup& group_;
    const EventReset reset_;
    bool signalled_;
};

// Waits until both events are signalled and consumes them together. Both must belong to one group.
void WaitAll(Event& a, Event& b);

// The six handshake events of a link, with the reset kinds and initial states of the handshake.
struct Handshake {
    EventGroup Group;
    Event ResponseReady{Group, EventReset::Auto, true};
    Event RequestReady{Group, EventReset::Auto, true};
    Event StartCommDone{Group, EventReset::Manual, true};
    Event PulseTimer{Group, EventReset::Auto, true};
    Event ExchangeDone{Group, EventReset::Auto, true};
    Event ResponseProcessed{Group, EventReset::Auto, true};
};

} // namespace velmotra
