/*
 * Tests the Windows serial link. LinkTest drives TCOMPortFunc: a RefusingPort handed in through
 * SetPortFactory checks how each Win32 open error becomes an OpenFailure and a reason for the
 * user, and real system names check which step fails. MappedPortTest opens the port named by
 * VELMOTRA_TEST_COM with WinSerialPort. It runs an exchange with the virtual car, timeouts on a
 * silent line, and Close waking a waiting thread; without the variable those tests are skipped.
 */
#include "link/WinSerialPort.h"
#include "link/Notifier.h"
#include "link/PortList.h"
#include "link/Settings.h"
#include "link/TCOMPortFunc.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>

namespace velmotra::test {

namespace {

using Clock = std::chrono::steady_clock;

class SilentNotifier : public Notifier {
public:
    void Show(MessageKind, const std::string&, const std::string&) override {}
};

// A port whose open fails the way the table says Windows failed it.
class RefusingPort : public SerialPort {
public:
    explicit RefusingPort(DWORD error) : error_(error) {}
    bool Open(const std::string&) override { return false; }
    OpenFailure LastOpenFailure() const override { return OpenFailureOfWin32(error_); }
    void Close() override {}
    bool ReadLineSettings(LineSettings&) override { return false; }
    bool ApplyLineSettings(const LineSettings&) override { return false; }
    bool SetReadInterval(int) override { return false; }
    WriteResult Write(const std::uint8_t*, std::size_t, int) override { return WriteResult::Failed; }
    WaitResult WaitReadable(int) override { return WaitResult::Failed; }
    int QueuedCount() override { return -1; }
    ReadResult Read(std::uint8_t*, std::size_t, int) override { return {}; }
    bool Purge() override { return false; }
    bool SetBreak(bool) override { return false; }

private:
    DWORD error_;
};

class LinkTest : public testing::Test {
protected:
    SettingsInEffect settings;
    SilentNotifier notifier;
    // Declared last because it is built from settings and notifier, and members initialise in
    // declaration order.
    TCOMPortFunc link{settings, notifier};
};

// The COM port that the Wine tests map to the virtual car's pty; none outside them.
std::string MappedPort() {
    const char* name = std::getenv("VELMOTRA_TEST_COM");
    // getenv gives null when the variable is unset, and the empty string then tells SetUp to skip.
    return name ? name : "";
}

} // namespace

TEST_F(LinkTest, EveryWin32OpenErrorGivesTheOpenStatusAndTheUsersReason) {
    struct Case {
        DWORD Error;
        OpenFailure Failure;
        const char* Reason;
    };
    const Case cases[] = {
        {ERROR_FILE_NOT_FOUND, OpenFailure::NoDevice, "нет такого устройства"},
        {ERROR_PATH_NOT_FOUND, OpenFailure::NoDevice, "нет такого устройства"},
        {ERROR_INVALID_NAME, OpenFailure::NoDevice, "нет такого устройства"},
        {ERROR_BAD_UNIT, OpenFailure::NoDevice, "нет такого устройства"},
        {ERROR_DEV_NOT_EXIST, OpenFailure::NoDevice, "нет такого устройства"},
        {ERROR_DEVICE_NOT_CONNECTED, OpenFailure::NoDevice, "нет такого устройства"},
        {ERROR_GEN_FAILURE, OpenFailure::NoDevice, "нет такого устройства"},
        {ERROR_ACCESS_DENIED, OpenFailure::Busy, "порт занят другой программой"},
        {ERROR_SHARING_VIOLATION, OpenFailure::Busy, "порт занят другой программой"},
        {ERROR_BUSY, OpenFailure::Busy, "порт занят другой программой"},
        {ERROR_INVALID_FUNCTION, OpenFailure::NotSerial, "устройство не является последовательным портом"},
        {ERROR_NOT_SUPPORTED, OpenFailure::NotSerial, "устройство не является последовательным портом"},
        {ERROR_NOT_ENOUGH_MEMORY, OpenFailure::Other, ""},
        {ERROR_SUCCESS, OpenFailure::Other, ""},
    };
    link.SetPortOverride("COM3");
    for (const auto& c : cases) {
        EXPECT_EQ(OpenFailureOfWin32(c.Error), c.Failure) << "error " << c.Error;
        link.SetPortFactory([&c](const std::string&) { return std::make_shared<RefusingPort>(c.Error); });
        EXPECT_EQ(link.OpenPort(), PortStatus::OpenFailed) << "error " << c.Error;
        EXPECT_FALSE(link.PortOpen());
        // Errors mapped to Other, such as ERROR_SUCCESS, expect an empty reason.
        EXPECT_EQ(link.OpenFailureReason(), c.Reason) << "error " << c.Error;
    }
}

TEST_F(LinkTest, PortIndexNamesComPortsAndTheVirtualCar) {
    for (int index = 0; index < 8; ++index) {
        settings.Set(SettingId::PortIndex, index);
        // Index i names COM(i+1): index 0 is COM1, index 7 is COM8, and the caption is the name
        // itself.
        EXPECT_EQ(link.PortName(), "COM" + std::to_string(index + 1));
        EXPECT_EQ(PortCaptionOf(link.PortName()), link.PortName());
    }
    // VirtualCarIndex names VirtualCarPort instead, whose caption differs from the port name.
    settings.Set(SettingId::PortIndex, VirtualCarIndex);
    EXPECT_EQ(link.PortName(), VirtualCarPort);
    EXPECT_EQ(PortCaptionOf(link.PortName()), "Виртуальный автомобиль");
}

TEST_F(LinkTest, SystemPortsFailWithTheStepThatFailed) {
    // A COM port that is not there, and a device that opens but is no serial port.
    struct Case {
        const char* Port;
        PortStatus Status;
        const char* Reason;
    };
    // No factory is set here. COM199 fails at the open; \\.\NUL opens but fails when the line
    // settings are read, and that later failure carries no reason.
    const Case cases[] = {
        {"COM199", PortStatus::OpenFailed, "нет такого устройства"},
        {"\\\\.\\NUL", PortStatus::ReadSettingsFailed, ""},
    };
    for (const auto& c : cases) {
        link.SetPortOverride(c.Port);
        EXPECT_EQ(link.OpenPort(), c.Status) << c.Port;
        EXPECT_FALSE(link.PortOpen()) << c.Port;
        EXPECT_EQ(link.OpenFailureReason(), c.Reason) << c.Port;
    }
}

// The rest needs a COM port with the virtual car behind it.
class MappedPortTest : public testing::Test {
protected:
    void SetUp() override {
        name = MappedPort();
        if (name.empty()) GTEST_SKIP() << "no COM port mapped to the virtual car (VELMOTRA_TEST_COM)";
        // On a failed open, the message carries the Win32 error from LastOpenError.
        ASSERT_TRUE(port.Open(name)) << name << ": Win32 error " << port.LastOpenError();
        LineSettings line;
        ASSERT_TRUE(port.ReadLineSettings(line));
        // Only the baud rate changes; the other line settings are written back as they were read.
        line.Baud = 10400;
        ASSERT_TRUE(port.ApplyLineSettings(line));
        ASSERT_TRUE(port.SetReadInterval(20));
        // Purging drops bytes left from earlier traffic, so each test starts with nothing queued.
        ASSERT_TRUE(port.Purge());
    }

