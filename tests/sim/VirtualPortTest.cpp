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
    // Everything that arrives until the line has been quiet for 100 ms.
    Bytes Drain() {
        Bytes bytes(600);
        port_.SetReadInterval(100);
        const auto read = port_.Read(bytes.data(), bytes.size(), 1000);
        port_.SetReadInterval(20);
        bytes.resize(read.Count);
        return bytes;
    }
    void StartCommunication() {
        Pulse(25);
        Send(RequestFrame(0x10, {0x81}));
        ASSERT_EQ(Drain().size(), 1u + 5u + 7u);
    }

    std::shared_ptr<VirtualCar> car_ = std::make_shared<VirtualCar>();
    VirtualPort port_{car_};
};

TEST_F(VirtualPortTest, EchoesWhatIsWritten) {
    const Bytes frame = RequestFrame(0x10, {0x21, 0x01});
    Send(frame);
    EXPECT_EQ(Drain(), frame) << "no session: only the echo";
}

TEST_F(VirtualPortTest, AWakeUpOf25MsLeavesAZeroByteAndTheUnitAnswers) {
    Pulse(25);
    const Bytes frame = RequestFrame(0x10, {0x81});
    Send(frame);
    Bytes expected{0x00};
    expected.insert(expected.end(), frame.begin(), frame.end());
    const Bytes positive = AnswerFrame(0x10, Bytes{0xC1, 0xEF, 0x8F});
    expected.insert(expected.end(), positive.begin(), positive.end());
    EXPECT_EQ(Drain(), expected);
}

TEST_F(VirtualPortTest, ABreakOf10MsWakesNothing) {
    Pulse(10);
    Send(RequestFrame(0x10, {0x81}));
    EXPECT_EQ(Drain().size(), 6u) << "the zero byte and the echo, no answer";
}

TEST_F(VirtualPortTest, TheOtherWakeUpIs0xF0At200Baud) {
    LineSettings slow;
    slow.Baud = 200;
    port_.ApplyLineSettings(slow);
    const std::uint8_t pattern = 0xF0;
    port_.Write(&pattern, 1, 1000);
    std::uint8_t readBack = 0;
    ASSERT_EQ(port_.Read(&readBack, 1, 1000).Count, 1u) << "a byte takes 50 ms at 200 baud";
    EXPECT_EQ(readBack, 0xF0);
    port_.ApplyLineSettings(LineSettings{});
    Send(RequestFrame(0x10, {0x81}));
    const Bytes line = Drain();
    ASSERT_EQ(line.size(), 5u + 7u);
    EXPECT_EQ(line[8], 0xC1);
}

TEST_F(VirtualPortTest, AFrameWithAWrongChecksumIsIgnored) {
    Pulse(25);
    Bytes frame = RequestFrame(0x10, {0x81});
    ++frame.back();
    Send(frame);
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
    EXPECT_EQ(port_.WaitReadable(5000), WaitResult::Failed);
    closer.join();
    const std::uint8_t byte = 0;
    EXPECT_EQ(port_.Write(&byte, 1, 10), WriteResult::Failed);
}

} // namespace
} // namespace velmotra::test
