/*
 * Drives the two steering windows of one AppContext, whose link opens the built-in simulated cars
 * through MakeSimPortFactory. Some tests feed decoded live answers straight into RefreshLive and
 * check graphs, readouts, indicators and lamps without any link. Others press keys and buttons as
 * a user would, and wait with Eventually (QTest::qWaitFor, 30 s by default) for a real diagnosis
 * run to reach the window. TearDown closes both forms after every test.
 */
#include "core/AppContext.h"
#include "steering/window/TEMUR2Form.h"
#include "steering/window/TEMURForm.h"

#include "link/TCOMPortFunc.h"
#include "link/TErrorECU.h"
#include "sim/SimPortFactory.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"
#include "widgets/GraphStack.h"
#include "widgets/Grid.h"
#include "widgets/LayoutKeys.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <QToolButton>
#include <qcustomplot.h>

#include <gtest/gtest.h>

#include <array>

namespace velmotra::test {
namespace {

template <typename Condition> bool Eventually(Condition condition, int timeoutMs = 30000) {
    return QTest::qWaitFor(condition, timeoutMs);
}

// The steering windows on the built-in cars, in a folder of their own.
class SteeringWindowTest : public testing::Test {
protected:
    // The setup is done in the constructor so the link and settings are ready before any test body
    // touches the forms.
    SteeringWindowTest() {
        link.SetPortFactory(MakeSimPortFactory());
        link.SetPortOverride("sim");
        settings.Set(SettingId::RequestInterval, 100);
    }
    void TearDown() override {
        emur.close();
        mando.close();
    }
    void Show(SteeringForm& form) {
        form.resize(1024, 740);
        form.show();
    }
    // A layout-A live answer as the decoder hands it over: a value shown as "---" has no number.
    SteeringLive Live(const std::array<std::string, 15>& texts, std::uint8_t modes = 0) {
        for (std::size_t i = 0; i < texts.size(); ++i)
            live[i] = {texts[i] == "---" ? std::nullopt : std::optional(std::stod(texts[i])), texts[i]};
        return {live, {}, modes, 0};
    }
    // Every value is "1" except index 4, which is the torque that graph row 0 reads out.
    static std::array<std::string, 15> Values(const std::string& torque) {
        std::array<std::string, 15> values;
        values.fill("1");
        values[4] = torque;
        return values;
    }

