/*
 * Checks the link's byte helpers against fixed byte strings. BuildFrame lays out a request as
 * format byte, target, source 0xF1, data and an 8-bit sum. AnswerDataLength, RemovePendingFrames,
 * FrameComplete and IsPositiveAnswer read answers lying in a receive buffer, and the hex helpers
 * turn bytes into text and back. Table cases run through TEST_P suites, whose PrintTo overloads
 * label each case in failure output.
 */
#include "link/Frame.h"
#include "link/Hex.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace velmotra {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct FrameCase {
    std::uint8_t Target;
    Bytes Data;
    Bytes Expected;
};

// Lets gtest name a failing case by its expected frame in spaced hex rather than by the struct's
// raw bytes.
void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << BytesToHexSpaced(c.Expected);
}

class FrameTest : public testing::TestWithParam<FrameCase> {};

TEST_P(FrameTest, BuildsHeaderDataAndChecksum) {
    const auto& c = GetParam();
    std::array<std::uint8_t, LinkBufferSize> frame;
    // The 0xEE fill means the check below can only pass on a zero that BuildFrame itself writes
    // after the checksum.
    frame.fill(0xEE);
    const int length = BuildFrame(frame, c.Target, c.Data);
    EXPECT_EQ(length, static_cast<int>(c.Data.size() + 4));
    EXPECT_EQ(Bytes(frame.begin(), frame.begin() + length), c.Expected);
    EXPECT_EQ(frame[static_cast<std::size_t>(length)], 0) << "a zero byte follows the checksum";
}

// Worked sum for the first case: 0x81 + 0x10 + 0xF1 + 0x81 = 515, and 515 mod 256 = 3, the last
// byte; the format byte is 0x80 plus the data count.
INSTANTIATE_TEST_SUITE_P(
    Frames, FrameTest,
    testing::Values(FrameCase{0x10, {0x81}, {0x81, 0x10, 0xF1, 0x81, 0x03}},
                    FrameCase{0x10, {0x21, 0x01}, {0x82, 0x10, 0xF1, 0x21, 0x01, 0xA5}},
                    FrameCase{
                        0x10, {0x18, 0x00, 0xFF, 0x00}, {0x84, 0x10, 0xF1, 0x18, 0x00, 0xFF, 0x00, 0x9C}},
                    FrameCase{0xC0, {0x1A, 0x80}, {0x82, 0xC0, 0xF1, 0x1A, 0x80, 0xCD}}));

// Only the span's first two bytes count: the 0x5A filler after them reaches neither the format
// byte nor the sum, so the frame equals the second table case plus its zero.
TEST(Frame, StaleRequestBytesAfterTheCountNeverChangeTheFrame) {
    std::array<std::uint8_t, RequestDataSize> request{};
    request.fill(0x5A);
    request[0] = 0x21;
    request[1] = 0x01;
    std::array<std::uint8_t, LinkBufferSize> frame{};
    BuildFrame(frame, 0x10, std::span(request).first(2));
    EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 7), (Bytes{0x82, 0x10, 0xF1, 0x21, 0x01, 0xA5, 0x00}));
}

// A 28-byte request gives format byte 0x80 + 28 = 0x9C and a 32-byte frame, whose checksum adds
// the header to 28 ones, truncated to 8 bits.
TEST(Frame, FullRequestOf28Bytes) {
    std::array<std::uint8_t, RequestDataSize> request{};
    request.fill(1);
    std::array<std::uint8_t, LinkBufferSize> frame{};
    EXPECT_EQ(BuildFrame(frame, 0x10, request), 32);
    EXPECT_EQ(frame[0], 0x80 + 28);
    EXPECT_EQ(frame[31], static_cast<std::uint8_t>(0x80 + 28 + 0x10 + 0xF1 + 28));
}

// The count is the format byte's low six bits (0xC2 gives 2); a zero count takes the fourth byte
// (0x45); a lone format byte gives 0.
TEST(Frame, AnswerDataLength) {
    EXPECT_EQ(AnswerDataLength(Bytes{0x83, 0xF1, 0x10, 0xC1}), 3u);
    EXPECT_EQ(AnswerDataLength(Bytes{0x80, 0xF1, 0x10, 0x45, 0x61}), 0x45u);
    EXPECT_EQ(AnswerDataLength(Bytes{0xC2, 0xF1, 0x10, 0x61}), 2u);
    EXPECT_EQ(AnswerDataLength(Bytes{0x83}), 0u);
}

// Two 7-byte frames carrying 7F 21 78 precede the answer; removing them shifts everything left by
// 14, so the last byte's marker lands at LinkBufferSize - 15 and the vacated tail is zeroed.
TEST(Frame, RemovesPendingFramesFromTheFront) {
    std::array<std::uint8_t, LinkBufferSize> buffer{};
    const Bytes pending{0x83, 0xF1, 0x10, 0x7F, 0x21, 0x78, 0x1C};
    const Bytes answer{0x83, 0xF1, 0x10, 0x61, 0x01, 0x55, 0xE3};
    std::copy(pending.begin(), pending.end(), buffer.begin());
    std::copy(pending.begin(), pending.end(), buffer.begin() + 7);
    std::copy(answer.begin(), answer.end(), buffer.begin() + 14);
    buffer.back() = 0x99;

    EXPECT_EQ(RemovePendingFrames(buffer), 2);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 7), answer);
    EXPECT_EQ(buffer[LinkBufferSize - 15], 0x99);
    EXPECT_EQ(buffer.back(), 0) << "the freed tail is cleared";
    EXPECT_EQ(RemovePendingFrames(buffer), 0);
}