    std::string name;
    WinSerialPort port{WinSerialPort::SpeedCheck::Skip};
};

TEST_F(MappedPortTest, WakeUpAndStartCommunicationAreEchoedAndAnswered) {
    // The line is held in break for 25 ms and released before the 5-byte request is written.
    ASSERT_TRUE(port.SetBreak(true));
    TCOMPortFunc::DelayMs(25);
    ASSERT_TRUE(port.SetBreak(false));
    const std::uint8_t request[] = {0x81, 0x10, 0xF1, 0x81, 0x03};
    ASSERT_EQ(port.Write(request, sizeof request, 1000), WriteResult::Done);

    std::uint8_t line[64]{};
    std::size_t got = 0;
    // Reads until the buffer is full or 500 ms pass without input. Each Read after Readable must
    // bring at least one byte, or the test stops.
    while (got < sizeof line && port.WaitReadable(500) == WaitResult::Readable) {
        const ReadResult read = port.Read(line + got, sizeof line - got, 500);
        ASSERT_GT(read.Count, 0u);
        got += read.Count;
    }
    // The echo, then a positive answer from the engine unit.
    const std::string bytes(reinterpret_cast<const char*>(line), got);
    const std::string echo(reinterpret_cast<const char*>(request), sizeof request);
    // The echo is looked for anywhere in what came back, and the answer is taken from just after
    // it.
    const auto at = bytes.find(echo);
    ASSERT_NE(at, std::string::npos);
    const std::string answer = bytes.substr(at + echo.size());
    ASSERT_GE(answer.size(), 4u);
    // Bytes 1 and 2 are the request's F1 and 10 in swapped order, and byte 3 is the request's
    // fourth byte 81 plus 40; byte 0 is not checked.
    EXPECT_EQ(static_cast<std::uint8_t>(answer[1]), 0xF1);
    EXPECT_EQ(static_cast<std::uint8_t>(answer[2]), 0x10);
    EXPECT_EQ(static_cast<std::uint8_t>(answer[3]), 0xC1);
}

TEST_F(MappedPortTest, WaitsEndOnTheirTimeOutOnASilentLine) {
    auto start = Clock::now();
    EXPECT_EQ(port.WaitReadable(150), WaitResult::TimedOut);
    // Allows a 10 ms margin below the requested timeout.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(140));
    EXPECT_EQ(port.QueuedCount(), 0);

    std::uint8_t data[4]{};
    start = Clock::now();
    const ReadResult read = port.Read(data, sizeof data, 150);
    EXPECT_EQ(read.Count, 0u);
    // With nothing received, the read returns no bytes, does not count as completed, and ends
    // between 140 ms and 2 s.
    EXPECT_FALSE(read.Completed);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(140));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
}

TEST_F(MappedPortTest, CloseWakesAThreadWaitingForInput) {
    // The waiter asks for 20 s, and Close on this thread must make it return Failed in under 5 s.
    auto waiter = std::async(std::launch::async, [this] {
        const auto start = Clock::now();
        const WaitResult result = port.WaitReadable(20000);
        return std::pair(result, Clock::now() - start);
    });
    port.Close();
    const auto [result, took] = waiter.get();
    EXPECT_EQ(result, WaitResult::Failed);
    EXPECT_LT(took, std::chrono::seconds(5));
    // After Close, a write fails as well.
    EXPECT_EQ(port.Write(reinterpret_cast<const std::uint8_t*>("x"), 1, 100), WriteResult::Failed);
}

} // namespace velmotra::test
