// The exchange cycle on the virtual car against the protocol's own timing: 50 live-data requests (21 01,
// answered by 40 bytes) through the whole link with line timing. The model of one cycle is the request's
// bytes, P2, the answer's first byte, the worker's settle polls (21 ms apart until two agree) and P3;
// anything above it is the program's own overhead.

#include "sim/ScriptedUnit.h"
#include "sim/VirtualAdapter.h"
#include "sim/VirtualPort.h"

#include "LiveDataLoop.h"
#include "link/Notifier.h"
#include "link/TCOMPortFunc.h"

#include <chrono>
#include <cmath>
#include <cstdio>

using namespace velmotra;

namespace {

constexpr int RequestBytes = 6;
constexpr int AnswerBytes = 40;

} // namespace

int main(int argc, char** argv) {
    const int cycles = argc > 1 ? std::atoi(argv[1]) : 50;
    auto car = std::make_shared<VirtualCar>();
    auto unit = std::make_unique<ScriptedUnit>(0x10);
    Bytes data{0x61, 0x01};
    while (data.size() < AnswerBytes - 4)
        data.push_back(static_cast<std::uint8_t>(data.size()));
    unit->Add({0x21, 0x01}, AnswerFrame(0x10, data));
    car->Add(std::move(unit));

    SettingsInEffect settings;
    bench::PrintingNotifier notifier;
    TCOMPortFunc link(settings, notifier);
    link.SetPortFactory([&](const std::string&) { return std::make_shared<VirtualPort>(car); });
    link.SetPortOverride("sim");
    if (link.OpenPort() != PortStatus::Opened || link.StartCommunication(0x10) != 1) {
        std::fprintf(stderr, "no connection\n");
        return 2;
    }

    const auto run = bench::RunLiveData(
        link, cycles, [&] { return link.ResponseOk() && link.ResponseBuffer[AnswerBytes - 1] != 0; });
    link.ClosePort();
    const int answered = run.Answered;
    const double wallMs = run.WallMs;
    const double cpuMs = run.CpuMs;

    const double mean = wallMs / cycles;
    const double model =
        bench::ExchangeModelMs(RequestBytes, AnswerBytes, settings.Get(SettingId::P3Interval));
    std::printf("cycles: %d (answered %d)\nmean cycle: %.2f ms\nprotocol model: %.2f ms\n"
                "ratio: %.4f (target at most 1.03)\ncpu share: %.2f%% (target below 5%%)\n",
                cycles, answered, mean, model, mean / model, 100 * cpuMs / wallMs);
    return answered == cycles && mean / model <= 1.03 && cpuMs / wallMs < 0.05 ? 0 : 1;
}
