/*
 * Exercises the airbag window TPBForm as a user would, sending keys and clicks through QTest to a
 * window opened on an AppContext whose link opens simulated ports. Controls are checked directly
 * through the form's accessors, while the effects of a run arrive later and are awaited with
 * Eventually. The command buttons are gated by a guard check box, the D and S keys act on the
 * selected row only on the parameters page, and saving the log requires the run to be over. The
 * run's LOG/pb.log lands in the fixture's temporary folder.
 */
#include "airbag/window/RestraintPicture.h"
#include "airbag/window/TPBForm.h"
#include "core/AppContext.h"

#include "link/Settings.h"
#include "link/TCOMPortFunc.h"
#include "link/TErrorECU.h"
#include "sim/SimPortFactory.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"
#include "widgets/DigitFont.h"
#include "widgets/Grid.h"
#include "widgets/LayoutKeys.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace velmotra::test {
namespace {

// qWaitFor keeps processing Qt events while it polls, so results posted by the run reach the
// window; it gives false after timeoutMs, 30 seconds by default, which the callers turn into a
// failed ASSERT.
template <typename Condition> bool Eventually(Condition condition, int timeoutMs = 30000) {
    return QTest::qWaitFor(condition, timeoutMs);
}

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the file as raw bytes; a file that does not open gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The airbag window on the built-in car, in a folder of its own.
class AirbagWindowTest : public testing::Test {
protected:
    AirbagWindowTest() {
        // Set before the window opens, so any run started from it talks to the simulated car.
        link.SetPortFactory(MakeSimPortFactory());
        link.SetPortOverride("sim");
        settings.Set(SettingId::RequestInterval, 100);
        window.Open();
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&window, key, modifiers);
    }
    QString Cell(QTableWidget* grid, int row, int column) const {
        const auto* item = grid->item(row, column);
        // A cell not yet filled reads as an empty string.
        return item ? item->text() : QString();
    }
    void RunUntilParametersShow() {
        Key(Qt::Key_F1);
        ASSERT_TRUE(window.Running());
        // The value column of the first parameter row shows --- until the first pass has been
        // decoded.
        ASSERT_TRUE(Eventually([&] { return Cell(window.ParamGrid(), 0, 1) != QStringLiteral("---"); }));
    }
    void StopRun() {
        Key(Qt::Key_Escape);
        ASSERT_TRUE(Eventually([&] { return !window.Running(); }));
    }

    TempDir dir;
    RecordingNotifier notifier;
    AppContext app{notifier, dir.Path()};
    // References into app, declared after it so they bind to a constructed object; window, built
    // from app, comes last.
    SettingsInEffect& settings = app.Settings;
    TCOMPortFunc& link = app.Link;
    TPBForm window{app};
};

TEST_F(AirbagWindowTest, TheGuardKeepsTheControlGroupShutUntilTicked) {
    // Command buttons 1 to 4 and the lock state start disabled while the guard is clear.
    for (int command = 1; command <= 4; ++command)
        EXPECT_FALSE(window.CommandButton(command)->isEnabled()) << command;
    EXPECT_FALSE(window.LockState()->isEnabled());
    Key(Qt::Key_D);
    Key(Qt::Key_S);
    EXPECT_EQ(window.Requests().AirbagCommand, 0) << "D and S do nothing while the box is clear";

    window.Guard()->click();
    for (int command = 1; command <= 4; ++command)
        EXPECT_TRUE(window.CommandButton(command)->isEnabled()) << command;
    Key(Qt::Key_S);
    // The lock row is selected first, so S gives its command 2.
    EXPECT_EQ(window.Requests().AirbagCommand, 2) << "the lock row is selected at first";

    // F5 toggles the guard both ways, disabling the buttons again when it clears it.
    Key(Qt::Key_F5);
    EXPECT_FALSE(window.Guard()->isChecked());
    EXPECT_FALSE(window.CommandButton(1)->isEnabled());
    Key(Qt::Key_F5);
    EXPECT_TRUE(window.CommandButton(1)->isEnabled());
}

