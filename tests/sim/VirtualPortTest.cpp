/*
 * Runs a VirtualPort over a VirtualCar holding LiveDataUnit through the calls a link makes: break
 * pulses, writes, timed reads and waits. StartCommunication wakes the unit and reads back the
 * start exchange, so a test that calls it first gets answers to later requests.
 */
#include "SimFixture.h"

#include "sim/VirtualPort.h"

#include "link/TCOMPortFunc.h"

#include <gtest/gtest.h>

#include <thread>

namespace velmotra::test {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

class VirtualPortTest : public testing::Test {
protected:
    VirtualPortTest() {
        car_->Add(LiveDataUnit());
        LineSettings line;
        port_.ApplyLineSettings(line);
    }

    void Pulse(int ms) {
        port_.SetBreak(true);
        TCOMPortFunc::DelayMs(ms);
        port_.SetBreak(false);
    }
    void Send(const Bytes& frame) {
        ASSERT_EQ(port_.Write(frame.data(), frame.size(), 1000), WriteResult::Done);
    }
    Bytes Drain() { return test::Drain(port_); }
    void StartCommunication() {
        Pulse(25);
        Send(RequestFrame(0x10, {0x81}));
        // The zero byte of the released break, the 5-byte echo of the start request and its 7-byte
        // positive answer.
        ASSERT_EQ(Drain().size(), 1u + 5u + 7u);
    }

    std::shared_ptr<VirtualCar> car_ = std::make_shared<VirtualCar>();
    // Declared after car_, which is therefore built first, since port_ is made from it.
    VirtualPort port_{car_};
};

TEST_F(VirtualPortTest, EchoesWhatIsWritten) {
    const Bytes frame = RequestFrame(0x10, {0x21, 0x01});
    Send(frame);
    EXPECT_EQ(Drain(), frame) << "no session: only the echo";
}

TEST_F(VirtualPortTest, AFrameWithAWrongChecksumIsIgnored) {
    Pulse(25);
    Bytes frame = RequestFrame(0x10, {0x81});
    ++frame.back();
    Send(frame);
    // Only the break's zero byte and the 5-byte echo arrive: the unit ignores the frame.
    EXPECT_EQ(Drain().size(), 6u);
}

TEST_F(VirtualPortTest, AnswerBytesJoinTheQueueOneByteTimeApart) {
    StartCommunication();
    const auto sent = Clock::now();
    Send(RequestFrame(0x10, {0x21, 0x01}));
    Bytes echo(6);
    ASSERT_TRUE(port_.Read(echo.data(), echo.size(), 1000).Completed);
    ASSERT_EQ(port_.WaitReadable(1000), WaitResult::Readable);
    const auto first = Clock::now();
    const int early = port_.QueuedCount();
    // Each echoed byte takes about 0.96 ms at 10400 baud; 900 µs keeps the bound below that.
    EXPECT_GE(first - sent, 25ms + 6 * 900us) << "the answer starts P2 after the request's last byte";
    // A busy machine may wake this thread late; only an early look can see the answer still arriving.
    if (first - sent < 40ms) {
        EXPECT_LT(early, 40) << "the answer is still arriving";
    }
    Bytes answer(40);
    ASSERT_TRUE(port_.Read(answer.data(), answer.size(), 1000).Completed);
    EXPECT_GE(Clock::now() - sent, 25ms + 46 * 950us) << "6 + 40 bytes at 10400 baud after P2";
    EXPECT_EQ(answer[3], 0x61);
}

TEST_F(VirtualPortTest, CloseWakesWaitersAndRefusesWrites) {
    std::thread closer([this] { port_.Close(); });
    // Close from another thread must end this 5-second wait with Failed rather than let it run
    // out.
    EXPECT_EQ(port_.WaitReadable(5000), WaitResult::Failed);
    closer.join();
    const std::uint8_t byte = 0;
    EXPECT_EQ(port_.Write(&byte, 1, 10), WriteResult::Failed);
}

} // namespace
} // namespace velmotra::test
