#include "Process.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>

extern char** environ;

namespace velmotra::test {

namespace {

struct Pipe {
    int Read = -1;
    int Write = -1;
    Pipe() {
        int fds[2];
        if (::pipe(fds) == 0) {
            Read = fds[0];
            Write = fds[1];
        }
    }
};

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
    ProcessResult result;
    Pipe out, err;
    const pid_t pid = Spawn(argv, out.Write, err.Write, {out.Read, err.Read});
    ::close(out.Write);
    ::close(err.Write);
    // Both pipes are read together, so a child that fills one of them never blocks.
    std::array<pollfd, 2> fds{{{out.Read, POLLIN, 0}, {err.Read, POLLIN, 0}}};
    std::array<std::string*, 2> sinks{&result.Out, &result.Err};
    int open = 2;
    while (open > 0 && ::poll(fds.data(), fds.size(), -1) > 0) {
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || !fds[i].revents) continue;
            char buffer[4096];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.ExitCode = WEXITSTATUS(status);
    return result;
}

BackgroundProcess::BackgroundProcess(const std::vector<std::string>& argv) {
    Pipe out;
    pid_ = Spawn(argv, out.Write, -1, {out.Read});
    ::close(out.Write);
    char c = 0;
    while (::read(out.Read, &c, 1) == 1 && c != '\n')
        firstLine_ += c;
    ::close(out.Read);
}

BackgroundProcess::~BackgroundProcess() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
}

} // namespace velmotra::test
