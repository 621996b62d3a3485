#include "SimFixture.h"

#include "sim/LineQueue.h"
#include "sim/UartSampling.h"
#include "sim/VirtualAdapter.h"

#include <gtest/gtest.h>

#include <numeric>

namespace velmotra::test {
namespace {

TEST(UartSampling, ASpeedWithinTheToleranceHearsEveryByteRight) {
    Bytes all(256);
    std::iota(all.begin(), all.end(), 0);
    for (int sent : {10400, 10416, 10300, 10600})
        EXPECT_EQ(HeardAt(all, sent, 10400), all) << sent;
}

TEST(UartSampling, AnotherSpeedHearsOtherBytes) {
    const Bytes start = RequestFrame(0x10, {0x81});
    for (int sent : {4800, 9600, 19200, 38400, 57600}) {
        const Bytes heard = HeardAt(start, sent, 10400);
        EXPECT_NE(heard, start) << sent;
        EXPECT_LE(heard.size(), start.size() * 10400 / sent + 1) << sent;
    }
    // Slower than the receiver: each byte is still heard once, only its later bits wrongly (a 0x55 at 9600
    // keeps its first bits and is framed by the next byte's start).
    EXPECT_EQ(HeardAt(Bytes{0xFF}, 9600, 10400), Bytes{0xFF});
}

struct SpeedCase {
    int Baud;
    bool Answered;
};

class StartAtSpeedTest : public testing::TestWithParam<SpeedCase> {};

TEST_P(StartAtSpeedTest, OnlyTheLineSpeedReachesTheUnit) {
    auto car = std::make_shared<VirtualCar>();
    car->Add(LiveDataUnit());
    LineQueue line;
    VirtualAdapter adapter(car, line, VirtualAdapter::Wire::Pty);
    const Bytes start = RequestFrame(0x10, {0x81});
    adapter.Written(start, GetParam().Baud, LineQueue::Clock::now());

    // The echo always comes back as written; the answer only when the unit understood.
    Bytes expected = start;
    if (GetParam().Answered) {
        const Bytes positive = AnswerFrame(0x10, Bytes{0xC1, 0xEF, 0x8F});
        expected.insert(expected.end(), positive.begin(), positive.end());
    }
    Bytes got(64);
    got.resize(line.Read(got.data(), got.size(), 1000, 100).Count);
    EXPECT_EQ(got, expected);
}

INSTANTIATE_TEST_SUITE_P(Speeds, StartAtSpeedTest,
                         testing::Values(SpeedCase{10400, true}, SpeedCase{10416, true},
                                         SpeedCase{9600, false}, SpeedCase{19200, false},
                                         SpeedCase{38400, false}),
                         [](const auto& info) { return std::to_string(info.param.Baud); });

} // namespace
} // namespace velmotra::test
