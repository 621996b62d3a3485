// How much CPU the exchange worker burns while it waits on the line: 100 exchanges against an adapter whose
// unit answers 25 ms after each request. The worker must block, not spin.

#include "ProcessClock.h"
#include "link/TCOMPortFunc.h"
#include "support/FakePort.h"
#include "support/RecordingNotifier.h"

#include <chrono>
#include <cstdio>

using namespace velmotra;
using bench::ProcessCpuSeconds;

namespace {} // namespace

int main(int argc, char** argv) {
    const int exchanges = argc > 1 ? std::atoi(argv[1]) : 100;
    auto port = std::make_shared<test::FakePort>();
    const std::vector<std::uint8_t> answer{0x86, 0xF1, 0x10, 0x61, 0x01, 0x10, 0x20, 0x30, 0xCA};
    port->Answer = test::ReplyTo([](const auto&) { return true; }, 25, answer);

    SettingsInEffect settings;
    test::RecordingNotifier notifier;
    TCOMPortFunc link(settings, notifier);
    link.SetPortFactory([&](const std::string&) { return port; });
    link.SetPortOverride("fake");
    if (link.OpenPort() != StatusPortOpened) return 2;

    int answered = 0;
    const double cpuStart = ProcessCpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    for (int i = 0; i < exchanges; ++i) {
        link.RequestData[0] = 0x21;
        link.RequestData[1] = 0x01;
        link.PurgePort();
        link.SendRequest(0x10, 0, 2);
        link.Events.ExchangeDone.Wait();
        answered += link.ResponseOk();
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double cpu = ProcessCpuSeconds() - cpuStart;
    link.ClosePort();

    const double share = cpu / wall;
    std::printf("exchanges: %d (answered %d)\nwall: %.3f s (%.1f ms per exchange)\ncpu: %.4f s\n"
                "cpu share: %.2f%% (target below 5%%)\n",
                exchanges, answered, wall, wall * 1000 / exchanges, cpu, share * 100);
    return answered == exchanges && share < 0.05 ? 0 : 1;
}
