/*
 * Implements auto- and manual-reset events whose flags are guarded by their group's shared mutex
 * and woken through its single condition variable.
 */
#include "Event.h"

#include <cassert>

namespace velmotra {

Event::Event(EventGroup& group, EventReset reset, bool signalled)
    : group_(group), reset_(reset), signalled_(signalled) {}

void Event::Set() {
    {
        std::lock_guard lock(group_.Mutex);
        signalled_ = true;
    }
    // notify_all because every event of the group shares one condition variable; waiters on other
    // events recheck their own predicates and sleep again.
    group_.Changed.notify_all();
}

void Event::Reset() {
    std::lock_guard lock(group_.Mutex);
    signalled_ = false;
}

bool Event::TakeLocked() {
    if (!signalled_) return false;
    if (reset_ == EventReset::Auto) signalled_ = false;
    return true;
}

void Event::Wait() {
    std::unique_lock lock(group_.Mutex);
    group_.Changed.wait(lock, [this] { return signalled_; });
    TakeLocked();
}

bool Event::WaitFor(std::chrono::milliseconds timeout) {
    std::unique_lock lock(group_.Mutex);
    // wait_for with a predicate returns false only when the time-out passed with the event still
    // unsignalled.
    if (!group_.Changed.wait_for(lock, timeout, [this] { return signalled_; })) return false;
    return TakeLocked();
}

bool Event::IsSet() const {
    std::lock_guard lock(group_.Mutex);
    return signalled_;
}

void WaitAll(Event& a, Event& b) {
    assert(&a.group_ == &b.group_);
    std::unique_lock lock(a.group_.Mutex);
    // Both flags are checked under one lock, so neither auto-reset event is consumed unless the
    // other is signalled as well.
    a.group_.Changed.wait(lock, [&] { return a.signalled_ && b.signalled_; });
    a.TakeLocked();
    b.TakeLocked();
}

} // namespace velmotra
