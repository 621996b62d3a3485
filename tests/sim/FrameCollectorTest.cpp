/*
 * Checks how FrameCollector turns timed bytes into frames. Each test feeds bytes one at a time
 * with explicit timestamps, and expects an empty result until the byte that completes a frame. A
 * pause over 20 ms drops what came before it. A stray byte followed by such a pause does not spoil
 * the next frame. A frame with a bad checksum is still handed back, but marked.
 */
#include "SimFixture.h"

#include "sim/FrameCollector.h"

#include <gtest/gtest.h>

namespace velmotra::test {
namespace {

using Clock = FrameCollector::Clock;
using namespace std::chrono_literals;

// Gap applies only before byte index 2. Whole says whether the last byte fed should yield a frame.
struct GapCase {
    Clock::duration Gap; // between the request's second and third byte
    bool Whole;
};

// gtest uses this to show the parameter, so a case reads, for example, 20.1 ms rather than a raw
// tick count.
void PrintTo(const GapCase& c, std::ostream* os) {
    *os << std::chrono::duration<double, std::milli>(c.Gap).count() << " ms";
}

class FrameGapTest : public testing::TestWithParam<GapCase> {};

// A tester that writes a byte at a time may pause up to 20 ms between bytes; a longer pause loses the
// bytes before it, and the rest is no frame either.
TEST_P(FrameGapTest, APauseLongerThan20MsCutsTheFrame) {
    const Bytes frame = RequestFrame(0x10, {0x1A, 0x9A});
    FrameCollector collector;
    auto at = Clock::now();
    std::optional<FrameCollector::Frame> last;
    for (std::size_t i = 0; i < frame.size(); ++i) {
        // Bytes 0 and 1 come 1 ms apart, then byte 2 after Gap, then 1 ms steps again.
        at += i == 2 ? GetParam().Gap : 1ms;
        last = collector.Feed(frame[i], at);
        // No byte but the last may produce a frame; the index streamed on failure tells which byte
        // did.
        if (i + 1 < frame.size()) {
            ASSERT_FALSE(last) << i;
        }
    }
    ASSERT_EQ(last.has_value(), GetParam().Whole);
    if (last) {
        EXPECT_EQ(last->Bytes, frame);
        EXPECT_TRUE(last->ChecksumOk);
    }
}

// The cases bracket the limit: exactly 20 ms still gives a whole frame, 20 ms plus 100 µs does
// not.
INSTANTIATE_TEST_SUITE_P(Gaps, FrameGapTest,
                         testing::Values(GapCase{1ms, true}, GapCase{15ms, true}, GapCase{20ms, true},
                                         GapCase{20ms + 100us, false}, GapCase{40ms, false}));

TEST(FrameCollector, AFrameAfterAStrayByteAndAPauseIsWhole) {
    FrameCollector collector;
    auto at = Clock::now();
    EXPECT_FALSE(collector.Feed(0x55, at));
    // 21 ms is just past the limit, so the stray byte must be dropped rather than taken as the
    // frame's start.
    at += 21ms;
    const Bytes frame = RequestFrame(0x10, {0x81});
    std::optional<FrameCollector::Frame> last;
    for (std::uint8_t byte : frame)
        last = collector.Feed(byte, at += 1ms);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->Bytes, frame);
}

TEST(FrameCollector, AWrongChecksumIsMarked) {
    FrameCollector collector;
    Bytes frame = RequestFrame(0x10, {0x81});
    // The last byte is the checksum, so raising it by one makes the checksum wrong without
    // changing the frame's length.
    ++frame.back();
    auto at = Clock::now();
    std::optional<FrameCollector::Frame> last;
    for (std::uint8_t byte : frame)
        last = collector.Feed(byte, at += 1ms);
    ASSERT_TRUE(last);
    EXPECT_FALSE(last->ChecksumOk);
}

} // namespace
} // namespace velmotra::test
