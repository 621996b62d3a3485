/*
 * Checks how ClientSpeed splits bytes read from a pseudo-terminal into pieces by the speed they
 * were written at. It also checks how VirtualAdapter settles a doubtful byte once the frame after
 * it arrives. Each SpeedCase drives one ClientSpeed, built at 10400, through Changed, then Idle,
 * then Split, and compares the kinds and speeds of the pieces in order. Each DoubtCase gives a
 * VirtualAdapter a doubtful byte, writes the rest of a request frame 30 ms later, and reads the
 * whole line back.
 */
#include "SimFixture.h"

#include "sim/ClientSpeed.h"
#include "sim/LineQueue.h"
#include "sim/VirtualAdapter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace velmotra::test {
namespace {

using Kind = ClientSpeed::Kind;

// What the server learned before reading bytes: the speeds of the changes reported, and whether it had
// found nothing to read after them.
struct SpeedCase {
    const char* Name;
    std::vector<int> Changes;
    // When true, Idle is called once, after every entry of Changes has been reported.
    bool IdleAfter;
    Bytes Read;
    // The speed the terminal is at when the bytes are read; it is Split's second argument.
    int BaudNow;
    std::vector<std::pair<Kind, int>> Pieces; // kind and speed of each piece, in order
};

void PrintTo(const SpeedCase& c, std::ostream* os) {
    *os << c.Name;
}

class ClientSpeedTest : public testing::TestWithParam<SpeedCase> {};

TEST_P(ClientSpeedTest, TellsTheSpeedTheBytesWereWrittenAt) {
    const auto& c = GetParam();
    // The starting speed is the one NoChange expects its Data piece at, since no change is
    // reported there.
    ClientSpeed speed(10400);
    for (int baud : c.Changes)
        speed.Changed(baud);
    if (c.IdleAfter) speed.Idle();
    std::vector<std::pair<Kind, int>> pieces;
    for (const auto& piece : speed.Split(c.Read, c.BaudNow))
        pieces.emplace_back(piece.What, piece.Baud);
    EXPECT_EQ(pieces, c.Pieces);
}

// WaitingWhenTheDataSpeedCameBack and WrittenAfterTheServerFoundNothingMore differ only in
// IdleAfter, which turns the same byte from Doubt at 360 into Data at 10400. AnUnreportedChange
// has no Changed call, so its Slow piece at 300 comes from BaudNow alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClientSpeedTest,
    testing::Values(
        SpeedCase{"NoChange", {}, false, {0x81, 0x10}, 10400, {{Kind::Data, 10400}}},
        SpeedCase{"AtTheSlowSpeedSeen", {360}, false, {0x00}, 360, {{Kind::Slow, 360}}},
        SpeedCase{
            "WaitingWhenTheDataSpeedCameBack", {360, 10400}, false, {0x00}, 10400, {{Kind::Doubt, 360}}},
        SpeedCase{"ASpeedTooBriefToSee",
                  {10400},
                  false,
                  {0xF0, 0x81},
                  10400,
                  {{Kind::Doubt, 200}, {Kind::Data, 10400}}},
        SpeedCase{"WrittenAfterTheServerFoundNothingMore",
                  {360, 10400},
                  true,
                  {0x81},
                  10400,
                  {{Kind::Data, 10400}}},
        SpeedCase{"AnUnreportedChange", {}, false, {0x00}, 300, {{Kind::Slow, 300}}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ClientSpeed, AFastInitBaudHoldsTheLineLowFor25Ms) {
    // Each of the four bytes must hold the line low for 25000 microseconds at the speed
    // FastInitBaud picks for it, after rounding to whole microseconds.
    for (std::uint8_t byte : {0x00, 0xF0, 0x80, 0x81}) {
        const auto low = VirtualAdapter::LowTime(byte, ClientSpeed::FastInitBaud(byte));
        EXPECT_EQ(std::chrono::round<std::chrono::microseconds>(low), std::chrono::microseconds(25000))
            << int(byte);
    }
}

// A doubtful byte on a pseudo-terminal, then a StartCommunication frame whole: the frame tells which it was.
struct DoubtCase {
    const char* Name;
    std::uint8_t Byte;
    int Baud;
    const char* Window; // a wake directive, or none
    bool Answered;
};

void PrintTo(const DoubtCase& c, std::ostream* os) {
    *os << c.Name;
}

class DoubtTest : public testing::TestWithParam<DoubtCase> {};

TEST_P(DoubtTest, TheBytesAfterItSettleIt) {
    const auto& c = GetParam();
    FaultPlan plan;
    if (c.Window) {
        ASSERT_EQ(ApplyFaultDirective(plan, c.Window), std::nullopt);
    }
    auto car = std::make_shared<VirtualCar>(plan);
    car->Add(LiveDataUnit());
    LineQueue line;
    VirtualAdapter adapter(car, line, VirtualAdapter::Wire::Pty);
    const auto at = LineQueue::Clock::now();
    const Bytes start = RequestFrame(0x10, {0x81});
    // The frame follows 30 ms after the doubtful byte, which puts it just inside the "wake 30 32"
    // directive the narrow-window cases apply.
    adapter.Doubtful(c.Byte, c.Baud, at);
    // The frame's first byte, if the doubtful one was it.
    const bool firstByte = c.Byte == start.front();
    // With 0x81 the doubtful byte is the frame's start, so only the rest is written and the frame
    // is not sent twice. With 0x00 the whole frame follows.
    const auto rest = std::span(start).subspan(firstByte ? 1 : 0);
    adapter.Written(rest, VirtualAdapter::LineBaud, at + std::chrono::milliseconds(30));

    // The line should carry the doubtful byte, then the written bytes, then the positive answer
    // only when Answered is true.
    Bytes expected{c.Byte};
    expected.insert(expected.end(), rest.begin(), rest.end());
    if (c.Answered) {
        const Bytes positive = AnswerFrame(0x10, Bytes{0xC1, 0xEF, 0x8F});
        expected.insert(expected.end(), positive.begin(), positive.end());
    }
    Bytes got(64);
    got.resize(line.Read(got.data(), got.size(), 1000, 100).Count);
    EXPECT_EQ(got, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, DoubtTest,
                         testing::Values(DoubtCase{"AWakeUpByte", 0x00, 360, nullptr, true},
                                         DoubtCase{"AWakeUpByteOutsideANarrowWindow", 0x00, 360, "wake 30 32",
                                                   false},
                                         DoubtCase{"TheFramesOwnFirstByte", 0x81, 360, "wake 30 32", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace velmotra::test