struct WholeCase {
    const char* Name;
    Bytes Received;
    bool Complete;
    bool Positive;
};

void PrintTo(const WholeCase& c, std::ostream* os) {
    *os << c.Name;
}

class WholeFrameTest : public testing::TestWithParam<WholeCase> {};

TEST_P(WholeFrameTest, TellsAWholeFrameAndAPositiveAnswer) {
    const auto& c = GetParam();
    EXPECT_EQ(FrameComplete(c.Received), c.Complete);
    EXPECT_EQ(IsPositiveAnswer(c.Received), c.Positive);
}

// ChecksumMissing is positive before it is whole; a pending frame ahead of the answer is passed
// over; ToAnotherTester, sent to F2 instead of F1, and NoData are whole yet not positive.
INSTANTIATE_TEST_SUITE_P(
    Frames, WholeFrameTest,
    testing::Values(WholeCase{"Nothing", {}, false, false},
                    WholeCase{"Positive", {0x83, 0xF1, 0x10, 0x61, 0x01, 0x55, 0xE3}, true, true},
                    WholeCase{"ChecksumMissing", {0x83, 0xF1, 0x10, 0x61, 0x01, 0x55}, false, true},
                    WholeCase{"Refusal", {0x83, 0xF1, 0x10, 0x7F, 0x21, 0x11, 0x1D}, true, false},
                    WholeCase{"PendingThenPositive",
                              {0x83, 0xF1, 0x10, 0x7F, 0x21, 0x78, 0x1C, 0x82, 0xF1, 0x10, 0x7E, 0x00, 0x01},
                              true,
                              true},
                    WholeCase{"OnlyPending", {0x83, 0xF1, 0x10, 0x7F, 0x21, 0x78, 0x1C}, true, false},
                    WholeCase{"LengthByteNotYetThere", {0x80, 0xF1, 0x10}, false, false},
                    WholeCase{"LengthByteForm", {0x80, 0xF1, 0x10, 0x01, 0x7E, 0xF0}, true, true},
                    WholeCase{"ToAnotherTester", {0x81, 0xF2, 0x10, 0x7E, 0x01}, true, false},
                    WholeCase{"NoData", {0x80, 0xF1, 0x10, 0x00, 0x81}, true, false}),
    [](const auto& info) { return std::string(info.param.Name); });

struct HexCase {
    Bytes Data;
    std::string Spaced;
    std::string Compact;
};

void PrintTo(const HexCase& c, std::ostream* os) {
    *os << BytesToHexSpaced(c.Data);
}

class HexTest : public testing::TestWithParam<HexCase> {};

// Both text forms must parse back to the same bytes: the spaced form is lowercase with a space
// after every byte, the compact one uppercase with none.
TEST_P(HexTest, WritesBothForms) {
    const auto& c = GetParam();
    EXPECT_EQ(BytesToHexSpaced(c.Data), c.Spaced);
    EXPECT_EQ(BytesToHexCompact(c.Data), c.Compact);
    EXPECT_EQ(HexToBytes(c.Spaced), c.Data);
    EXPECT_EQ(HexToBytes(c.Compact), c.Data);
}

INSTANTIATE_TEST_SUITE_P(Hex, HexTest,
                         testing::Values(HexCase{{0x81, 0x10, 0xF1}, "81 10 f1 ", "8110F1"},
                                         HexCase{{0x00, 0xAB, 0x0F}, "00 ab 0f ", "00AB0F"},
                                         HexCase{{}, "", ""}));

// Only two adjacent hex digits make a byte: in '8G1' the G splits the pair so nothing comes out, a
// trailing lone digit is dropped, and other characters are skipped.
TEST(Hex, TextToBytesSkipsSeparatorsAndLoneDigits) {
    EXPECT_EQ(HexToBytes("81 10 F1 0"), (Bytes{0x81, 0x10, 0xF1}));
    EXPECT_EQ(HexToBytes("8G1"), Bytes{});
    EXPECT_EQ(HexToBytes("21,01;x0a"), (Bytes{0x21, 0x01, 0x0A}));
    EXPECT_EQ(HexToBytes("abc"), (Bytes{0xAB}));
}

// Every non-hex character gives -1; '\xC0' covers a char with its high bit set, which is negative
// where char is signed.
TEST(Hex, DigitValues) {
    const std::pair<char, int> cases[] = {{'0', 0},  {'9', 9},  {'A', 10},  {'f', 15},   {'F', 15},
                                          {'g', -1}, {' ', -1}, {'\0', -1}, {'\xC0', -1}};
    for (auto [c, value] : cases)
        EXPECT_EQ(HexDigitValue(c), value) << int(c);
}

} // namespace
} // namespace velmotra
