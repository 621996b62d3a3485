// The live-data cycle through a virtual ELM327 as a ratio to the K-line cycle, on the same car in one run:
// 50 live-data requests (21 01, answered by 40 bytes) through the whole link each way. The ELM327 saves the
// worker's settle polls (it knows where a frame ends) but carries every byte twice over its serial side as
// text and waits a little after the last frame before it prints.

#include "sim/ScriptedUnit.h"
#include "sim/VirtualElmPort.h"
#include "sim/VirtualPort.h"

#include "LiveDataLoop.h"
#include "link/TCOMPortFunc.h"

#include <cstdio>
#include <cstdlib>

using namespace velmotra;

namespace {

constexpr int AnswerBytes = 40;

std::shared_ptr<VirtualCar> Car() {
    auto car = std::make_shared<VirtualCar>();
    auto unit = std::make_unique<ScriptedUnit>(0x10);
    Bytes data{0x61, 0x01};
    while (data.size() < AnswerBytes - 4)
        data.push_back(static_cast<std::uint8_t>(data.size()));
    unit->Add({0x21, 0x01}, AnswerFrame(0x10, data));
    car->Add(std::move(unit));
    return car;
}

struct Figures {
    bench::LiveDataRun Run;
    bool Connected = false;
};

Figures Measure(AdapterKind kind, int cycles) {
    const auto car = Car();
    SettingsInEffect settings;
    settings.Adapter = static_cast<int>(kind);
    bench::PrintingNotifier notifier;
    TCOMPortFunc link(settings, notifier);
    link.SetPortFactory([&](const std::string&) -> std::shared_ptr<SerialPort> {
        if (kind == AdapterKind::Elm327) return std::make_shared<VirtualElmPort>(car);
        return std::make_shared<VirtualPort>(car);
    });
    link.SetPortOverride("bench");
    Figures figures;
    if (link.OpenPort() != PortStatus::Opened || link.StartCommunication(0x10) != 1) return figures;
    figures.Connected = true;
    figures.Run = bench::RunLiveData(
        link, cycles, [&] { return link.ResponseOk() && link.ResponseBuffer[AnswerBytes - 1] != 0; });
    link.ClosePort();
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    const int cycles = argc > 1 ? std::atoi(argv[1]) : 50;
    const Figures kline = Measure(AdapterKind::KLine, cycles);
    const Figures elm = Measure(AdapterKind::Elm327, cycles);
    if (!kline.Connected || !elm.Connected) {
        std::fprintf(stderr, "no connection\n");
        return 2;
    }
    const double klineMean = kline.Run.WallMs / cycles;
    const double elmMean = elm.Run.WallMs / cycles;
    std::printf("cycles: %d (answered: K-line %d, ELM327 %d)\nK-line cycle: %.2f ms\nELM327 cycle: %.2f ms\n"
                "ratio ELM327 / K-line: %.3f\ncpu share: K-line %.2f%%, ELM327 %.2f%%\n",
                cycles, kline.Run.Answered, elm.Run.Answered, klineMean, elmMean, elmMean / klineMean,
                100 * kline.Run.CpuMs / kline.Run.WallMs, 100 * elm.Run.CpuMs / elm.Run.WallMs);
    return kline.Run.Answered == cycles && elm.Run.Answered == cycles ? 0 : 1;
}
