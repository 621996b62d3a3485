// One refresh of eight strip-chart rows as the graphs page does it every polling cycle: the samples, the
// readout texts and the replot of all eight graphs, on full traces, offscreen.

#include "widgets/GraphStack.h"
#include "widgets/XYPlot.h"

#include <qcustomplot.h>

#include <QApplication>

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>

using namespace velmotra;

namespace {

constexpr int Rows = 8;
constexpr double Period = 0.1;

struct Page {
    GraphStack Graphs{Rows};
    Page() {
        Graphs.resize(1000, 740);
        Graphs.SetRequestIntervalMs(100);
        for (int row = 0; row < Rows; ++row)
            Graphs.SetRow(row, QStringLiteral("Параметр %1").arg(row + 1),
                          {0, 100, 20, 1, row == Rows - 1}); // one two-state row drawn as steps
        Graphs.SetShownCount(Rows);
        Graphs.show();
        // Fill the traces first: a graph is at its heaviest once it is full.
        for (int i = 0; i < 200; ++i)
            Push(i);
    }
    void Push(int i) {
        std::array<std::optional<double>, Rows> samples;
        std::array<QString, Rows> texts;
        for (int row = 0; row < Rows; ++row) {
            const double value = row == Rows - 1 ? (i / 7) % 2 : 50 + 40 * std::sin(0.1 * i + row);
            samples[row] = value;
            texts[row] = QString::number(value, 'f', 1);
        }
        Graphs.Push(samples, texts, Period);
    }
    void Replot() {
        for (int row = 0; row < Rows; ++row)
            Graphs.Plot(row)->replot(QCustomPlot::rpImmediateRefresh);
    }
};

void PushEightGraphs(benchmark::State& state) {
    Page page;
    int i = 0;
    for (auto _ : state) {
        page.Push(++i);
        page.Replot();
    }
    // The queued replots the pushes asked for are already done; drop them outside the timing.
    QCoreApplication::processEvents();
}
BENCHMARK(PushEightGraphs)->Unit(benchmark::kMicrosecond);

// The same refresh as the window's event loop runs it: the queued replots and the paint they cause.
void PushEightGraphsThroughTheEventLoop(benchmark::State& state) {
    Page page;
    int i = 0;
    for (auto _ : state) {
        page.Push(++i);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(PushEightGraphsThroughTheEventLoop)->Unit(benchmark::kMicrosecond);

// The y=F(x) plot is never trimmed: what one point costs after an hour at ten points a second.
void XYPointAfterAnHour(benchmark::State& state) {
    XYPlot plot;
    plot.resize(309, 234);
    plot.SetXAxis({0, 6000, 1000, 0, false});
    plot.SetYAxis({0, 100, 20, 0, false});
    plot.show();
    for (int i = 0; i < 36000; ++i)
        plot.AddPoint(3000 + 2500 * std::sin(0.01 * i), 50 + 45 * std::cos(0.013 * i));
    int i = 0;
    for (auto _ : state) {
        ++i;
        plot.AddPoint(3000 + 2500 * std::sin(0.01 * i), 50 + 45 * std::cos(0.013 * i));
        plot.Plot()->replot(QCustomPlot::rpImmediateRefresh);
    }
}
BENCHMARK(XYPointAfterAnHour)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