    std::array<Value, 15> live;
    TempDir dir;
    RecordingNotifier notifier;
    AppContext app{notifier, dir.Path()};
    // settings and link alias parts of app, which is declared before them and so is built first.
    SettingsInEffect& settings = app.Settings;
    TCOMPortFunc& link = app.Link;
    // The forms take app by reference, so they are declared after it.
    TEMURForm emur{app};
    TEMUR2Form mando{app};
};

// Torque cycles through 0…29 over 2000 refreshes. Each of the 7 rows keeps at most 240 points, and
// the last value fed is 1999 % 30 = 19.
TEST_F(SteeringWindowTest, GraphsStayBoundedOverALongRun) {
    Show(emur);
    for (int i = 0; i < 2000; ++i)
        emur.RefreshLive(Live(Values(std::to_string(i % 30))));
    for (int row = 0; row < 7; ++row)
        EXPECT_LE(emur.Graphs()->ElementCount(row), 240) << row;
    EXPECT_EQ(emur.Graphs()->Readout(0)->text(), QStringLiteral("19")); // the last of 2000
    EXPECT_EQ(emur.Indicator(0)->text(), QStringLiteral("1"));
}

// While paused, the readout keeps 5 and the indicator keeps 1. The lamps follow mode 0x12: bit 0
// clear disables lamp 0, and bits 1 and 4 enable lamps 1 and 4.
TEST_F(SteeringWindowTest, PauseHoldsTheValuesButNotTheLamps) {
    Show(emur);
    emur.RefreshLive(Live(Values("5"), 0x01));
    emur.PauseButton()->click();
    EXPECT_TRUE(emur.Graphs()->Paused());
    auto values = Values("7");
    values[0] = "60";
    emur.RefreshLive(Live(values, 0x12));
    EXPECT_EQ(emur.Graphs()->Readout(0)->text(), QStringLiteral("5"));
    EXPECT_EQ(emur.Indicator(0)->text(), QStringLiteral("1"));
    EXPECT_FALSE(emur.Lamp(0)->isEnabled());
    EXPECT_TRUE(emur.Lamp(1)->isEnabled());
    EXPECT_TRUE(emur.Lamp(4)->isEnabled());
    EXPECT_TRUE(emur.Lamp(4)->styleSheet().contains(QStringLiteral("red")));
    EXPECT_TRUE(emur.Lamp(1)->styleSheet().contains(QStringLiteral("green")));
    emur.PauseButton()->click();
    // After the pause is lifted, the same answer reaches the indicator: 60.
    emur.RefreshLive(Live(values, 0x12));
    EXPECT_EQ(emur.Indicator(0)->text(), QStringLiteral("60"));
}

// Values 9 and 10 are "---", so row 5's readout shows "---" and gains no point, while row 0 does
// gain one.
TEST_F(SteeringWindowTest, LayoutBsMissingCurrentsDrawNothing) {
    Show(emur);
    auto values = Values("3");
    values[9] = "---";
    values[10] = "---";
    const int before = emur.Graphs()->ElementCount(5);
    emur.RefreshLive(Live(values));
    EXPECT_EQ(emur.Graphs()->Readout(5)->text(), QStringLiteral("---"));
    EXPECT_EQ(emur.Graphs()->ElementCount(5), before);
    EXPECT_GT(emur.Graphs()->ElementCount(0), before);
}

// The sixth plus is ignored at 5 steps, and one minus gives 4.
TEST_F(SteeringWindowTest, ZoomStopsAfterFiveSteps) {
    Show(emur);
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(&emur, Qt::Key_Plus);
    EXPECT_EQ(emur.Graphs()->ZoomSteps(), 5);
    QTest::keyClick(&emur, Qt::Key_Minus);
    EXPECT_EQ(emur.Graphs()->ZoomSteps(), 4);
    // A new showing starts without zoom.
    emur.hide();
    emur.show();
    EXPECT_EQ(emur.Graphs()->ZoomSteps(), 0);
}

// Ctrl+digit picks page digit−1, and the request page follows. The pause button is shown only on
// the parameters page.
TEST_F(SteeringWindowTest, KeysChoosePagesAndTheGraphButtonsFollow) {
    Show(emur);
    QTest::keyClick(&emur, Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(emur.Pages()->currentIndex(), 2);
    EXPECT_EQ(emur.Requests().Page, 2);
    EXPECT_FALSE(emur.PauseButton()->isVisible());
    QTest::keyClick(&emur, Qt::Key_Pause);
    EXPECT_FALSE(emur.Graphs()->Paused()) << "the pause key acts on the parameters page only";
    QTest::keyClick(&emur, Qt::Key_1, Qt::ControlModifier);
    EXPECT_TRUE(emur.PauseButton()->isVisible());
    QTest::keyClick(&emur, Qt::Key_Pause);
    EXPECT_TRUE(emur.Graphs()->Paused());
    QTest::keyClick(&emur, Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(emur.Pages()->currentIndex(), 1);
}

// Ctrl+Shift and a digit toggle that graph's enlargement as a double-click on it does: twice the row's height
// at the others' expense, then the equal rows again; the next showing starts from equal rows.
TEST_F(SteeringWindowTest, CtrlShiftAndADigitTogglesItsGraphsEnlargement) {
    // Both forms are checked in turn. In the equal state, each graph is 2 px shorter than its row;
    // an enlarged row is double height with a graph 4 px shorter. For example, rows of 100 give
    // graphs of 98, and an enlarged row of 200 has a graph of 196.
    for (SteeringForm* form : {static_cast<SteeringForm*>(&emur), static_cast<SteeringForm*>(&mando)}) {
        Show(*form);
        QTest::keyClick(form, Qt::Key_1, Qt::ControlModifier);
        GraphStack* graphs = form->Graphs();
        const int rowHeight = graphs->GraphRowHeight();
        ASSERT_GT(rowHeight, 0);
        const auto equal = [&] {
            for (int row = 0; row < graphs->ShownCount(); ++row)
                if (graphs->RowHeight(row) != rowHeight || graphs->GraphHeight(row) != rowHeight - 2)
                    return false;
            return true;
        };
        const auto enlarged = [&](int row) {
            return graphs->RowHeight(row) == 2 * rowHeight && graphs->GraphHeight(row) == 2 * rowHeight - 4 &&
                   graphs->GraphHeight(row) < graphs->RowHeight(row);
        };
        ASSERT_TRUE(equal());
        QTest::keyClick(form, Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(enlarged(2));
        QTest::keyClick(form, Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(equal());
        // A double-click undoes the key, and another graph's key moves the enlargement.
        QTest::keyClick(form, Qt::Key_2, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(enlarged(1));
        QTest::keyClick(form, Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(enlarged(0));
        EXPECT_FALSE(enlarged(1));
        // The signal is emitted with a null event, standing for a user's double-click.
        emit graphs->Plot(0)->mouseDoubleClick(nullptr);
        EXPECT_TRUE(equal());
        // Reopened enlarged, it shows equal rows.
        QTest::keyClick(form, Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
        form->close();
        Show(*form);
        ASSERT_EQ(form->Pages()->currentIndex(), 0);
        EXPECT_TRUE(equal());
        // Not on another page.
        QTest::keyClick(form, Qt::Key_2, Qt::ControlModifier);
        QTest::keyClick(form, Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(equal());
        form->close();
    }
}

// The Mando form has two pages and opens on faults (index 1), so Ctrl+3 changes nothing. Ctrl+1
// then sticks across a hide and show, with 5 graphs shown.
TEST_F(SteeringWindowTest, TheMandoWindowOpensOnItsFaultsAndHasNoThirdPage) {
    Show(mando);
    EXPECT_EQ(mando.Pages()->count(), 2);
    EXPECT_EQ(mando.Pages()->currentIndex(), 1);
    EXPECT_FALSE(mando.PauseButton()->isVisible());
    QTest::keyClick(&mando, Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(mando.Pages()->currentIndex(), 1);
    QTest::keyClick(&mando, Qt::Key_1, Qt::ControlModifier);
    mando.hide();
    mando.show();
    EXPECT_EQ(mando.Pages()->currentIndex(), 0) << "later showings keep the page";
    EXPECT_EQ(mando.Graphs()->ShownCount(), 5);
}

// F1 starts a run on the simulated car. The window is waited on until indicator 1 leaves "---",
// then the faults lamp, the passport grid and the fault grid are waited on in turn. Esc stops the
// run.
TEST_F(SteeringWindowTest, AKalinaRunFromTheKeyboard) {
    Show(emur);
    QTest::keyClick(&emur, Qt::Key_F1);
    EXPECT_TRUE(emur.Busy());
    ASSERT_TRUE(Eventually([&] { return emur.Indicator(1)->text() != QStringLiteral("---"); }));
    // F1 during a diagnosis does nothing; saving the log is refused.
    QTest::keyClick(&emur, Qt::Key_F1);
    QTest::keyClick(&emur, Qt::Key_S, Qt::AltModifier);
    ASSERT_EQ(notifier.Titles(), std::vector<std::string>{"ВНИМАНИЕ!"});
    // The same shortcut pressed through the Russian-layout key gives a second refusal.
    ClickKey(&emur, RussianS, Qt::AltModifier);
    EXPECT_EQ(notifier.Titles().size(), 2u) << "Alt+S under the Russian layout";
    ASSERT_TRUE(Eventually([&] { return emur.Lamp(0)->isEnabled(); }));
    QTest::keyClick(&emur, Qt::Key_3, Qt::ControlModifier);
    ASSERT_TRUE(Eventually([&] { return emur.PassportGrid()->item(1, 1)->text() == "11180-3450010-02"; }));
    EXPECT_EQ(emur.EquipmentGrid()->item(0, 1)->text(), QStringLiteral("Бесколлекторный, индукторный"));
    QTest::keyClick(&emur, Qt::Key_2, Qt::ControlModifier);
    ASSERT_TRUE(
        Eventually([&] { return emur.FaultGrid()->rowCount() == 2 && emur.FaultGrid()->item(1, 0); }));
    EXPECT_EQ(emur.FaultGrid()->item(1, 0)->text(), QStringLiteral("C1075"));
    QTest::keyClick(&emur, Qt::Key_Escape);
    ASSERT_TRUE(Eventually([&] { return !emur.Busy(); }));
    EXPECT_EQ(emur.StatusText(1), QStringLiteral("Диагностика закончена"));
    EXPECT_TRUE(emur.StartButton()->isEnabled());
    EXPECT_FALSE(emur.StopButton()->isEnabled());
}

// The faults page has exactly two push buttons: the first posts clear, the second reset. A new
// showing sets the command back to none.
TEST_F(SteeringWindowTest, TheFaultButtonsPostTheirCommands) {
    Show(emur);
    QTest::keyClick(&emur, Qt::Key_2, Qt::ControlModifier);
    const auto buttons = emur.findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 2);
    buttons[1]->click();
    EXPECT_EQ(emur.Requests().SteeringFaultCommand, SteeringCommandReset);
    buttons[0]->click();
    EXPECT_EQ(emur.Requests().SteeringFaultCommand, SteeringCommandClear);
    emur.hide();
    emur.show();
    EXPECT_EQ(emur.Requests().SteeringFaultCommand, SteeringCommandNone);
}

} // namespace
} // namespace velmotra::test
