// The strip-chart rows: their heights, zoom, pause and the bounded traces, offscreen.

#include "widgets/GraphStack.h"

#include <qcustomplot.h>

#include <QLabel>

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

using namespace velmotra;

namespace {

// The first two numbers are the value-axis range, as the last test checks with its own scale. Line
// draws a plain trace.
constexpr ChartScale Line{0, 100, 20, 0, false};
// The true last field makes the row draw steps, and the range leaves a margin around 0 and 1.
constexpr ChartScale Flag{-0.1, 1.1, 1, 0, true};

// A stack of eight rows whose shown rows share `height` pixels.
struct Stack {
    GraphStack Graphs{8};
    // The width is fixed at 800. All eight rows get a name and the same scale before the shown
    // count is set.
    explicit Stack(int shown, int height = 402, ChartScale scale = Line) {
        Graphs.resize(800, height);
        for (int row = 0; row < Graphs.RowCount(); ++row)
            Graphs.SetRow(row, QStringLiteral("Параметр %1").arg(row + 1), scale);
        Graphs.SetShownCount(shown);
    }
    void Push(double value, const QString& text = QStringLiteral("1.0"), double period = 0.1) {
        // Every shown row gets the same sample and readout text. period is the seconds since the
        // last sample, 0.1 by default.
        const std::vector<std::optional<double>> samples(Graphs.ShownCount(), value);
        const std::vector<QString> texts(Graphs.ShownCount(), text);
        Graphs.Push(samples, texts, period);
    }
    // The data of the row's first graph, which holds both the samples and the pen point.
    const QCPGraphDataContainer& Data(int row) const { return *Graphs.Plot(row)->graph(0)->data(); }
};

struct Heights {
    int Row, Graph;
    bool operator==(const Heights&) const = default;
};

// Collects the row and graph heights of the shown rows only, so one comparison checks the whole
// layout.
std::vector<Heights> Layout(const GraphStack& graphs) {
    std::vector<Heights> layout;
    for (int row = 0; row < graphs.ShownCount(); ++row)
        layout.push_back({graphs.RowHeight(row), graphs.GraphHeight(row)});
    return layout;
}

void PrintTo(const Heights& h, std::ostream* os) {
    *os << h.Row << "/" << h.Graph;
}

} // namespace

struct LayoutCase {
    const char* Name;
    int Height, Shown;
    std::vector<int> Toggles; // rows double-clicked in turn
    std::vector<Heights> Expected;
};

class GraphLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(GraphLayout, RowAndGraphHeights) {
    const LayoutCase& c = GetParam();
    Stack stack(c.Shown, c.Height);
    // Toggles are applied in order; toggling the same row twice restores the equal layout.
    for (int row : c.Toggles)
        stack.Graphs.ToggleEnlarged(row);
    EXPECT_EQ(Layout(stack.Graphs), c.Expected);
    // Rows past the shown count are hidden.
    for (int row = 0; row < stack.Graphs.RowCount(); ++row)
        EXPECT_EQ(stack.Graphs.Plot(row)->isVisibleTo(&stack.Graphs), row < c.Shown) << "row " << row;
}

// In these cases the shown rows share the height less 2 pixels: 402 gives 4 × 100 or 1 × 400, and
// 405 gives 8 × 50. An enlarged row takes twice the equal share and the others split the rest: 2 ×
// 100 = 200, then (400 − 200) / 3 = 66. Toggling the only row, a hidden row, or a row when none is
// shown changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Rows, GraphLayout,
    testing::Values(
        LayoutCase{"FourEqual", 402, 4, {}, {{100, 98}, {100, 98}, {100, 98}, {100, 98}}},
        LayoutCase{"SecondEnlarged", 402, 4, {1}, {{66, 65}, {200, 196}, {66, 65}, {66, 65}}},
        LayoutCase{"SecondRestored", 402, 4, {1, 1}, {{100, 98}, {100, 98}, {100, 98}, {100, 98}}},
        LayoutCase{"EnlargementMoves", 402, 4, {1, 3}, {{66, 65}, {66, 65}, {66, 65}, {200, 196}}},
        LayoutCase{"EightTruncated", 405, 8, {}, std::vector<Heights>(8, {50, 48})},
        LayoutCase{"SingleStays", 402, 1, {0}, {{400, 398}}},
        LayoutCase{"HiddenRowIgnored", 402, 2, {5}, {{200, 198}, {200, 198}}},
        LayoutCase{"NoneShown", 402, 0, {0}, {}}),
    [](const auto& info) { return info.param.Name; });

