#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace velmotra::test {

struct ProcessResult {
    int ExitCode = -1; // -1 when the program did not exit by itself (a signal ended it)
    std::string Out;
    std::string Err;
    long MaxResidentKb = 0; // the most memory the program held at once
};

// Runs a program to its end and collects what it printed.
ProcessResult RunProcess(const std::vector<std::string>& argv);

// A program the test talks to while it runs: the test waits for a text on its standard error, sends it a
// signal, and then collects the rest. A program still running when the object goes is killed.
class RunningProcess {
public:
    using Clock = std::chrono::steady_clock;

    explicit RunningProcess(const std::vector<std::string>& argv);
    ~RunningProcess();
    RunningProcess(const RunningProcess&) = delete;
    RunningProcess& operator=(const RunningProcess&) = delete;

    // Reads the program's output until its standard error holds text; false when the program ended or the
    // time-out passed first.
    bool WaitForError(const std::string& text, std::chrono::milliseconds timeout);
    void Signal(int signal);
    // Reads both outputs to their end and waits for the program; the time it ended is kept.
    ProcessResult Finish();
    Clock::time_point EndedAt() const { return ended_; }

private:
    // Reads what is there within timeout; false once both outputs are closed.
    bool Collect(std::chrono::milliseconds timeout);

    pid_t pid_ = -1;
    int fds_[2] = {-1, -1};
    ProcessResult result_;
    Clock::time_point ended_{};
};

// A program that keeps running while the test needs it; its first line of output is read at start, and it
// is asked to end (SIGTERM) when this object goes.
class BackgroundProcess {
public:
    explicit BackgroundProcess(const std::vector<std::string>& argv);
    ~BackgroundProcess();
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;

    const std::string& FirstLine() const { return firstLine_; }

private:
    pid_t pid_ = -1;
    std::string firstLine_;
};

} // namespace velmotra::test
