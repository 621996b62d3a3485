#include "OutsideClient.h"
#include "SimFixture.h"

#include "link/PosixSerialPort.h"
#include "link/TCOMPortFunc.h"
#include "support/Process.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

extern char** environ;

namespace velmotra::test {
namespace {

TEST(PtyServer, TheRealPortTalksToTheVirtualCarThroughTheKernelsTty) {
    // velmotra-cli serving the built-in car on a pseudo-terminal, for as long as the test runs.
    BackgroundProcess server({VELMOTRA_CLI, "sim", "--pty"});
    ASSERT_FALSE(server.FirstLine().empty());
    SettingsInEffect settings;
    RecordingNotifier notifier;
    TCOMPortFunc link(settings, notifier);
    link.SetPortOverride(server.FirstLine());
    ASSERT_EQ(link.OpenPort(), PortStatus::Opened);

    ASSERT_EQ(link.StartCommunication(0x10), 1);
    link.RequestData[0] = 0x1A;
    link.RequestData[1] = 0x9A;
    link.PurgePort();
    ASSERT_TRUE(link.SendRequest(0x10, 0, 2));
    link.Events.ExchangeDone.Wait();
    ASSERT_TRUE(link.ResponseOk());
    EXPECT_EQ(link.ResponseBuffer[1], 0xF1);
    EXPECT_EQ(link.ResponseBuffer[3], 0x5A);
    EXPECT_EQ(link.ResponseBuffer[5], 'B');
    link.ClosePort();
    EXPECT_TRUE(notifier.Messages().empty());
}

constexpr int Gaps[] = {2};
// Fast enough for the echoes of a flood to fill the client's input within a fraction of a second.
constexpr int FloodBaud = 4000000;

// A client that has gone takes with it the answer it did not wait for and the echoes it never read.
TEST(PtyServer, ANewClientFindsNothingMeantForTheOneBefore) {
    BackgroundProcess server({VELMOTRA_CLI, "sim", "--pty"});
    ASSERT_FALSE(server.FirstLine().empty());
    {
        OutsideClient gone(server.FirstLine());
        ASSERT_TRUE(gone.Opened());
        // A StartCommunication whose answer comes after the client has gone, and the echoes of a burst of
        // bytes it does not wait for (a third of a second of them at the line's speed).
        EXPECT_EQ(gone.Send(RequestFrame(0x10, {0x81}), Gaps), "");
        EXPECT_EQ(gone.Flood(300, 10400), 300u);
    }
    // Another program, started a moment later: the kernel keeps what the last client left unread for the
    // next one to open the device, and only the server's emptying it on the close stands between them.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    OutsideClient next(server.FirstLine());
    ASSERT_TRUE(next.Opened());
    EXPECT_TRUE(next.ReceiveFrame(300).empty()) << "nothing left over";
    EXPECT_EQ(next.Send(RequestFrame(0x10, {0x81}), Gaps), "");
    EXPECT_EQ(next.ReceiveFrame(1000), AnswerFrame(0x10, Bytes{0xC1, 0xEF, 0x8F}));
}

// `velmotra-cli sim --pty` run by the test itself, to see how soon it ends on SIGTERM.
class PtyProcess {
public:
    PtyProcess() {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        const char* argv[] = {VELMOTRA_CLI, "sim", "--pty", nullptr};
        if (::posix_spawn(&pid_, VELMOTRA_CLI, &actions, nullptr, const_cast<char**>(argv), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        char c = 0;
        while (::read(out[0], &c, 1) == 1 && c != '\n')
            path_ += c;
        ::close(out[0]);
        if (pid_ > 0) pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    }
    ~PtyProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (pidfd_ >= 0) ::close(pidfd_);
    }
    PtyProcess(const PtyProcess&) = delete;
    PtyProcess& operator=(const PtyProcess&) = delete;

    const std::string& Path() const { return path_; }

    // Sends SIGTERM; whether the process ended within limit.
    bool EndsWithin(std::chrono::milliseconds limit) {
        if (pid_ <= 0 || pidfd_ < 0) return false;
        ::kill(pid_, SIGTERM);
        pollfd exited{pidfd_, POLLIN, 0};
        const bool ended = ::poll(&exited, 1, static_cast<int>(limit.count())) == 1;
        if (!ended) ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return ended;
    }

private:
    pid_t pid_ = -1;
    int pidfd_ = -1;
    std::string path_;
};

struct StopCase {
    const char* Name;
    bool Flood; // a client writes a lot and reads nothing, until the server can write no more to it
    bool Leave; // and then goes
};

void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.Name;
}

class PtyStopTest : public testing::TestWithParam<StopCase> {};

TEST_P(PtyStopTest, SigtermEndsTheServerWithinASecond) {
    PtyProcess server;
    ASSERT_FALSE(server.Path().empty());
    std::optional<OutsideClient> client;
    if (GetParam().Flood) {
        client.emplace(server.Path());
        ASSERT_TRUE(client->Opened());
        EXPECT_GT(client->Flood(1 << 16, FloodBaud), 0u);
        // The kernel holds 4 KiB for a reader; past that the server's writes find no room.
        ASSERT_TRUE(client->Holds(4095, 5000));
    }
    if (GetParam().Leave) client.reset();
    EXPECT_TRUE(server.EndsWithin(std::chrono::seconds(1)));
}

INSTANTIATE_TEST_SUITE_P(States, PtyStopTest,
                         testing::Values(StopCase{"NoClientYet", false, false},
                                         StopCase{"AClientThatReadsNothing", true, false},
                                         StopCase{"AfterAClientThatReadNothingLeft", true, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace velmotra::test
