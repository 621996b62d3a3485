/*
 * Exercises Event through the events of a Handshake. Auto-reset events are consumed by the wait
 * that sees them, while manual-reset ones stay set until Reset. WaitAll blocks until two events
 * are set together and then consumes both.
 */
#include "link/Event.h"

#include <gtest/gtest.h>

#include <thread>

namespace velmotra {
namespace {

using namespace std::chrono_literals;

TEST(Event, AutoResetIsConsumedManualResetStays) {
    Handshake events;
    // A fresh Handshake starts with these events signalled.
    EXPECT_TRUE(events.ResponseReady.WaitFor(0ms)) << "created signalled";
    EXPECT_FALSE(events.ResponseReady.WaitFor(0ms)) << "an auto-reset event is consumed by its wait";
    EXPECT_TRUE(events.StartCommDone.WaitFor(0ms));
    EXPECT_TRUE(events.StartCommDone.WaitFor(0ms)) << "a manual-reset event stays set";
    events.StartCommDone.Reset();
    EXPECT_FALSE(events.StartCommDone.WaitFor(1ms));
}

TEST(Event, WaitAllTakesBothOrNeither) {
    Handshake events;
    events.ExchangeDone.Reset();
    std::atomic<bool> done{false};
    std::thread waiter([&] {
        // Blocks until the main thread sets ExchangeDone, which was reset above.
        WaitAll(events.ExchangeDone, events.ResponseProcessed);
        done = true;
    });
    // While one event is missing the other must stay signalled for anyone else.
    EXPECT_TRUE(events.ResponseProcessed.IsSet());
    events.ExchangeDone.Set();
    waiter.join();
    EXPECT_TRUE(done);
    EXPECT_FALSE(events.ExchangeDone.IsSet());
    EXPECT_FALSE(events.ResponseProcessed.IsSet());
}

TEST(Event, WakesAWaiterInAnotherThread) {
    Handshake events;
    events.RequestReady.Reset();
    std::thread setter([&] { events.RequestReady.Set(); });
    events.RequestReady.Wait();
    setter.join();
    // The wait consumed the signal, which shows that RequestReady resets itself.
    EXPECT_FALSE(events.RequestReady.IsSet());
}

} // namespace
} // namespace velmotra