TEST(GraphStack, ResizingKeepsTheEnlargedRow) {
    Stack stack(4, 402);
    stack.Graphs.show(); // a hidden widget hears of its new size only when shown
    stack.Graphs.ToggleEnlarged(2);
    stack.Graphs.resize(800, 202); // h = 50
    // The enlarged row keeps twice the share, 100, and the others get (200 − 100) / 3 = 33.
    EXPECT_EQ(Layout(stack.Graphs), (std::vector<Heights>{{33, 32}, {33, 32}, {100, 96}, {33, 32}}));
}

TEST(GraphStack, ZoomStepsStopAtTheirEnds) {
    Stack stack(2);
    stack.Graphs.SetRequestIntervalMs(200); // window -22 .. 0 s
    // At zero steps Narrower has nothing to undo, so the upper end stays at 0.
    stack.Graphs.Narrower();
    EXPECT_EQ(stack.Graphs.ZoomSteps(), 0);
    EXPECT_DOUBLE_EQ(stack.Graphs.TimeWindow().second, 0);
    // The sixth Wider goes past the last step, so the count stops at 5.
    for (int i = 0; i < 6; ++i)
        stack.Graphs.Wider();
    EXPECT_EQ(stack.Graphs.ZoomSteps(), 5);
    // At five steps every row's upper end stands at -10 while the lower end stays at -22, so at
    // 200 ms one step is 2 s. One Narrower brings the upper end back to -8.
    EXPECT_DOUBLE_EQ(stack.Graphs.TimeWindow().first, -22);
    for (int row = 0; row < stack.Graphs.RowCount(); ++row)
        EXPECT_DOUBLE_EQ(stack.Graphs.Plot(row)->xAxis->range().upper, -10) << "row " << row;
    stack.Graphs.Narrower();
    EXPECT_DOUBLE_EQ(stack.Graphs.Plot(0)->xAxis->range().upper, -8);
}

TEST(GraphStack, TheWindowMovesByEachPeriodAndTheNewestSampleSitsAtItsLowerEnd) {
    Stack stack(1);
    // At 100 ms the window is -11 .. 0 s before any sample arrives.
    stack.Graphs.SetRequestIntervalMs(100);
    stack.Push(40, QStringLiteral("40"), 0.25);
    stack.Push(60, QStringLiteral("60"), 0.5);
    // The two periods, 0.25 and 0.5 s, move the window 0.75 s to the left, giving -11.75 .. -0.75.
    const QCPRange range = stack.Graphs.Plot(0)->xAxis->range();
    EXPECT_DOUBLE_EQ(range.lower, -11.75);
    EXPECT_DOUBLE_EQ(range.upper, -0.75);
    const auto& data = stack.Data(0);
    ASSERT_EQ(data.size(), 3); // two samples and the pen
    // A sample stays at the key it was given. 40 went in at -11 − 0.25 = -11.25, and 60 at -11.75,
    // the lower end after the second move.
    EXPECT_DOUBLE_EQ(data.at(0)->key, -11.75);
    EXPECT_DOUBLE_EQ(data.at(0)->value, 60);
    EXPECT_DOUBLE_EQ(data.at(1)->key, -11.25);
    EXPECT_DOUBLE_EQ(data.at(2)->key, -11); // the pen where the row was cleared
    EXPECT_DOUBLE_EQ(data.at(2)->value, 0);
    EXPECT_EQ(stack.Graphs.Readout(0)->text(), QStringLiteral("60"));
}

TEST(GraphStack, AMissingSampleSkipsOnlyItsPoint) {
    Stack stack(2);
    const std::array<std::optional<double>, 2> samples{std::nullopt, 7.0};
    const std::array<QString, 2> texts{QStringLiteral("abc"), QStringLiteral("7")};
    stack.Graphs.Push(samples, texts, 0.1);
    // The missing value adds no element to row 0. Its readout still shows the text, and its axis
    // moves by the period like the other row's.
    EXPECT_EQ(stack.Graphs.ElementCount(0), 0);
    // One sample on a plain row counts as two elements.
    EXPECT_EQ(stack.Graphs.ElementCount(1), 2);
    EXPECT_EQ(stack.Graphs.Readout(0)->text(), QStringLiteral("abc"));
    EXPECT_DOUBLE_EQ(stack.Graphs.Plot(0)->xAxis->range().upper, -0.1);
}

struct LongRunCase {
    const char* Name;
    ChartScale Scale;
    int Elements, Points; // held at the end, the pen included in the points
};

class LongRun : public testing::TestWithParam<LongRunCase> {};

