/*
 * Checks LineQueue's timed bytes. Push schedules a burst from a start time at a fixed spacing, and
 * only bytes whose time has come count as arrived. Read waits for later ones and ends after a
 * quiet gap.
 */
#include "sim/LineQueue.h"

#include <gtest/gtest.h>

namespace velmotra {
namespace {

using Clock = LineQueue::Clock;
using namespace std::chrono_literals;

TEST(LineQueue, OnlyArrivedBytesAreQueuedAndPurged) {
    LineQueue line;
    const std::uint8_t bytes[] = {1, 2, 3, 4, 5};
    const auto now = Clock::now();
    // Starting 10 ms in the past at 1 ms spacing, all three bytes have already arrived; the last
    // two start 60 ms ahead.
    line.Push(std::span(bytes).first(3), now - 10ms, 1ms);
    line.Push(std::span(bytes).subspan(3), now + 60ms, 1ms);
    EXPECT_EQ(line.Available(), 3);
    // Clear removes only the three arrived bytes, so bytes 4 and 5 are still read afterwards.
    line.Clear();
    EXPECT_EQ(line.Available(), 0);
    std::uint8_t read[5] = {};
    const auto result = line.Read(read, 5, 500, 20);
    EXPECT_TRUE(result.Completed) << "ends 20 ms after the last byte";
    ASSERT_EQ(result.Count, 2u);
    EXPECT_EQ(read[0], 4);
    // Read waited for the future burst instead of returning what was there.
    EXPECT_GE(Clock::now() - now, 60ms);
}

TEST(LineQueue, LaterBurstsNeverOvertakeEarlierOnes) {
    LineQueue line;
    const std::uint8_t first[] = {1, 2};
    const std::uint8_t second[] = {3};
    const auto now = Clock::now();
    line.Push(first, now + 30ms, 1ms);
    // This burst is timed before the first one, yet its byte still comes out third.
    line.Push(second, now, 1ms);
    std::uint8_t read[3] = {};
    ASSERT_EQ(line.Read(read, 3, 500, 20).Count, 3u);
    EXPECT_EQ(read[2], 3);
}

TEST(LineQueue, ReadAndWaitTimeOut) {
    LineQueue line;
    std::uint8_t byte = 0;
    const auto read = line.Read(&byte, 1, 30, 20);
    EXPECT_FALSE(read.Completed);
    EXPECT_EQ(read.Count, 0u);
    // With nothing pushed, both the read and the wait give up.
    EXPECT_EQ(line.WaitReadable(10), WaitResult::TimedOut);
}

} // namespace
} // namespace velmotra
