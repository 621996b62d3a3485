// The engine window offscreen on the virtual car: what one refresh costs (the table page's twenty-odd rows
// and the y=F(x) plot; the graph page's eight rows) and what share of a core the window's thread and the
// whole program take while a live page polls at the wire's pace.
//
//     engine_window [TYPE [SECONDS]]            the figures (type 2 and 10 seconds by default)
//     engine_window --shots FOLDER [TYPE]       pictures of the pages during a run instead

#include "engine/window/TECU.h"

#include "core/AppContext.h"
#include "engine/EngineCatalogue.h"
#include "link/Notifier.h"
#include "sim/VirtualPort.h"
#include "sim/car/NamedCars.h"
#include "widgets/GraphStack.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTest>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>

using namespace velmotra;

namespace {

class QuietNotifier : public Notifier {
public:
    void Show(MessageKind, const std::string&, const std::string& text) override {
        std::cerr << text << "\n";
    }
};

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Values that change every call, as a running engine's do.
std::vector<Value> Values(std::size_t count, int step) {
    std::vector<Value> values(count);
    for (std::size_t i = 0; i < count; ++i) {
        const int whole = (static_cast<int>(i) * 37 + step * 3) % 100;
        values[i] = {whole + (step % 10) / 10.0, std::to_string(whole) + "." + std::to_string(step % 10)};
    }
    return values;
}

struct RefreshCost {
    double WallUs;
    double CpuUs; // the window thread's own time: what other programs on a busy machine take stays out
};

// One refresh as the decoder hands it, with the repaint and replots it causes.
RefreshCost MeasureRefresh(TECU& window, int page, int refreshes) {
    window.ShowPage(page);
    QTest::qWait(50);
    const std::size_t count = window.Profile()->ParamNames.size();
    QElapsedTimer timer;
    timer.start();
    const double cpu = ThreadCpuSeconds();
    for (int i = 0; i < refreshes; ++i) {
        window.RefreshLive(Values(count, i));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    return {static_cast<double>(timer.nsecsElapsed()) / 1000.0 / refreshes,
            (ThreadCpuSeconds() - cpu) * 1e6 / refreshes};
}

// Pictures of the live pages during a run, for the README: each page shown for a few seconds of polling, then
// the window grabbed.
int Shots(TECU& window, const QString& folder) {
    QDir().mkpath(folder);
    struct Shot {
        int Page;
        const char* File;
    };
    const Shot shots[] = {{PageGraph, "engine-graphs.png"},
                          {PageTable, "engine-table.png"},
                          {PageFaults, "engine-faults.png"},
                          {PagePassport, "engine-passport.png"}};
    window.Start();
    for (const Shot& shot : shots) {
        window.ShowPage(shot.Page);
        QTest::qWait(shot.Page == PageGraph ? 12000 : 3000);
        window.grab().save(QDir(folder).filePath(QString::fromUtf8(shot.File)));
    }
    window.Stop();
    (void)QTest::qWaitFor([&] { return !window.Running(); }, 10000);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const bool shots = argc > 2 && std::string(argv[1]) == "--shots";
    const int first = shots ? 3 : 1;
    const int unitType = argc > first ? std::atoi(argv[first]) : 2;
    const int seconds = argc > first + 1 ? std::atoi(argv[first + 1]) : 10;

    const auto dir = std::filesystem::temp_directory_path() / "velmotra-engine-window-bench";
    std::filesystem::create_directories(dir);
    QuietNotifier notifier;
    AppContext context(notifier);
    context.ProgramDir = dir;
    std::shared_ptr<VirtualCar> car;
    for (const NamedCar& named : NamedCars())
        if (named.EngineType == unitType && !car) car = MakeNamedCar(named.Name, VirtualCar::Clock::now());
    if (!car) car = MakeNamedCar("", VirtualCar::Clock::now());
    context.Link.SetPortFactory([car](const std::string&) { return std::make_shared<VirtualPort>(car); });
    context.Link.SetPortOverride("sim");

    TECU window(context);
    window.Open(unitType);
    window.resize(1280, 1000);
    // The predefined set with the most graphs: eight where the type has one.
    int graphSet = 0;
    for (int set = 0; set < 9; ++set)
        if (SetEntries(*window.Profile(), set).size() > SetEntries(*window.Profile(), graphSet).size())
            graphSet = set;
    window.ShowPage(PageGraph);
    QTest::keyClick(&window, static_cast<Qt::Key>(Qt::Key_1 + graphSet));
    if (shots) {
        window.resize(1280, 1000);
        return Shots(window, QString::fromLocal8Bit(argv[2]));
    }
    std::printf("engine window, unit type %d (%s), %d graphs\n", unitType,
                std::string(window.Profile()->Caption).c_str(), window.Graphs()->ShownCount());

    const int refreshes = 500;
    const RefreshCost table = MeasureRefresh(window, PageTable, refreshes);
    const RefreshCost graphs = MeasureRefresh(window, PageGraph, refreshes);
    std::printf("one refresh, table page (table + y=F(x)): %8.1f us wall, %8.1f us CPU\n", table.WallUs,
                table.CpuUs);
    std::printf("one refresh, graph page (eight graphs):   %8.1f us wall, %8.1f us CPU\n", graphs.WallUs,
                graphs.CpuUs);
    std::printf(
        "one refresh, both added:                  %8.1f us wall, %8.1f us CPU   (target < 2000 us)\n",
        table.WallUs + graphs.WallUs, table.CpuUs + graphs.CpuUs);

    for (const int page : {PageGraph, PageTable}) {
        window.ShowPage(page);
        window.Start();
        // Past the start of communication.
        (void)QTest::qWaitFor([&] { return window.Requests().LinkUp.load() == 1; }, 10000);
        QTest::qWait(500);
        const double wallStart = static_cast<double>(std::chrono::duration_cast<std::chrono::microseconds>(
                                                         std::chrono::steady_clock::now().time_since_epoch())
                                                         .count()) *
                                 1e-6;
        const double threadStart = ThreadCpuSeconds();
        const double processStart = ProcessCpuSeconds();
        QTest::qWait(seconds * 1000);
        const double wall = static_cast<double>(std::chrono::duration_cast<std::chrono::microseconds>(
                                                    std::chrono::steady_clock::now().time_since_epoch())
                                                    .count()) *
                                1e-6 -
                            wallStart;
        const double thread = ThreadCpuSeconds() - threadStart;
        const double process = ProcessCpuSeconds() - processStart;
        window.Stop();
        (void)QTest::qWaitFor([&] { return !window.Running(); }, 10000);
        std::printf(
            "page %d polling %ds on the virtual car: window thread %5.2f%% of a core, whole program %5.2f%% "
            "(target < 10%%)\n",
            page + 1, seconds, 100.0 * thread / wall, 100.0 * process / wall);
    }
    window.close();
    std::filesystem::remove_all(dir);
    return 0;
}
