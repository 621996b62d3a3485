#pragma once

#include "link/Notifier.h"
#include "link/TCOMPortFunc.h"
#include "sim/VirtualAdapter.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>

namespace velmotra::bench {

// Message boxes of a benchmark go to standard error, where they spoil no figure.
class PrintingNotifier : public Notifier {
public:
    void Show(MessageKind, const std::string& title, const std::string& text) override {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    }
};

// CPU time the whole process has used, every thread included.
inline double ProcessCpuSeconds() {
    timespec ts{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// The protocol's own time for one exchange on the virtual car: the request's bytes, P2, the answer's first
// byte, the worker's settle polls (21 ms apart until two agree; the first comes with the first byte, the
// count settles at the first poll after the last byte) and P3. Anything above it is the program's own
// overhead.
inline double ExchangeModelMs(int requestBytes, int answerBytes, int p3Ms) {
    constexpr double P2Ms = 25;
    constexpr double PollMs = 21;
    const double byteMs = std::chrono::duration<double, std::milli>(VirtualAdapter::ByteTime(10400)).count();
    const double lastByteMs = (answerBytes - 1) * byteMs;
    const double settleMs = PollMs * (std::ceil(lastByteMs / PollMs) + 1);
    return requestBytes * byteMs + P2Ms + byteMs + settleMs + p3Ms;
}

struct LiveDataRun {
    int Answered = 0;
    double WallMs = 0;
    double CpuMs = 0;
};

// count live-data exchanges (21 01 to the engine unit), one after the other as a polling thread runs them.
inline LiveDataRun RunLiveData(TCOMPortFunc& link, int count, const std::function<bool()>& answered) {
    LiveDataRun run;
    const double cpuStart = ProcessCpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        link.Request(0x10, {0x21, 0x01});
        link.AwaitAnswer();
        run.Answered += answered();
        link.EndExchange();
    }
    run.WallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    run.CpuMs = (ProcessCpuSeconds() - cpuStart) * 1000;
    return run;
}

} // namespace velmotra::bench
