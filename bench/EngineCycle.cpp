// The engine table page on the virtual car against the protocol's own timing: 50 polling passes of an R83
// and an E2 unit type, each pass records 0x03 and 0x01, through the polling thread, the worker and the
// decoder with line timing. The model of a pass is the two exchanges' own time, stretched to the request
// interval when it is shorter.

#include "LiveDataLoop.h"

#include "engine/ECU_Thread.h"
#include "engine/EngineView.h"
#include "link/Notifier.h"
#include "link/TCOMPortFunc.h"
#include "link/TErrorECU.h"
#include "sim/VirtualPort.h"
#include "sim/car/EngineCars.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

using namespace velmotra;

namespace {

// Notes when each live record was shown, and the process's CPU time then: passes are measured from the
// first shown record to the last, so that opening the port and starting communication stay out.
class TimingView : public EngineView {
public:
    void Started(const std::string&) override {}
    void Ended(const std::string&, const std::string&) override {}
    void SetStatus(int, const std::string&) override {}
    void RefreshLive(std::span<const std::string>) override {
        const auto now = std::chrono::steady_clock::now();
        const double cpu = bench::ProcessCpuSeconds();
        if (Refreshes++ == 0) {
            First = now;
            FirstCpu = cpu;
        }
        Last = now;
        LastCpu = cpu;
    }
    void FillGrid(EngineGrid, std::span<const std::string>) override {}
    void SetPassport(PassportGrid, int, const std::string&) override {}
    void ShowFaults(std::span<const FaultRow>) override {}
    void ShowActuator(int, const std::string&, int, bool) override {}

    // Written by the decoder thread only, read after it has been joined.
    int Refreshes = 0;
    std::chrono::steady_clock::time_point First{}, Last{};
    double FirstCpu = 0, LastCpu = 0;
};

struct Case {
    const char* Car;
    int UnitType;
    int AdcAnswerBytes;  // record 0x03 framed
    int LiveAnswerBytes; // record 0x01 framed
};

// One case; returns whether it met its targets.
bool Measure(const Case& c, int passes) {
    SettingsInEffect settings;
    bench::PrintingNotifier notifier;
    TCOMPortFunc link(settings, notifier);
    auto car = MakeNamedCar(c.Car, VirtualCar::Clock::now());
    link.SetPortFactory([&](const std::string&) { return std::make_shared<VirtualPort>(car); });
    link.SetPortOverride("sim");
    TimingView view;
    EngineRequests requests;
    TErrorECU errors;
    const auto dir = std::filesystem::temp_directory_path() / "velmotra-bench";
    ECU_Thread thread(link, view, requests, errors, dir, c.UnitType);
    thread.MaxPasses = passes + 1;
    thread.Start();
    thread.Join();
    const double wallMs = std::chrono::duration<double, std::milli>(view.Last - view.First).count();
    const double cpuMs = (view.LastCpu - view.FirstCpu) * 1000;

    const int p3 = settings.Get(SettingId::P3Interval);
    const double exchanges =
        bench::ExchangeModelMs(6, c.AdcAnswerBytes, p3) + bench::ExchangeModelMs(6, c.LiveAnswerBytes, p3);
    const double model = std::max<double>(exchanges, settings.Get(SettingId::RequestInterval));
    const double mean = wallMs / passes;
    std::printf("%s (type %d): %d passes, %d refreshes, mean pass %.2f ms, model %.2f ms, ratio %.4f "
                "(target at most 1.03), cpu share %.2f%% (target below 2%%)\n",
                c.Car, c.UnitType, passes, view.Refreshes, mean, model, mean / model, 100 * cpuMs / wallMs);
    return view.Refreshes == passes + 1 && mean / model <= 1.03 && cpuMs / wallMs < 0.02;
}

} // namespace

int main(int argc, char** argv) {
    const int passes = argc > 1 ? std::atoi(argv[1]) : 50;
    const Case cases[] = {{"j51r83", 7, 13, 38}, {"j72e2", 9, 13, 42}};
    bool met = true;
    for (const auto& c : cases)
        met = Measure(c, passes) && met;
    return met ? 0 : 1;
}
