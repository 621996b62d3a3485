/*
 * Exercises PosixSerialPort against a pseudo-terminal whose master end plays the adapter: bytes
 * written to the master arrive as the port's input, and the port's writes are read back from it.
 * Before each fixture test the port is opened on the slave name with default LineSettings applied,
 * and TearDown closes both ends. The free tests check the pure helpers mapping errno to
 * OpenFailure and judging a read-back speed, a hang-up seen through TCOMPortFunc, and the
 * exclusive hold taken on open.
 */
#include "link/PosixSerialPort.h"
#include "link/TCOMPortFunc.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <tuple>

namespace velmotra {
namespace {

using Clock = std::chrono::steady_clock;

// The other end of a pseudo-terminal stands in for the adapter.
class PtyTest : public testing::Test {
protected:
    void SetUp() override {
        // grantpt and unlockpt must both succeed before the slave named by ptsname can be opened.
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master_, 0);
        ASSERT_EQ(::grantpt(master_), 0);
        ASSERT_EQ(::unlockpt(master_), 0);
        name_ = ::ptsname(master_);
        ASSERT_TRUE(port_.Open(name_));
        LineSettings line;
        ASSERT_TRUE(port_.ApplyLineSettings(line));
    }
    void TearDown() override {
        port_.Close();
        if (master_ >= 0) ::close(master_);
    }
    void FromAdapter(const std::string& bytes) {
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Gathers up to count bytes the port wrote, stopping after a second with nothing readable or
    // on a failed read, so a short write cannot hang the test.
    std::string ToAdapter(std::size_t count) {
        std::string bytes;
        while (bytes.size() < count) {
            pollfd fd{master_, POLLIN, 0};
            if (::poll(&fd, 1, 1000) <= 0) break;
            char buffer[64];
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0) break;
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
        return bytes;
    }

    int master_ = -1;
    std::string name_;
    PosixSerialPort port_;
};

// Default LineSettings leave the line at 10400 baud; applying a new Baud must read back exactly
// that value.
TEST_F(PtyTest, RunsAt10400AndReadsItBack) {
    LineSettings line;
    ASSERT_TRUE(port_.ReadLineSettings(line));
    EXPECT_EQ(line.Baud, 10400);
    line.Baud = 200;
    ASSERT_TRUE(port_.ApplyLineSettings(line));
    ASSERT_TRUE(port_.ReadLineSettings(line));
    EXPECT_EQ(line.Baud, 200);
}

TEST_F(PtyTest, WritesReachTheOtherEnd) {
    const std::uint8_t frame[] = {0x82, 0x10, 0xF1, 0x21, 0x01, 0xA5};
    EXPECT_EQ(port_.Write(frame, sizeof frame, 1000), WriteResult::Done);
    EXPECT_EQ(ToAdapter(sizeof frame), std::string(reinterpret_cast<const char*>(frame), sizeof frame));
}

// The read allows 10 bytes and 1000 ms, yet must return Completed with 3 bytes in under 500 ms,
// since the pause after the last byte ends it.
TEST_F(PtyTest, QueuedCountReadAndInterval) {
    FromAdapter("\x83\xF1\x10");
    ASSERT_EQ(port_.WaitReadable(1000), WaitResult::Readable);
    EXPECT_EQ(port_.QueuedCount(), 3);
    std::uint8_t buffer[10] = {};
    const auto start = Clock::now();
    const ReadResult read = port_.Read(buffer, sizeof buffer, 1000);
    EXPECT_TRUE(read.Completed) << "a silence after the bytes ends the read";
    EXPECT_EQ(read.Count, 3u);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_EQ(buffer[0], 0x83);
    EXPECT_EQ(buffer[2], 0x10);
}

// With no input the read waits its full 100 ms, returns no bytes and is not Completed.
TEST_F(PtyTest, ReadAndWaitTimeOutOnASilentLine) {
    std::uint8_t buffer[4];
    const auto start = Clock::now();
    const ReadResult read = port_.Read(buffer, sizeof buffer, 100);
    EXPECT_FALSE(read.Completed);
    EXPECT_EQ(read.Count, 0u);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_EQ(port_.WaitReadable(50), WaitResult::TimedOut);
}

TEST_F(PtyTest, PurgeEmptiesTheInputQueue) {
    FromAdapter("abcdef");
    ASSERT_EQ(port_.WaitReadable(1000), WaitResult::Readable);
    EXPECT_TRUE(port_.Purge());
    EXPECT_EQ(port_.QueuedCount(), 0);
}

// Close from another thread must cut a 5 s wait short with Failed, and a write after it fails too.
TEST_F(PtyTest, CloseWakesAThreadWaitingOnThePort) {
    WaitResult result = WaitResult::Readable;
    const auto start = Clock::now();
    std::thread waiter([&] { result = port_.WaitReadable(5000); });
    port_.Close();
    waiter.join();
    EXPECT_EQ(result, WaitResult::Failed);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2000));
    std::uint8_t byte = 0;
    EXPECT_EQ(port_.Write(&byte, 1, 100), WriteResult::Failed);
}