TEST_F(AirbagWindowTest, SpaceMovesTheSelectionAndDActsOnTheNewRow) {
    window.Guard()->click();
    EXPECT_EQ(window.SelectedRow(), 0);
    EXPECT_TRUE(window.LockCaption()->font().bold());
    Key(Qt::Key_Space);
    EXPECT_EQ(window.SelectedRow(), 1);
    EXPECT_TRUE(window.PassengerCaption()->font().bold());
    EXPECT_FALSE(window.LockCaption()->font().bold());

    // Press without release: the command is posted on the press, and the button stays shown down
    // until the release.
    QTest::keyPress(&window, Qt::Key_D);
    // Space moved the selection to the passenger row, so D there gives 3 rather than 1.
    EXPECT_EQ(window.Requests().AirbagCommand, 3);
    EXPECT_TRUE(window.CommandButton(3)->isDown()) << "shown pressed while the key is held";
    QTest::keyRelease(&window, Qt::Key_D);
    EXPECT_FALSE(window.CommandButton(3)->isDown());
    // After the release, focus goes to the caption of the selected row.
    EXPECT_EQ(window.focusWidget(), window.PassengerCaption());

    window.CommandButton(2)->click();
    EXPECT_EQ(window.Requests().AirbagCommand, 2);
    EXPECT_EQ(window.SelectedRow(), 0) << "a button selects its row";
}

TEST_F(AirbagWindowTest, DAndSGiveTheirCommandOnceWhileHeldUnderEitherLayout) {
    window.Guard()->click();
    struct Case {
        const char* Layout;
        const KeyAtPlace& Key;
        int Command;
    };
    // Each key is tried with its Latin and its Russian key text; D gives 1 and S gives 2 on the
    // lock row, which stays selected throughout.
    const Case cases[] = {
        {"Latin", LatinD, 1},
        {"Latin", LatinS, 2},
        {"Russian", RussianD, 1},
        {"Russian", RussianS, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Layout) + " " + c.Key.Text);
        QPushButton* button = window.CommandButton(c.Command);
        const QSignalSpy clicks(button, &QPushButton::clicked);
        PressKey(&window, c.Key);
        // Five auto-repeats while held must not add clicks: the spy expects a single click per
        // press and release.
        RepeatKey(&window, c.Key, 5);
        EXPECT_TRUE(button->isDown());
        EXPECT_EQ(window.Requests().AirbagCommand, c.Command);
        ReleaseKey(&window, c.Key);
        EXPECT_FALSE(button->isDown());
        EXPECT_EQ(clicks.count(), 1);
        EXPECT_EQ(window.focusWidget(), window.LockCaption());
    }
}

TEST_F(AirbagWindowTest, UnderTheRussianLayoutAltSAsksForTheLogFile) {
    int asked = 0;
    window.ChooseLogFile = [&] {
        ++asked;
        return QString();
    };
    // The S key under the Russian layout with Alt asks for the log target, as Alt+S does under the
    // Latin one.
    ClickKey(&window, RussianS, Qt::AltModifier);
    EXPECT_EQ(asked, 1);
}