TEST_P(LongRun, KeepsTheTraceBounded) {
    const LongRunCase& c = GetParam();
    Stack stack(8, 402, c.Scale);
    // 3000 samples of 0.1 s move the window by 300 s.
    for (int i = 0; i < 3000; ++i)
        stack.Push(i % 2, QString::number(i % 2));
    for (int row = 0; row < 8; ++row) {
        // Only the newest 120 samples remain. On a plain row each gives two elements and one
        // point; on a flag row, three elements and two points. Adding the pen gives 240 / 121 and
        // 360 / 241.
        EXPECT_EQ(stack.Graphs.ElementCount(row), c.Elements);
        EXPECT_EQ(stack.Data(row).size(), c.Points);
    }
    const auto& data = stack.Data(0);
    EXPECT_DOUBLE_EQ((data.constEnd() - 1)->key, -11); // the pen placement stays
    // The first point is the newest sample, at the lower end, -11 − 300.
    EXPECT_NEAR(data.constBegin()->key, -11 - 300, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Traces, LongRun,
                         testing::Values(LongRunCase{"Line", Line, 240, 121},
                                         LongRunCase{"Steps", Flag, 360, 241}),
                         [](const auto& info) { return info.param.Name; });

TEST(GraphStack, AFlagRowDrawsSteps) {
    Stack stack(1, 402, Flag);
    stack.Push(0);
    stack.Push(1);
    // Newest first: the level 1 from the lower end back one interval, where it rises from 0.
    const std::vector<std::pair<double, double>> expected{
        {-11.2, 1}, {-11.1, 1}, {-11.1, 0}, {-11.0, 0}, {-11.0, 0}};
    const auto& data = stack.Data(0);
    ASSERT_EQ(data.size(), static_cast<int>(expected.size()));
    for (int i = 0; i < data.size(); ++i) {
        EXPECT_NEAR(data.at(i)->key, expected[i].first, 1e-9) << i;
        EXPECT_EQ(data.at(i)->value, expected[i].second) << i;
    }
    // Each sample on a flag row counts three elements, so two samples make six.
    EXPECT_EQ(stack.Graphs.ElementCount(0), 6);
}

TEST(GraphStack, APauseFreezesTracesAndReadoutsAndLeavesNoGap) {
    Stack stack(3);
    // The one sample before the pause gives a sample point plus the pen, two points in all.
    stack.Push(10, QStringLiteral("10"));
    stack.Graphs.SetPaused(true);
    for (int i = 0; i < 20; ++i)
        stack.Push(50, QStringLiteral("50"));
    // The 20 pushes while paused leave the readout, trace and axis as they were; -0.1 is the
    // single period before the pause.
    EXPECT_EQ(stack.Graphs.Readout(2)->text(), QStringLiteral("10"));
    EXPECT_EQ(stack.Data(2).size(), 2);
    EXPECT_NEAR(stack.Graphs.Plot(2)->xAxis->range().upper, -0.1, 1e-9);

    stack.Graphs.SetPaused(false);
    stack.Push(20, QStringLiteral("20"));
    EXPECT_EQ(stack.Graphs.Readout(2)->text(), QStringLiteral("20"));
    const auto& data = stack.Data(2);
    // Resuming adds one point to the two. The paused pushes did not move the window, so no 2 s gap
    // opens between the new sample and the old one.
    ASSERT_EQ(data.size(), 3);
    EXPECT_NEAR(data.at(1)->key - data.at(0)->key, 0.1, 1e-9); // the next sample follows the last
}

TEST(GraphStack, ANewRowStartsEmptyWithItsNameAndScale) {
    Stack stack(2);
    stack.Push(30);
    // Setting a row again clears its trace, while the other row keeps its sample.
    stack.Graphs.SetRow(1, QStringLiteral("Обороты двигателя (об/мин)"), {0, 6000, 1000, 0, false});
    EXPECT_EQ(stack.Graphs.ElementCount(1), 0);
    EXPECT_EQ(stack.Data(1).size(), 1);
    EXPECT_NEAR(stack.Data(1).at(0)->key, -11.1, 1e-9); // the pen at the window's current lower end
    EXPECT_EQ(stack.Graphs.NameLabel(1)->text(), QStringLiteral("Обороты двигателя (об/мин)"));
    // The new row keeps the shared time axis, and its value axis takes the first two numbers of
    // its scale.
    EXPECT_EQ(stack.Graphs.Plot(1)->xAxis->range().upper, stack.Graphs.Plot(0)->xAxis->range().upper);
    const QCPRange values = stack.Graphs.Plot(1)->yAxis->range();
    EXPECT_EQ(values.lower, 0);
    EXPECT_EQ(values.upper, 6000);
}