TEST(PosixSerialPort, RefusesWhatIsNotATerminalAndSaysWhy) {
    PosixSerialPort port;
    EXPECT_FALSE(port.Open("/dev/null"));
    EXPECT_EQ(port.LastOpenFailure(), OpenFailure::NotSerial);
    PosixSerialPort missing;
    EXPECT_FALSE(missing.Open("/dev/velmotra-no-such-port"));
    EXPECT_EQ(missing.LastOpenFailure(), OpenFailure::NoDevice);
}

// ENOENT, ENODEV and ENXIO all mean no device, EACCES and EPERM no permission; an unlisted code
// such as EIO is Other.
TEST(PosixSerialPort, OpenErrorsInTheUsersTerms) {
    const std::pair<int, OpenFailure> cases[] = {
        {ENOENT, OpenFailure::NoDevice},    {ENODEV, OpenFailure::NoDevice},
        {ENXIO, OpenFailure::NoDevice},     {EACCES, OpenFailure::NoPermission},
        {EPERM, OpenFailure::NoPermission}, {EBUSY, OpenFailure::Busy},
        {ENOTTY, OpenFailure::NotSerial},   {EIO, OpenFailure::Other},
    };
    for (const auto& [error, failure] : cases)
        EXPECT_EQ(OpenFailureOf(error), failure) << error;
}

// The bound is two per cent of the wanted speed, inclusive: 10400 × 1.02 = 10608 passes and 10609
// fails; for 200 the limit is 204.
TEST(PosixSerialPort, SpeedsReadBackWithinTwoPerCentAreAccepted) {
    const std::tuple<int, int, bool> cases[] = {
        {10400, 10400, true},  {10400, 10416, true}, {10400, 10608, true}, {10400, 10192, true},
        {10400, 10609, false}, {10400, 9600, false}, {200, 204, true},     {200, 205, false},
    };
    for (const auto& [wanted, actual, accepted] : cases)
        EXPECT_EQ(SpeedAccepted(wanted, actual), accepted) << wanted << " read back as " << actual;
}

// Closing the master hangs up the port; the loop stops at the first refused Request, and each of
// the two error titles must be reported just once across the attempts.
TEST_F(PtyTest, AnAdapterPulledOutDuringARunIsReportedOnce) {
    SettingsInEffect settings;
    test::RecordingNotifier notifier;
    TCOMPortFunc link(settings, notifier);
    link.SetPortOverride(name_);
    ASSERT_EQ(link.OpenPort(), PortStatus::Opened);
    // The adapter's end goes away: the device hangs up under the link.
    ::close(master_);
    // Marks the master closed so TearDown does not close it again.
    master_ = -1;
    for (int i = 0; i < 3; ++i) {
        if (!link.Request(0x10, {0x3E})) break;
        link.AwaitAnswer();
        link.EndExchange();
    }
    EXPECT_TRUE(link.LinkLost());
    EXPECT_FALSE(link.EchoOk());
    EXPECT_EQ(notifier.Titles(), (std::vector<std::string>{"ОШИБКА (011)", "ОШИБКА (021)"}));
    link.ClosePort();
}

// TIOCGEXCL asked through a second descriptor shows the port's exclusive mode: 1 while it is open,
// 0 after Close.
TEST(PosixSerialPort, ClosingReleasesTheExclusiveHold) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string name = ::ptsname(master);
    // Opened first, so that it is there to ask even where the exclusive hold keeps others out.
    const int observer = ::open(name.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(observer, 0);
    const auto exclusive = [observer] {
        int held = -1;
        ::ioctl(observer, TIOCGEXCL, &held);
        return held;
    };
    {
        PosixSerialPort port;
        ASSERT_TRUE(port.Open(name));
        EXPECT_EQ(exclusive(), 1) << "no other program may share the adapter while the link runs";
        port.Close();
        EXPECT_EQ(exclusive(), 0);
    }
    ::close(observer);
    ::close(master);
}

} // namespace
} // namespace velmotra
