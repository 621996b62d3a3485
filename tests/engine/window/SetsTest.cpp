/*
 * Checks how parameter sets fill the engine window's table and graph pages. Keys 1 to 9 pick the
 * profile's fixed sets and lock the tick list; SetEntries gives each set's entries in row order.
 * Key 0 picks the tenth set, the user set, whose rows follow the order of ticking; it is saved to
 * the settings file and read back after Reopen. The graph page shows at most eight graphs and
 * refuses a ninth tick with a message. Plots and graphs take a value's decoded number, while
 * readouts show its text.
 */
#include "EngineWindowFixture.h"

#include "engine/window/ParamSelection.h"
#include "widgets/GraphStack.h"
#include "widgets/Grid.h"
#include "widgets/XYPlot.h"

#include <qcustomplot.h>

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>

namespace velmotra::test {
namespace {

// Builds the QString from data() and size(), so the profile name needs no terminator; p must be a
// valid ParamNames index.
QString Name(const EngineProfile& profile, int p) {
    return QString::fromUtf8(profile.ParamNames[static_cast<std::size_t>(p)].data(),
                             static_cast<qsizetype>(profile.ParamNames[static_cast<std::size_t>(p)].size()));
}

// Changes the check state directly; the tests then expect the window to react as it does to a tick
// by hand.
void Tick(ParamSelection* selection, int item, bool ticked = true) {
    selection->List()->item(item)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

// Reads row names top to bottom, so comparisons check order as well as membership.
std::vector<QString> TableNames(const TECU& window) {
    std::vector<QString> names;
    for (int row = 0; row < window.Table()->rowCount(); ++row)
        names.push_back(window.Table()->Name(row));
    return names;
}

std::vector<QString> NamesOf(const EngineProfile& profile, const std::vector<int>& set) {
    std::vector<QString> names;
    for (const int p : set)
        names.push_back(Name(profile, p));
    return names;
}

TEST_F(EngineWindowTest, ADigitKeyFillsTheTableWithThatSetInItsOrder) {
    for (const int type : {1, 30, 33}) {
        SCOPED_TRACE(type);
        TECU& window = Open(type);
        for (int set = 0; set < 9; ++set) {
            // Qt's digit key codes are consecutive, so set 8 sends Key_9 and selects index 8.
            QTest::keyClick(&window, static_cast<Qt::Key>(Qt::Key_1 + set));
            EXPECT_EQ(window.TableSelection()->Selector()->currentIndex(), set);
            const auto entries = SetEntries(*window.Profile(), set);
            EXPECT_EQ(TableNames(window), NamesOf(*window.Profile(), entries)) << set;
            EXPECT_FALSE(window.TableSelection()->List()->isEnabled());
            const auto ticked = window.TableSelection()->Ticked();
            for (const int p : entries)
                EXPECT_TRUE(ticked[static_cast<std::size_t>(p)]) << p;
        }
    }
}

TEST_F(EngineWindowTest, AUserSetKeepsTheTickOrderAndSurvivesARestart) {
    TECU& window = Open(1);
    QTest::keyClick(&window, Qt::Key_0);
    EXPECT_EQ(window.TableSelection()->Selector()->currentIndex(), 9);
    EXPECT_TRUE(window.TableSelection()->List()->isEnabled());
    window.TableSelection()->ClearButton()->click();
    // The parameters are ticked out of list order, so the set must follow the ticks: {12, 0, 4},
    // not {0, 4, 12}.
    for (const int p : {12, 0, 4})
        Tick(window.TableSelection(), p);
    EXPECT_EQ(window.UserSet(TableUserSet), (ParamSet{12, 0, 4}));
    EXPECT_EQ(TableNames(window), NamesOf(*window.Profile(), {12, 0, 4}));
    // Unticking and ticking again moves a parameter to the end.
    Tick(window.TableSelection(), 0, false);
    EXPECT_EQ(TableNames(window), NamesOf(*window.Profile(), {12, 4}));
    Tick(window.TableSelection(), 0);
    EXPECT_EQ(window.UserSet(TableUserSet), (ParamSet{12, 4, 0}));
    // The set is cleared and ticked again so that the set which gets saved is {12, 0, 4}.
    window.TableSelection()->ClearButton()->click();
    for (const int p : {12, 0, 4})
        Tick(window.TableSelection(), p);

    // Ctrl+2 shows the graph page, the page the reopened window is expected to come back on; key 0
    // then picks that page's own user set.
    QTest::keyClick(&window, Qt::Key_2, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_0);
    window.GraphSelection()->ClearButton()->click();
    for (const int p : {3, 1})
        Tick(window.GraphSelection(), p);
    EXPECT_EQ(window.Graphs()->ShownCount(), 2);
    // Taken before Reopen so the file can be read directly afterwards.
    const QString file = window.SettingsPath();

    TECU& again = Reopen();
    EXPECT_EQ(again.UserSet(TableUserSet), (ParamSet{12, 0, 4}));
    EXPECT_EQ(again.UserSet(GraphUserSet), (ParamSet{3, 1}));
    EXPECT_EQ(again.Pages()->currentIndex(), PageGraph);
    EXPECT_EQ(again.GraphSelection()->Selector()->currentIndex(), 9);
    EXPECT_EQ(again.Graphs()->ShownCount(), 2);
    // The window comes back on the graph page, so the table page is shown before its rows are
    // read.
    again.ShowPage(PageTable);
    EXPECT_EQ(TableNames(again), NamesOf(*again.Profile(), {12, 0, 4}));

    // Each user set is stored as its count followed by its indexes, each with a trailing comma:
    // {12, 0, 4} gives 3,12,0,4, under the table key and {3, 1} gives 2,3,1, under the graph key.
    QSettings settings(file, QSettings::IniFormat);
    EXPECT_EQ(settings.value(QStringLiteral("TECU/ComboList10.Caption")).toString(),
              QStringLiteral("3,12,0,4,"));
    EXPECT_EQ(settings.value(QStringLiteral("TECU/ComboList9.Caption")).toString(), QStringLiteral("2,3,1,"));
}

TEST_F(EngineWindowTest, SelectAllListsEveryParameterInListOrder) {
    TECU& window = Open(1);
    QTest::keyClick(&window, Qt::Key_0);
    window.TableSelection()->SelectAllButton()->click();
    const int count = static_cast<int>(window.Profile()->CheckListItems.size());
    EXPECT_EQ(window.Table()->rowCount(), count);
    // The count comes from CheckListItems while the names come from ParamNames, so the last row
    // shows the two line up in list order.
    EXPECT_EQ(window.Table()->Name(count - 1), Name(*window.Profile(), count - 1));
    window.TableSelection()->ClearButton()->click();
    EXPECT_EQ(window.Table()->rowCount(), 0);
    EXPECT_TRUE(window.Table()->isHidden());
}

TEST_F(EngineWindowTest, ANinthGraphIsRefusedWithTheMessage) {
    TECU& window = Open(1);
    window.ShowPage(PageGraph);
    QTest::keyClick(&window, Qt::Key_0);
    window.GraphSelection()->ClearButton()->click();
    for (int p = 0; p < 8; ++p)
        Tick(window.GraphSelection(), p);
    EXPECT_TRUE(notifier_.Messages().empty());
    Tick(window.GraphSelection(), 8);
    ASSERT_EQ(notifier_.Messages().size(), 1u);
    EXPECT_EQ(notifier_.Messages()[0].Title, "ВНИМАНИЕ!");
    EXPECT_EQ(notifier_.Messages()[0].Text, " Выбрано максимально возможное количество графиков");
    EXPECT_EQ(window.UserSet(GraphUserSet).size(), 8u);
    // The ninth tick is undone, the user set stays at eight entries and eight graphs stay shown.
    EXPECT_FALSE(window.GraphSelection()->Ticked()[8]);
    EXPECT_EQ(window.Graphs()->ShownCount(), 8);
}

TEST_F(EngineWindowTest, AGraphSetOfMoreThanEightShowsItsFirstEight) {
    TECU& window = Open(1);
    window.ShowPage(PageGraph);
    for (int set = 0; set < 9; ++set) {
        QTest::keyClick(&window, static_cast<Qt::Key>(Qt::Key_1 + set));
        const auto entries = SetEntries(*window.Profile(), set);
        // A set with eleven entries would show eight graphs; a set with five would show five.
        EXPECT_EQ(window.Graphs()->ShownCount(), std::min<int>(8, static_cast<int>(entries.size()))) << set;
    }
}

// A number shown rounded is drawn as it was decoded, not as its text reads.
TEST_F(EngineWindowTest, TheGraphsAndThePlotDrawTheNumberNotItsText) {
    TECU& window = Open(1);
    // Every parameter gets the same value, so whichever one feeds the plot or the first graph
    // carries it.
    const std::vector<Value> values(window.Profile()->ParamNames.size(), Value{17.9499, "17.9"});
    window.ShowPage(PageTable);
    window.RefreshLive(values);
    const auto* curve = qobject_cast<QCPCurve*>(window.Plot()->Plot()->plottable(0));
    ASSERT_TRUE(curve);
    ASSERT_EQ(curve->dataCount(), 1);
    // Exact comparison is expected to hold because the plot must carry the double that was passed
    // in, not one parsed back from the text.
    EXPECT_EQ(curve->data()->at(0)->key, 17.9499);
    EXPECT_EQ(curve->data()->at(0)->value, 17.9499);

    window.ShowPage(PageGraph);
    ASSERT_GT(window.Graphs()->ShownCount(), 0);
    window.RefreshLive(values);
    EXPECT_EQ(window.Graphs()->Readout(0)->text(), QStringLiteral("17.9"));
    const QCPGraph* trace = window.Graphs()->Plot(0)->graph(0);
    // Searched with any_of so the check does not depend on how many points the trace already
    // holds.
    EXPECT_TRUE(std::any_of(trace->data()->constBegin(), trace->data()->constEnd(),
                            [](const QCPGraphData& point) { return point.value == 17.9499; }));
}

} // namespace
} // namespace velmotra::test
