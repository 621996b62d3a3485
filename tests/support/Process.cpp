/*
 * Starts test programs with posix_spawn, their standard output and error fed into pipes.
 * RunProcess is a RunningProcess finished at once. A RunningProcess keeps both read ends and fills
 * its ProcessResult through Collect: WaitForError calls it with the time it has left, and Finish
 * calls it without a limit until both pipes close, then reaps the child. BackgroundProcess pipes
 * only standard output, reads the first line in its constructor and then drops the pipe. The
 * parent closes each write end right after the spawn, so a read returns zero once the child's
 * copies are gone.
 */
#include "Process.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>

// posix_spawn takes the environment explicitly, so the child gets the test's current one,
// including variables a test has just set.
extern char** environ;

namespace velmotra::test {

namespace {

struct Pipe {
    int Read = -1;
    int Write = -1;
    // When pipe fails, both ends stay -1.
    Pipe() {
        int fds[2];
        if (::pipe(fds) == 0) {
            Read = fds[0];
            Write = fds[1];
        }
    }
};

// args[0] is taken as a path and is not looked up in PATH, and pid is -1 when the spawn fails.
// With err below zero the child keeps the test's own standard error. The read ends are closed in
// the child so that only the parent holds them.
pid_t Spawn(const std::vector<std::string>& argv, int out, int err, const std::vector<int>& closeInChild) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    if (err >= 0) posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
    for (int fd : closeInChild)
        posix_spawn_file_actions_addclose(&actions, fd);
    std::vector<char*> args;
    for (const auto& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

} // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv) {
    RunningProcess process(argv);
    return process.Finish();
}

RunningProcess::RunningProcess(const std::vector<std::string>& argv) {
    Pipe out, err;
    // Both pipes exist before the spawn so the child can be given their write ends. The parent
    // then closes its write ends; otherwise Collect would never see end of file.
    pid_ = Spawn(argv, out.Write, err.Write, {out.Read, err.Read});
    ::close(out.Write);
    ::close(err.Write);
    fds_[0] = out.Read;
    fds_[1] = err.Read;
}

RunningProcess::~RunningProcess() {
    for (int fd : fds_)
        if (fd >= 0) ::close(fd);
    // pid_ is -1 once Finish has reaped the child, so only a child that is still unfinished is
    // killed and reaped here.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
}

bool RunningProcess::Collect(std::chrono::milliseconds timeout) {
    // Both pipes are read together, so a child that fills one of them never blocks.
    std::array<pollfd, 2> fds{{{fds_[0], POLLIN, 0}, {fds_[1], POLLIN, 0}}};
    std::array<std::string*, 2> sinks{&result_.Out, &result_.Err};
    if (fds_[0] < 0 && fds_[1] < 0) return false;
    // A poll that times out or fails reads nothing but reports the pipes as still open, so
    // WaitForError's own deadline decides when to stop. Descriptors already set to -1 are skipped
    // by poll.
    if (::poll(fds.data(), fds.size(), static_cast<int>(timeout.count())) <= 0) return true;
    for (std::size_t i = 0; i < fds.size(); ++i) {
        if (fds[i].fd < 0 || !fds[i].revents) continue;
        char buffer[4096];
        // Each call does one read of at most 4096 bytes per ready pipe. A return of zero (end of
        // file) or an error closes that pipe and marks it -1 for good.
        const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
        if (n > 0) {
            sinks[i]->append(buffer, static_cast<std::size_t>(n));
        } else {
            ::close(fds_[i]);
            fds_[i] = -1;
        }
    }
    return fds_[0] >= 0 || fds_[1] >= 0;
}

bool RunningProcess::WaitForError(const std::string& text, std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    while (result_.Err.find(text) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        // left is worked out afresh on each turn, so many short reads still end at the one
        // deadline. The text is checked once more because the last Collect may have brought it in.
        if (left.count() <= 0 || !Collect(left)) return result_.Err.find(text) != std::string::npos;
    }
    return true;
}

void RunningProcess::Signal(int signal) {
    if (pid_ > 0) ::kill(pid_, signal);
}

ProcessResult RunningProcess::Finish() {
    // A timeout of -1 makes poll wait without limit, so the loop ends only when the child has
    // closed both outputs.
    while (Collect(std::chrono::milliseconds(-1))) {
    }
    int status = 0;
    rusage usage{};
    // wait4 also returns the child's resource usage (ru_maxrss is in kilobytes on Linux). A child
    // ended by a signal leaves ExitCode at -1. Setting pid_ to -1 keeps the destructor from
    // signalling it again.
    if (pid_ > 0 && ::wait4(pid_, &status, 0, &usage) == pid_) {
        ended_ = Clock::now();
        if (WIFEXITED(status)) result_.ExitCode = WEXITSTATUS(status);
        result_.MaxResidentKb = usage.ru_maxrss;
        pid_ = -1;
    }
    return result_;
}

BackgroundProcess::BackgroundProcess(const std::vector<std::string>& argv) {
    Pipe out;
    // Only standard output is piped; standard error stays the test's own.
    pid_ = Spawn(argv, out.Write, -1, {out.Read});
    ::close(out.Write);
    char c = 0;
    // The constructor blocks until the child prints a newline or closes its output. The newline is
    // not kept.
    while (::read(out.Read, &c, 1) == 1 && c != '\n')
        firstLine_ += c;
    ::close(out.Read);
}

BackgroundProcess::~BackgroundProcess() {
    // After SIGTERM the destructor waits for the child to end.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
}

} // namespace velmotra::test
