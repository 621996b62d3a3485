// The engine table page on the virtual car against the protocol's own timing: 50 polling passes of one type
// of each kind of cycle (records 0x03 and 0x01 at 0x10 or, for MP7.0, at 0x11 after its timing request;
// the Mikas 11ET's security access, then records 0x03, 0x07 and 0x08), through the polling thread, the
// worker and the decoder with line timing. The model of a pass is its exchanges' own time, stretched to the
// request interval when it is shorter; the passes are timed from the first shown record to the last, after
// the start, the timing request and the security access.

#include "LiveDataLoop.h"

#include "engine/ECU_Thread.h"
#include "engine/EngineView.h"
#include "link/Notifier.h"
#include "link/TCOMPortFunc.h"
#include "link/TErrorECU.h"
#include "sim/VirtualPort.h"
#include "sim/car/NamedCars.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

using namespace velmotra;

namespace {

// Notes when each live record was shown, and the process's CPU time then: passes are measured from the
// first shown record to the last, so that opening the port and starting communication stay out.
class TimingView : public EngineView {
public:
    void Started(const std::string&) override {}
    void Ended(const std::string&, const std::string&) override {}
    void SetStatus(int, const std::string&) override {}
    void RefreshLive(std::span<const Value>) override {
        const auto now = std::chrono::steady_clock::now();
        const double cpu = bench::ProcessCpuSeconds();
        // A pass may show more than one record: it ends with its last.
        if (++Refreshes == PerPass) {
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

    int PerPass = 1; // records a pass shows
    // Written by the decoder thread only, read after it has been joined.
    int Refreshes = 0;
    std::chrono::steady_clock::time_point First{}, Last{};
    double FirstCpu = 0, LastCpu = 0;
};

struct Case {
    const char* Car;
    int UnitType;
    std::vector<std::uint8_t> Cycle; // the records of one table-page pass, in order
    int Shown = 1;                   // how many of them the table shows
};

// The bytes on the line for one request of a pass and its answer, from the car's own record sizes.
double CycleModelMs(const Case& c, int p3) {
    const auto* entry = FindEngineCar(c.Car);
    double ms = 0;
    for (const std::uint8_t id : c.Cycle) {
        std::size_t size = 0;
        for (const auto& record : entry->Engine.Records.Lengths)
            if (record.Id == id) size = std::max(size, record.Size);
        // Header and checksum, and the length byte of a long answer.
        const std::size_t framed = size + 4 + (size > 63 ? 1 : 0);
        ms += bench::ExchangeModelMs(6, static_cast<int>(framed), p3);
    }
    return ms;
}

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
    view.PerPass = c.Shown;
    thread.MaxPasses = passes + 1;
    thread.Start();
    thread.Join();
    const double wallMs = std::chrono::duration<double, std::milli>(view.Last - view.First).count();
    const double cpuMs = (view.LastCpu - view.FirstCpu) * 1000;

    const double exchanges = CycleModelMs(c, settings.Get(SettingId::P3Interval));
    const double model = std::max<double>(exchanges, settings.Get(SettingId::RequestInterval));
    const double mean = wallMs / passes;
    std::printf("%s (type %d): %d passes, %d refreshes, mean pass %.2f ms, model %.2f ms, ratio %.4f "
                "(target at most 1.03), cpu share %.2f%% (target below 2%%)\n",
                c.Car, c.UnitType, passes, view.Refreshes, mean, model, mean / model, 100 * cpuMs / wallMs);
    return view.Refreshes == (passes + 1) * c.Shown && mean / model <= 1.03 && cpuMs / wallMs < 0.02;
}

} // namespace

int main(int argc, char** argv) {
    const int passes = argc > 1 ? std::atoi(argv[1]) : 50;
    const Case cases[] = {
        {"j51r83", 7, {0x03, 0x01}},  {"j72e2", 9, {0x03, 0x01}},  {"m797e3", 6, {0x03, 0x01}},
        {"me1797", 10, {0x03, 0x01}}, {"mp70e3", 4, {0x03, 0x01}}, {"m11et", 32, {0x03, 0x07, 0x08}, 2},
    };
    bool met = true;
    for (const auto& c : cases)
        met = Measure(c, passes) && met;
    return met ? 0 : 1;
}