TEST_F(AirbagWindowTest, TheControlKeysActOnlyOnTheParametersPage) {
    window.Guard()->click();
    // Ctrl+2 switches to the second tab and also sets the page the thread polls, index 1.
    Key(Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(window.Pages()->currentIndex(), 1);
    EXPECT_EQ(window.Requests().Page, 1);
    Key(Qt::Key_D);
    EXPECT_EQ(window.Requests().AirbagCommand, 0);
    // Shift+D and Ctrl+Shift+3 switch nothing.
    Key(Qt::Key_D, Qt::ShiftModifier);
    Key(Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window.Pages()->currentIndex(), 1) << "other combinations are swallowed";
    Key(Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(window.Pages()->currentIndex(), 0);
}

TEST_F(AirbagWindowTest, ARunShowsTheUnitAndItsStatusPicture) {
    RunUntilParametersShow();
    EXPECT_FALSE(window.StartButton()->isEnabled());
    EXPECT_TRUE(window.StopButton()->isEnabled());
    // The lock text fills only after the lock state has been read, later than the first parameter
    // value.
    ASSERT_TRUE(Eventually([&] { return !window.LockState()->text().isEmpty(); }));
    EXPECT_EQ(window.LockState()->text(), QStringLiteral("Разблокировано"));
    EXPECT_EQ(window.PassengerState()->text(), QStringLiteral("Включена"));
    EXPECT_TRUE(window.Picture()->Label(Restraint::DriverAirbag)->isEnabled());
    EXPECT_FALSE(window.Picture()->LockedNotice()->isEnabled());

    // The user locks the system behind the guard; the next pass shows it locked.
    window.Guard()->click();
    // Command 1 locks; the window shows the locked text only once a later pass has read the locked
    // state.
    window.CommandButton(1)->click();
    ASSERT_TRUE(Eventually([&] { return window.LockState()->text() == QStringLiteral("Заблокировано"); }));
    EXPECT_TRUE(window.Picture()->LockedNotice()->isEnabled());
    // While locked, the picture shows Shape9 and hides Shape10.
    EXPECT_FALSE(window.Picture()->Shape(Bar::Shape9)->isHidden());
    EXPECT_TRUE(window.Picture()->Shape(Bar::Shape10)->isHidden());

    // Tab index 2 is the passport page, whose records fill the vehicle and passport grids.
    window.Pages()->setCurrentIndex(2);
    ASSERT_TRUE(
        Eventually([&] { return Cell(window.VehicleGrid(), 2, 1) == QStringLiteral("XTA111940C0123456"); }));
    EXPECT_EQ(Cell(window.PassportGrid(), 0, 1), QStringLiteral("1183824010"));
    StopRun();
    EXPECT_TRUE(window.StartButton()->isEnabled());
    EXPECT_EQ(window.Status(1), QStringLiteral("Диагностика закончена"));
}

TEST_F(AirbagWindowTest, FaultsShowAndClear) {
    // Tab index 1 is the fault list, so the run starts on that page.
    window.Pages()->setCurrentIndex(1);
    Key(Qt::Key_F1);
    ASSERT_TRUE(Eventually([&] { return window.FaultGrid()->rowCount() == 8; }));
    // Row 6 holds an indented description line rather than a code.
    EXPECT_EQ(Cell(window.FaultGrid(), 0, 0), QStringLiteral("B1001"));
    EXPECT_EQ(Cell(window.FaultGrid(), 6, 1),
              QStringLiteral("  - Низкое напряжение питания из-за дребезга контактов АКБ"));
    // Clearing leaves a single no-errors row.
    window.ClearButton()->click();
    ASSERT_TRUE(Eventually([&] { return Cell(window.FaultGrid(), 0, 0) == QStringLiteral("Ошибок нет"); }));
    EXPECT_EQ(window.FaultGrid()->rowCount(), 1);
    StopRun();
}

TEST_F(AirbagWindowTest, TheLogIsSavedOnlyAfterTheRun) {
    int asked = 0;
    const auto target = dir / "copy.log";
    window.ChooseLogFile = [&] {
        ++asked;
        return QString::fromStdString(target.string());
    };
    RunUntilParametersShow();
    // Alt+S during a run raises the warning through the notifier and neither asks for a file nor
    // writes one.
    Key(Qt::Key_S, Qt::AltModifier);
    ASSERT_EQ(notifier.Titles(), std::vector<std::string>{"ВНИМАНИЕ!"});
    EXPECT_EQ(notifier.Messages()[0].Text,
              " Сохранение лога в режиме диагностики невозможна.\nСначала завершите диагностику.");
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(std::filesystem::exists(target));
    StopRun();

    // After the run the chooser is asked once, and the chosen file becomes a byte copy of
    // LOG/pb.log, with no further message.
    Key(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(asked, 1);
    const std::string log = FileText(dir / "LOG" / "pb.log");
    EXPECT_FALSE(log.empty());
    EXPECT_EQ(FileText(target), log);
    EXPECT_EQ(notifier.Messages().size(), 1u);
}

TEST_F(AirbagWindowTest, ClosingDuringARunEndsItAndOpeningAgainStartsClear) {
    RunUntilParametersShow();
    window.Guard()->click();
    QElapsedTimer closing;
    closing.start();
    // close hides the window without waiting for the thread; the run is left to finish by itself.
    window.close();
    EXPECT_LT(closing.elapsed(), 500) << "closing does not wait for the run";
    // The run ends on its own on the hidden window.
    ASSERT_TRUE(Eventually([&] { return !window.Running() && window.StartButton()->isEnabled(); }));
    // Reopening clears the guard, disables the commands and refills the parameter grid with its
    // captions and --- values.
    window.Open();
    EXPECT_FALSE(window.Guard()->isChecked());
    EXPECT_FALSE(window.CommandButton(1)->isEnabled());
    EXPECT_EQ(Cell(window.ParamGrid(), 0, 1), QStringLiteral("---"));
    EXPECT_EQ(Cell(window.ParamGrid(), 0, 0), QStringLiteral(" Количество постоянных ошибок"));
}

TEST_F(AirbagWindowTest, TheReadoutsUseTheProgramsDigitFace) {
    // Each of the four readouts uses the family that DigitFontFamily reports.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(window.Readout(i)->font().family(), DigitFontFamily()) << i;
}

} // namespace
} // namespace velmotra::test
