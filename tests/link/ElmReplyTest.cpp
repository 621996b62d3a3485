/*
 * Checks how ParseElmReply turns an ELM327 text reply into an outcome, byte frames and kept text
 * lines, and how FramesFit judges those frames for unit 0x10. Each table case is a reply up to the
 * '>' prompt plus the command that was sent, so an echoed command line can be recognised. Two
 * further tests cover ElmReplyComplete across split reads, the 500-byte cap on collected frames,
 * and JoinFrames, which lays frames end to end into a caller's array.
 */
#include "link/ElmReply.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace velmotra {
namespace {

using Frames = std::vector<std::vector<std::uint8_t>>;

// The expected reading of one reply. Fields after Expected have defaults, so most cases give only
// the first five.
struct ReplyCase {
    const char* Name;
    std::string_view Text;
    // The command as sent. With echo on, the reply begins with this line, and it must not be taken
    // as data or text.
    std::string_view Command;
    ElmOutcome Outcome;
    // Each hex line becomes one frame, including pending frames and the bytes before an error
    // marker such as "<DATA ERROR". A line with an odd number of hex digits yields no frame.
    Frames Expected;
    // Whether the frames are whole frames of unit 0x10 to the tester.
    bool Fit = true;
    // Words of the adapter's that are kept for the user.
    std::string_view Said = {};
    // Set when the reply shows the adapter restarted, as with "LV RESET" or a fresh version
    // banner.
    bool Reset = false;
};

// Replies as an ELM327 prints them: CR line ends, an empty line before the prompt, echo while it is on.
const ReplyCase ReplyCases[] = {
    {"HeadersWithSpaces",
     "83 F1 10 C1 EF 8F C3\r\r>",
     "81",
     ElmOutcome::Frames,
     {{0x83, 0xF1, 0x10, 0xC1, 0xEF, 0x8F, 0xC3}}},
    {"HeadersWithoutSpaces",
     "83F110C1EF8FC3\r\r>",
     "81",
     ElmOutcome::Frames,
     {{0x83, 0xF1, 0x10, 0xC1, 0xEF, 0x8F, 0xC3}}},
    {"EchoStillOn",
     "2101\r83 F1 10 61 01 00 E6\r\r>",
     "2101",
     ElmOutcome::Frames,
     {{0x83, 0xF1, 0x10, 0x61, 0x01, 0x00, 0xE6}}},
    {"LineFeedsOn",
     "\r\n83 F1 10 C1 EF 8F C3\r\n\r\n>",
     "81",
     ElmOutcome::Frames,
     {{0x83, 0xF1, 0x10, 0xC1, 0xEF, 0x8F, 0xC3}}},
    {"BusInitThenAnswer",
     "BUS INIT: ...OK\r83 F1 10 C1 EF 8F C3\r\r>",
     "81",
     ElmOutcome::Frames,
     {{0x83, 0xF1, 0x10, 0xC1, 0xEF, 0x8F, 0xC3}}},
    {"PendingThenAnswer",
     "83 F1 10 7F 21 78 9C\r83 F1 10 61 01 00 E6\r\r>",
     "2101",
     ElmOutcome::Frames,
     {{0x83, 0xF1, 0x10, 0x7F, 0x21, 0x78, 0x9C}, {0x83, 0xF1, 0x10, 0x61, 0x01, 0x00, 0xE6}}},
    {"SearchingFirst",
     "SEARCHING...\r83 F1 10 C1 EF 8F C3\r\r>",
     "81",
     ElmOutcome::Frames,
     {{0x83, 0xF1, 0x10, 0xC1, 0xEF, 0x8F, 0xC3}}},
    {"ChecksumMarked",
     "83 F1 10 C1 EF 8F C4 <DATA ERROR\r\r>",
     "81",
     ElmOutcome::Error,
     {{0x83, 0xF1, 0x10, 0xC1, 0xEF, 0x8F, 0xC4}},
     false,
     "<DATA ERROR"},
    {"ChecksumMarkedWithoutBlank",
     "83F110C1EF8FC4<DATA ERROR\r\r>",
     "81",
     ElmOutcome::Error,
     {{0x83, 0xF1, 0x10, 0xC1, 0xEF, 0x8F, 0xC4}},
     false,
     "<DATA ERROR"},
    {"ReceiveErrorMarked",
     "83 F1 10 C1 EF 8F C3 <RX ERROR\r\r>",
     "81",
     ElmOutcome::Error,
     {{0x83, 0xF1, 0x10, 0xC1, 0xEF, 0x8F, 0xC3}},
     true,
     "<RX ERROR"},
    {"ReceiveErrorAlone", "<RX ERROR\r\r>", "2101", ElmOutcome::Error, {}, true, "<RX ERROR"},
    {"ChecksumWrongUnmarked",
     "83 F1 10 C1 EF 8F C4\r\r>",
     "81",
     ElmOutcome::Frames,
     {{0x83, 0xF1, 0x10, 0xC1, 0xEF, 0x8F, 0xC4}},
     false},
    {"AnotherUnitsFrame",
     "83 F1 11 C1 EF 8F C4\r\r>",
     "81",
     ElmOutcome::Frames,
     {{0x83, 0xF1, 0x11, 0xC1, 0xEF, 0x8F, 0xC4}},
     false},
    {"NotForTheTester",
     "83 F2 10 C1 EF 8F C4\r\r>",
     "81",
     ElmOutcome::Frames,
     {{0x83, 0xF2, 0x10, 0xC1, 0xEF, 0x8F, 0xC4}},
     false},
    {"FunctionalFormat",
     "C3 F1 10 C1 EF 8F 03\r\r>",
     "81",
     ElmOutcome::Frames,
     {{0xC3, 0xF1, 0x10, 0xC1, 0xEF, 0x8F, 0x03}},
     false},
    {"LengthByteFrame",
     "80 F1 10 08 61 01 01 02 03 04 05 06 00\r\r>",
     "2101",
     ElmOutcome::Frames,
     {{0x80, 0xF1, 0x10, 0x08, 0x61, 0x01, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x00}}},
    {"PendingThenNoData",
     "83 F1 10 7F 21 78 9C\rNO DATA\r\r>",
     "2101",
     ElmOutcome::NoData,
     {{0x83, 0xF1, 0x10, 0x7F, 0x21, 0x78, 0x9C}},
     true,
     "NO DATA"},
    {"PartOfALongFrameThenBufferFull",
     "80 F1 10 4A 61 01 00 00 00 00 00 00 00\rBUFFER FULL\r\r>",
     "2101",
     ElmOutcome::Error,
     {{0x80, 0xF1, 0x10, 0x4A, 0x61, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
     false,
     "BUFFER FULL"},
    {"PartOfAFrameThenStopped",
     "83 F1 10 61\rSTOPPED\r\r>",
     "2101",
     ElmOutcome::Stopped,
     {{0x83, 0xF1, 0x10, 0x61}},
     false,
     "STOPPED"},
    {"LowVoltageReset", "\r\rLV RESET\r\r>", "2101", ElmOutcome::Error, {}, true, "LV RESET", true},
    {"ResetThenHeadersOff",
     "\r\rELM327 v1.5\r\r61 01 00\r\r>",
     "2101",
     ElmOutcome::Frames,
     {{0x61, 0x01, 0x00}},
     false,
     "ELM327 v1.5",
     true},
    {"LowPowerAlert", "LP ALERT\r\r>", "2101", ElmOutcome::Error, {}, true, "LP ALERT"},
    {"BusInitUnableToConnect",
     "BUS INIT: ...UNABLE TO CONNECT\r\r>",
     "81",
     ElmOutcome::Error,
     {},
     true,
     "BUS INIT: ...UNABLE TO CONNECT"},
    {"FastBusInitThenAnswer",
     "BUS INIT: OK\r83 F1 10 C1 EF 8F C3\r\r>",
     "81",
     ElmOutcome::Frames,
     {{0x83, 0xF1, 0x10, 0xC1, 0xEF, 0x8F, 0xC3}}},
    {"NoData", "NO DATA\r\r>", "2101", ElmOutcome::NoData, {}, true, "NO DATA"},
    {"BusInitError",
     "BUS INIT: ...ERROR\r\r>",
     "81",
     ElmOutcome::BusInitError,
     {},
     true,
     "BUS INIT: ...ERROR"},
    {"BusInitErrorNoDots", "BUS INIT: ERROR\r\r>", "81", ElmOutcome::BusInitError, {}},
    {"Refused", "?\r\r>", "ATKW0", ElmOutcome::Unknown, {}},
    {"RefusedWithEcho", "ATKW0\r?\r\r>", "ATKW0", ElmOutcome::Unknown, {}},
    {"Stopped", "STOPPED\r\r>", "2101", ElmOutcome::Stopped, {}},
    {"BufferFull", "BUFFER FULL\r\r>", "2101", ElmOutcome::Error, {}},
    {"Ok", "OK\r\r>", "ATH1", ElmOutcome::Text, {}},
    {"Version", "\r\rELM327 v1.5\r\r>", "ATZ", ElmOutcome::Text, {}, true, "ELM327 v1.5", true},
    {"OnlyPrompt", ">", "2101", ElmOutcome::Nothing, {}},
    {"NoPromptYet", "83 F1 10", "2101", ElmOutcome::Frames, {{0x83, 0xF1, 0x10}}, false},
    {"TextAfterPromptIgnored", "NO DATA\r\r>83 F1", "2101", ElmOutcome::NoData, {}},
    {"OddDigitsAreText", "83 F1 1\r\r>", "2101", ElmOutcome::Text, {}, true, "83 F1 1"},
    {"Garbage", "\x01\xff\x80zz\r\r>", "2101", ElmOutcome::Text, {}},
};

class ElmReplyTest : public testing::TestWithParam<ReplyCase> {};

TEST_P(ElmReplyTest, ReadsTheReply) {
    const auto& c = GetParam();
    // 500 caps the total bytes of all frames, as the last test shows.
    const ElmReply reply = ParseElmReply(c.Text, c.Command, 500);
    EXPECT_EQ(reply.Outcome, c.Outcome);
    EXPECT_EQ(reply.Frames, c.Expected);
    // Per the cases, a frame fits only with a 0x8n format byte (or 0x80 plus a length byte), then
    // 0xF1 and the unit, the right length, and a last byte equal to the low byte of the sum. For
    // example, 83+F1+10+C1+EF+8F = 0x3C3, so C3 fits and C4 does not. An empty frame list fits.
    EXPECT_EQ(FramesFit(reply, 0x10), c.Fit);
    EXPECT_EQ(reply.AdapterReset, c.Reset);
    // Said must equal one whole kept line.
    if (!c.Said.empty()) {
        EXPECT_NE(std::find(reply.Lines.begin(), reply.Lines.end(), c.Said), reply.Lines.end());
    }
}

INSTANTIATE_TEST_SUITE_P(Replies, ElmReplyTest, testing::ValuesIn(ReplyCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(ElmReply, APromptSplitAcrossReadsCompletesOnlyWithTheLastPiece) {
    std::string text;
    const std::array<std::string_view, 3> pieces{"83 F1 10 C1", " EF 8F C3\r", "\r>"};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // This is checked before each piece is added, so the empty text and both partial texts
        // count as incomplete.
        EXPECT_FALSE(ElmReplyComplete(text));
        text += pieces[i];
    }
    ASSERT_TRUE(ElmReplyComplete(text));
    EXPECT_EQ(ParseElmReply(text, "81", 500).Frames, (Frames{{0x83, 0xF1, 0x10, 0xC1, 0xEF, 0x8F, 0xC3}}));
}

TEST(ElmReply, FramesAreJoinedAsOnTheLineAndNeverPastTheBuffer) {
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "83 F1 10 61 01 00 E6\r";
    text += "\r>";
    const ElmReply reply = ParseElmReply(text, "2101", 500);
    std::size_t kept = 0;
    for (const auto& frame : reply.Frames)
        kept += frame.size();
    // 100 frames of 7 bytes make 700 bytes. The 500 kept are 71 whole frames plus the first 3
    // bytes of the next, so the cut falls inside a frame.
    EXPECT_EQ(kept, 500u);

    std::array<std::uint8_t, 10> out{};
    // JoinFrames fills all 10 bytes and returns that count. The second frame starts at index 7, so
    // out[7] is its 0x83 and out[9] its 0x10.
    EXPECT_EQ(JoinFrames(reply, out), out.size());
    EXPECT_EQ(out[7], 0x83);
    EXPECT_EQ(out[9], 0x10);
}

} // namespace
} // namespace velmotra
