#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace velmotra::test {

struct ProcessResult {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

// Runs a program to its end and collects what it printed.
ProcessResult RunProcess(const std::vector<std::string>& argv);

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
