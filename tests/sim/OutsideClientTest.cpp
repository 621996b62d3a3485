#include "OutsideClient.h"
#include "SimFixture.h"

#include "support/CarText.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace velmotra::test {
namespace {

// Up to 15 ms from one byte to the next, as a slow client on a busy machine writes them.
constexpr int Gaps[] = {15, 2, 9, 15, 5};

struct WakeCase {
    const char* Name;
    std::uint8_t Pattern;
    int Baud; // 0: no wake-up byte at all
};

void PrintTo(const WakeCase& c, std::ostream* os) {
    *os << c.Name;
}

class OutsideClientTest : public testing::TestWithParam<WakeCase> {};

// A client that no one here wrote, against `velmotra-cli sim --pty`: the wake-up as a slow byte, each echo
// byte checked, the answers read by their headers.
TEST_P(OutsideClientTest, StartsCommunicationAndTalks) {
    BackgroundProcess server({VELMOTRA_CLI, "sim", "--pty"});
    ASSERT_FALSE(server.FirstLine().empty());
    OutsideClient client(server.FirstLine());
    ASSERT_TRUE(client.Opened());
    if (GetParam().Baud > 0) {
        ASSERT_TRUE(client.WakeUp(GetParam().Pattern, GetParam().Baud));
    }

    EXPECT_EQ(client.Send(RequestFrame(0x10, {0x81}), Gaps), "");
    EXPECT_EQ(client.ReceiveFrame(1000), AnswerFrame(0x10, Bytes{0xC1, 0xEF, 0x8F}));

    EXPECT_EQ(client.Send(RequestFrame(0x10, {0x1A, 0x9A}), Gaps), "");
    const Bytes ident = client.ReceiveFrame(1000);
    ASSERT_GE(ident.size(), 6u);
    EXPECT_EQ(ident, AnswerFrame(0x10, std::span(ident).subspan(3, ident.size() - 4))) << "a whole frame";
    EXPECT_EQ(ident[3], 0x5A);

    EXPECT_EQ(client.Send(RequestFrame(0x10, {0x3E}), Gaps), "");
    EXPECT_EQ(client.ReceiveFrame(1000), AnswerFrame(0x10, Bytes{0x7E})) << "TesterPresent";
    EXPECT_TRUE(client.ReceiveFrame(100).empty()) << "nothing more";
}

INSTANTIATE_TEST_SUITE_P(WakeUps, OutsideClientTest,
                         testing::Values(WakeCase{"ZeroAt360Baud", 0x00, 360},
                                         WakeCase{"F0At200Baud", 0xF0, 200},
                                         WakeCase{"NoneForNoBreakCrossesAPty", 0, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The client writes its wake-up byte, drains (at once, on a pseudo-terminal) and sets the data speed again
// within microseconds, long before the server can read its settings; the server is told only that they
// changed, or not even that. Each connection is a new client, its StartCommunication 25 or 40 ms after the
// wake-up.
TEST(OutsideClient, AWakeUpEndedBySwitchingSpeedAtOnceConnectsEveryTime) {
    BackgroundProcess server({VELMOTRA_CLI, "sim", "--pty"});
    ASSERT_FALSE(server.FirstLine().empty());
    constexpr int Connections = 20;
    int connected = 0;
    for (int i = 0; i < Connections; ++i) {
        // Half of them clear EXTPROC in their setup, which leaves their later changes unreported.
        OutsideClient client(server.FirstLine(), i / 2 % 2 ? OutsideClient::Setup::FromScratch
                                                           : OutsideClient::Setup::KeepOtherFlags);
        ASSERT_TRUE(client.Opened());
        const std::uint8_t pattern = i % 4 == 3 ? 0xF0 : 0x00;
        const std::string woken = client.WakeUpSwitchingAtOnce(pattern, pattern ? 200 : 360, i % 2 ? 40 : 25);
        EXPECT_EQ(woken, "") << "connection " << i;
        EXPECT_EQ(client.Send(RequestFrame(0x10, {0x81}), Gaps), "") << "connection " << i;
        if (woken.empty() && client.ReceiveFrame(300) == AnswerFrame(0x10, Bytes{0xC1, 0xEF, 0x8F}))
            ++connected;
    }
    EXPECT_EQ(connected, Connections);
}

// A client that writes a request whole right after setting its line up: its first byte reaches the server
// with the change of settings, and is still the start of the frame.
TEST(OutsideClient, AFrameWrittenRightAfterTheSetupKeepsItsFirstByte) {
    BackgroundProcess server({VELMOTRA_CLI, "sim", "--pty"});
    ASSERT_FALSE(server.FirstLine().empty());
    for (const auto setup : {OutsideClient::Setup::KeepOtherFlags, OutsideClient::Setup::FromScratch}) {
        OutsideClient client(server.FirstLine(), setup);
        ASSERT_TRUE(client.Opened());
        EXPECT_EQ(client.Send(RequestFrame(0x10, {0x81}), Gaps), "");
        EXPECT_EQ(client.ReceiveFrame(1000), AnswerFrame(0x10, Bytes{0xC1, 0xEF, 0x8F}));
    }
}

TEST(OutsideClient, APulseOutsideTheUnitsWindowLeavesThemAsleep) {
    TempDir dir;
    const auto path = dir / "car.log";
    std::ofstream(path) << CarText().Line("@wake 30 32").Ident(0x10, 0x9A, "I203E").Text();
    BackgroundProcess server({VELMOTRA_CLI, "sim", "--pty", "--car", path.string()});
    ASSERT_FALSE(server.FirstLine().empty());
    OutsideClient client(server.FirstLine());
    ASSERT_TRUE(client.Opened());
    ASSERT_TRUE(client.WakeUp(0x00, 360));
    EXPECT_EQ(client.Send(RequestFrame(0x10, {0x81}), Gaps), "") << "the adapter echoes all the same";
    EXPECT_TRUE(client.ReceiveFrame(300).empty());
}

} // namespace
} // namespace velmotra::test
