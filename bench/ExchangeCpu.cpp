// How much CPU the exchange worker burns while it waits on the line: 100 exchanges against an adapter whose
// unit answers 25 ms after each request. The worker must block, not spin.

#include "LiveDataLoop.h"
#include "link/TCOMPortFunc.h"
#include "support/FakePort.h"
#include "support/RecordingNotifier.h"

#include <cstdio>

using namespace velmotra;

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
    if (link.OpenPort() != PortStatus::Opened) return 2;

    const auto run = bench::RunLiveData(link, exchanges, [&] { return link.ResponseOk(); });
    link.ClosePort();

    const double share = run.CpuMs / run.WallMs;
    std::printf("exchanges: %d (answered %d)\nwall: %.3f s (%.1f ms per exchange)\ncpu: %.4f s\n"
                "cpu share: %.2f%% (target below 5%%)\n",
                exchanges, run.Answered, run.WallMs / 1000, run.WallMs / exchanges, run.CpuMs / 1000,
                share * 100);
    return run.Answered == exchanges && share < 0.05 ? 0 : 1;
}
