// The program's CPU share while the EMUR window polls the built-in car's unit with its seven graphs: the
// window shown, its diagnosis started, the event loop run for a while; the share is the process's CPU time
// (every thread: the window, the polling and decoding threads, the exchange worker and the virtual car)
// over the wall time.

#include "LiveDataLoop.h"
#include "core/AppContext.h"

#include "link/TCOMPortFunc.h"
#include "link/TErrorECU.h"
#include "sim/SimPortFactory.h"
#include "steering/window/TEMURForm.h"
#include "widgets/GraphStack.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

int main(int argc, char** argv) {
    using namespace velmotra;
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 20;
    QApplication app(argc, argv);
    bench::PrintingNotifier notifier;
    AppContext context(notifier, std::filesystem::temp_directory_path() / "velmotra-steering-bench");
    SettingsInEffect& settings = context.Settings;
    // The request interval in ms (100 to 1000) as a second argument; the settings' default otherwise.
    if (argc > 2) settings.Set(SettingId::RequestInterval, std::atoi(argv[2]));
    TCOMPortFunc& link = context.Link;
    link.SetPortFactory(MakeSimPortFactory());
    link.SetPortOverride("sim");
    const auto dir = context.ProgramDir;
    std::filesystem::create_directories(dir / "LOG");

    TEMURForm form(context);
    form.resize(1280, 1000);
    form.show();
    form.StartDiagnosis();
    // The event loop runs as the program's does, blocked while there is nothing to do.
    const auto runFor = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    };
    // Let the graphs fill before measuring, so the figure is the steady state's.
    runFor(3000);

    const double cpuStart = bench::ProcessCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    runFor(seconds * 1000);
    const double cpu = bench::ProcessCpuSeconds() - cpuStart;
    const double wallS = static_cast<double>(wall.elapsed()) / 1000.0;

    form.StopDiagnosis();
    while (form.Busy())
        runFor(50);
    std::printf("EMUR window, 7 graphs, interval %d ms, %.1f s: CPU %.2f s, share of one core %.1f%% "
                "(graph elements %d, readout %s)\n",
                settings.Get(SettingId::RequestInterval), wallS, cpu, 100.0 * cpu / wallS,
                form.Graphs()->ElementCount(0), form.Graphs()->Readout(0)->text().toUtf8().constData());
    return 0;
}
