/*
 * Runs TCOMPortFunc::StartCommunication against the fixture's fake port and checks what goes out
 * on the line: the break pulses and their widths, the start requests (service 0x81 at 10400 baud)
 * and the 200-baud wake-up byte. It also checks what the call leaves in the link's events, flags
 * and notifier. Each test shapes the unit before Open() through the port's Answer callback, Echo,
 * BreakByte or RefusedBaud and through the settings. The last test runs the call on a LinkThread
 * so that another thread can stop it partway.
 */
#include "LinkFixture.h"

#include "link/LinkThread.h"

#include <atomic>
#include <future>

namespace velmotra::test {
namespace {

// A positive answer to the start request, handed back whole by the fake port and compared byte for
// byte.
const Bytes Positive{0x83, 0xF1, 0x10, 0xC1, 0xEF, 0x8F, 0xC3};

using StartCommunicationTest = LinkFixture;

// Counts only writes at 10400 baud that carry service 0x81, so the 200-baud 0xF0 wake-up byte is
// never counted as an attempt.
int StartRequests(const FakePort& port) {
    int count = 0;
    for (const auto& w : port.Writes())
        count += w.Baud == 10400 && IsService(w.Bytes, 0x81);
    return count;
}

TEST_F(StartCommunicationTest, ASilentUnitGetsTheAttemptsAndThenTheSweep) {
    settings.Set(SettingId::ConnectAttempts, 3);
    settings.Set(SettingId::InitCycle, 2);
    settings.Set(SettingId::PulseWidth, 25);
    Open();
    EXPECT_EQ(link.StartCommunication(0x10), 0);

    // Three attempts at the configured 25 ms come first, then a sweep of five pulses stepping from
    // 27 down to 23 ms; 3 + 5 gives the eight requests checked below.
    const std::vector<int> expected{25, 25, 25, 27, 26, 25, 24, 23};
    const auto pulses = port->Breaks();
    ASSERT_EQ(pulses.size(), expected.size());
    for (std::size_t i = 0; i < pulses.size(); ++i) {
        // A pulse may come out longer than asked, but never shorter.
        EXPECT_GE(pulses[i].Ms(), expected[i]) << "attempt " << i;
        // The spinning delay is exact; only a busy machine's preemption can stretch a pulse, never by much.
        EXPECT_LT(pulses[i].Ms(), expected[i] + 12) << "attempt " << i;
    }
    EXPECT_EQ(StartRequests(*port), 8);
    // The last byte is the low byte of the sum of the four before it: 0x81 + 0x10 + 0xF1 + 0x81 =
    // 0x203, giving 0x03.
    EXPECT_EQ(port->Writes()[0].Bytes, (Bytes{0x81, 0x10, 0xF1, 0x81, 0x03}));
    EXPECT_TRUE(link.EchoOk());
    EXPECT_EQ(link.CommEstablished, 0);
    // The gate events end up set on failure as well as on success.
    EXPECT_TRUE(link.Events.StartCommDone.IsSet());
    EXPECT_TRUE(link.Events.ResponseProcessed.IsSet());
    EXPECT_TRUE(notifier.Messages().empty());
}

TEST_F(StartCommunicationTest, SucceedsOnTheSecondAttemptAfterANegativeAnswer) {
    std::atomic<int> seen{0};
    // Only the start request gets a reply. The first one seen gets a negative answer and every
    // later one gets Positive, so success comes on the second attempt.
    port->Answer = [&](const Bytes& frame) {
        if (!IsService(frame, 0x81)) return std::vector<FakePort::Reply>{};
        const Bytes answer = ++seen == 1 ? AnswerFrame(0x10, {0x7F, 0x81, 0x10}) : Positive;
        return std::vector<FakePort::Reply>{{25, answer}};
    };
    Open();
    EXPECT_EQ(link.StartCommunication(0x10), 1);
    EXPECT_EQ(StartRequests(*port), 2);
    EXPECT_EQ(link.CommEstablished, 1);
    EXPECT_FALSE(link.Events.ResponseReady.IsSet())
        << "a decoder released at the gate must not see the answer";
    EXPECT_TRUE(link.Events.ResponseProcessed.IsSet());
    EXPECT_TRUE(link.Events.StartCommDone.IsSet());
}

// An answer right behind the echo is told from the wake-up's byte by what the bytes are, not by when they
// come: with a break byte, with the slow wake-up byte, and on a line that carries no break.
class AnswerBehindTheEcho : public LinkFixture, public testing::WithParamInterface<std::tuple<bool, int>> {};

TEST_P(AnswerBehindTheEcho, IsTakenWholeOnTheFirstAttempt) {
    // Four runs: with and without a break byte on the line, and with the ordinary and the
    // alternative wake-up. Only one attempt is allowed, so a misread answer shows up as a zero
    // result.
    const auto [breakByte, altInit] = GetParam();
    port->BreakByte = breakByte;
    settings.Set(SettingId::AltInit, altInit);
    settings.Set(SettingId::ConnectAttempts, 1);
    // The reply's first field is 0 here, against 25 in the other tests, which puts the answer
    // straight behind the echo.
    port->Answer = ReplyTo([](const Bytes& f) { return IsService(f, 0x81); }, 0, Positive);
    Open();
    EXPECT_EQ(link.StartCommunication(0x10), 1);
    EXPECT_EQ(StartRequests(*port), 1);
    EXPECT_TRUE(link.EchoOk());
    // All of Positive is read back, so none of its bytes was taken for the wake-up's byte.
    EXPECT_EQ(Answer(Positive.size()), Positive);
}

INSTANTIATE_TEST_SUITE_P(WakeUps, AnswerBehindTheEcho,
                         testing::Combine(testing::Bool(), testing::Values(0, 1)));

TEST_F(StartCommunicationTest, NoAdapterEndsAfterOneAttemptAndOpensTheGate) {
    // No echo stands for no adapter. Despite three init cycles only one request goes out, and the
    // single error notice below is raised.
    port->Echo = false;
    settings.Set(SettingId::InitCycle, 3);
    Open();
    EXPECT_EQ(link.StartCommunication(0x10), 0);
    EXPECT_EQ(StartRequests(*port), 1);
    EXPECT_FALSE(link.EchoOk());
    EXPECT_FALSE(link.ResponseOk());
    EXPECT_EQ(link.CommEstablished, 0);
    EXPECT_EQ(notifier.Titles(), std::vector<std::string>{"ОШИБКА (021)"});
    EXPECT_TRUE(link.Events.StartCommDone.IsSet());
    EXPECT_TRUE(link.Events.ResponseProcessed.IsSet());
}

TEST_F(StartCommunicationTest, AlternativeWakeUpSends0xF0At200BaudAndRestoresTheSpeed) {
    settings.Set(SettingId::AltInit, 1);
    port->Answer = ReplyTo([](const Bytes& f) { return IsService(f, 0x81); }, 25, Positive);
    Open();
    EXPECT_EQ(link.StartCommunication(0x10), 1);
    const auto writes = port->Writes();
    // There are exactly two writes, the wake-up byte and one start request, and no break is sent.
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].Bytes, Bytes{0xF0});
    EXPECT_EQ(writes[0].Baud, 200);
    EXPECT_EQ(writes[1].Baud, 10400);
    EXPECT_GE(writes[1].At - writes[0].At, std::chrono::milliseconds(50));
    EXPECT_TRUE(port->Breaks().empty());
    EXPECT_EQ(port->Configured().Baud, 10400);
}

