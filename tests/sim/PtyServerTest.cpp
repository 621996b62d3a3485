#include "link/PosixSerialPort.h"
#include "link/TCOMPortFunc.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace velmotra::test {
namespace {

// velmotra-cli serving the built-in car on a pseudo-terminal, for as long as the test runs.
class CliPty {
public:
    CliPty() {
        int out[2];
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const char* argv[] = {VELMOTRA_CLI, "sim", "--pty", nullptr};
        if (posix_spawn(&pid_, VELMOTRA_CLI, &actions, nullptr, const_cast<char**>(argv), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (FILE* lines = ::fdopen(out[0], "r")) {
            char path[256] = {};
            if (std::fgets(path, sizeof path, lines)) path_ = path;
            if (!path_.empty() && path_.back() == '\n') path_.pop_back();
            std::fclose(lines);
        }
    }
    ~CliPty() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    const std::string& Path() const { return path_; }

private:
    pid_t pid_ = -1;
    std::string path_;
};

TEST(PtyServer, TheRealPortTalksToTheVirtualCarThroughTheKernelsTty) {
    CliPty server;
    ASSERT_FALSE(server.Path().empty());
    SettingsInEffect settings;
    RecordingNotifier notifier;
    TCOMPortFunc link(settings, notifier);
    link.SetPortOverride(server.Path());
    ASSERT_EQ(link.OpenPort(), StatusPortOpened);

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

} // namespace
} // namespace velmotra::test