TEST_F(StartCommunicationTest, AWakeUpThatCannotChangeTheSpeedClosesThePortWithoutHanging) {
    settings.Set(SettingId::AltInit, 1);
    // The port refuses 200 baud, so the wake-up cannot start. The call returns 0 with the port
    // closed and nothing written, and StartCommDone is still set.
    port->RefusedBaud = 200;
    Open();
    EXPECT_EQ(link.StartCommunication(0x10), 0);
    EXPECT_FALSE(link.PortOpen());
    EXPECT_EQ(link.Status(), PortStatus::Closed);
    EXPECT_TRUE(port->Writes().empty());
    EXPECT_TRUE(link.Events.StartCommDone.IsSet());
}

// A client whose whole run is one StartCommunication.
class Connecting : public LinkThread {
public:
    explicit Connecting(TCOMPortFunc& link) : link_(link) {}
    // Stops and joins the thread on destruction, so Execute never runs on past the link it refers
    // to.
    ~Connecting() override { StopAndJoin(); }
    // Stays -1 until Execute stores the call's result.
    int Result = -1;

private:
    void Execute() override { Result = link_.StartCommunication(0x10); }
    TCOMPortFunc& link_;
};

// The attempts and the sweep on a silent unit take seconds; a client asked to end meanwhile is let go at
// once, quietly, with the port closed and the gate open, whichever client it is.
TEST_F(StartCommunicationTest, AStopEndsTheAttemptsOnASilentUnitAtOnce) {
    settings.Set(SettingId::ConnectAttempts, 5);
    settings.Set(SettingId::InitCycle, 3);
    // Fulfilled when the first start request is written, so the stop is asked for only once the
    // attempts are under way.
    std::promise<void> sent;
    std::atomic<bool> first{true};
    port->Answer = [&](const Bytes& frame) {
        // exchange lets only the first request fulfil the promise; a second set_value on the same
        // promise would throw.
        if (IsService(frame, 0x81) && first.exchange(false)) sent.set_value();
        return std::vector<FakePort::Reply>{};
    };
    Open();
    Connecting client(link);
    client.Start();
    sent.get_future().wait();
    const auto asked = Clock::now();
    client.Terminate();
    client.Join();
    // Five attempts and three cycles would take seconds. Instead the client must end within 300 ms
    // of Terminate, with one request sent and no notice raised.
    EXPECT_LT(Clock::now() - asked, std::chrono::milliseconds(300));
    EXPECT_EQ(client.Result, 0);
    EXPECT_EQ(StartRequests(*port), 1);
    EXPECT_FALSE(link.PortOpen());
    EXPECT_EQ(link.CommEstablished, 0);
    EXPECT_TRUE(link.Events.StartCommDone.IsSet());
    EXPECT_TRUE(notifier.Messages().empty());
}

} // namespace
} // namespace velmotra::test
