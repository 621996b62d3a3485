/*
 * Drives the two immobilizer windows as a user would, against the virtual car. A window is opened
 * either through the main window's immobilizer line or by unit type. The tests then press keys and
 * buttons and check the grids, buttons, status panels and the trace logs written under the LOG
 * directory. Reading runs on a worker thread while the GUI thread keeps handling events, so
 * results are awaited with Eventually rather than read at once. Opened finds the form the main
 * window created, Log reads a log back as UTF-8, and Idle waits until a run has fully ended.
 */
#include "shell/window/WindowsFixture.h"

#include "immobilizer/window/TAPS6.h"
#include "immobilizer/window/TAPS61.h"
#include "widgets/Grid.h"

#include "link/Cp1251.h"
#include "shell/window/UnitWindows.h"
#include "widgets/LayoutKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

namespace velmotra::test {
namespace {

// The immobilizer windows opened as the user opens them, on the virtual car.
class ImmoWindowTest : public WindowsTest {
protected:
    // The main window creates the form itself, so the test finds it among the top-level widgets.
    // Hidden forms are skipped, so a form closed earlier in the same test is not returned.
    template <class Form> Form* Opened() {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* form = dynamic_cast<Form*>(widget); form && form->isVisible()) return form;
        return nullptr;
    }
    // The logs are written in CP1251 and converted here, so they can be compared with UTF-8
    // literals and with the saved copy.
    std::string Log(const char* name) {
        std::ifstream in(dir_ / "LOG" / name, std::ios::binary);
        return Cp1251ToUtf8(std::string(std::istreambuf_iterator<char>(in), {}));
    }
    // Under a real display a run can leave its picture: VELMOTRA_SHOT names the file.
    static void Shot(QWidget& window) {
        if (const char* path = std::getenv("VELMOTRA_SHOT")) window.grab().save(QString::fromLocal8Bit(path));
    }
    // Waits for both the end of the run and the start button becoming enabled again; the two are
    // separate observations.
    static bool Idle(const ImmoForm& form) {
        return Eventually([&] { return !form.Running() && form.StartButton()->isEnabled(); });
    }
};

TEST_F(ImmoWindowTest, TheImmobilizerRowOpensTheAps6WindowWhichRunsAndStops) {
    TMainForm& main = ShowMain();
    // The window that opens is chosen by the text on this line; the double-click opens it and
    // hides the main window.
    main.SetLine(DetectionLine::ImmobilizerType, "АПС6(4)");
    main.LineDoubleClicked(DetectionLine::ImmobilizerType);
    TAPS6* form = Opened<TAPS6>();
    ASSERT_TRUE(form);
    EXPECT_TRUE(main.isHidden());
    EXPECT_EQ(form->windowTitle(), QStringLiteral(" Диагностика АПС6"));
    EXPECT_EQ(form->Params()->Text(9, 0), QStringLiteral(" Серийный номер изделия"));
    EXPECT_EQ(form->Params()->Text(9, 1), QStringLiteral("---"));
    EXPECT_FALSE(form->StopButton()->isEnabled());

    QTest::keyClick(form, Qt::Key_F1);
    // More than one row means the thread has filled the state list. An idle list holds a single
    // row, as checked after Escape below.
    ASSERT_TRUE(Eventually([&] { return form->List(ImmoList::State)->rowCount() > 1; }));
    EXPECT_FALSE(form->StartButton()->isEnabled());
    EXPECT_EQ(form->Params()->Text(0, 1), QStringLiteral("4A7C"));
    EXPECT_EQ(form->Params()->Text(1, 1), QStringLiteral("Рабочий"));
    EXPECT_EQ(form->InputState()->text(), QStringLiteral("Включено"));
    EXPECT_EQ(form->List(ImmoList::Stored)->Text(0, 0), QStringLiteral(" 6002"));
    // F1 during a run starts no second thread.
    QTest::keyClick(form, Qt::Key_F1);

    // The buzzer on and off, then the faults cleared.
    form->ActuatorList()->setCurrentIndex(2);
    form->OnButton()->click();
    form->OffButton()->click();
    // The off command reads 3 right after the click, before the thread has taken it, and drops to
    // 0 once it has been sent.
    EXPECT_EQ(form->Requests().ImmoOffCommand, 3);
    ASSERT_TRUE(Eventually([&] { return form->Requests().ImmoOffCommand == 0; }));
    form->ClearButton()->click();
    ASSERT_TRUE(Eventually([&] { return form->Requests().ImmoCommand == 0; }));
    ASSERT_TRUE(
        Eventually([&] { return form->List(ImmoList::Stored)->Text(0, 0) == QStringLiteral("Нет ошибок"); }));
    Shot(*form);

    // Escape stops the run. Afterwards the parameter cells read "---" again and the stored list is
    // back to one row.
    QTest::keyClick(form, Qt::Key_Escape);
    ASSERT_TRUE(Idle(*form));
    EXPECT_EQ(form->Status(1), QStringLiteral("Диагностика закончена"));
    EXPECT_EQ(form->Params()->Text(0, 1), QStringLiteral("---"));
    EXPECT_EQ(form->List(ImmoList::Stored)->rowCount(), 1);
    // The label keeps its last state.
    EXPECT_EQ(form->InputState()->text(), QStringLiteral("Включено"));
    // The log must hold the frames the run exchanged, found by their hex prefixes.
    const std::string log = Log("aps6.log");
    EXPECT_NE(log.find("30 57 06 03 "), std::string::npos);
    EXPECT_NE(log.find("30 57 00 "), std::string::npos);
    EXPECT_NE(log.find("14 00 "), std::string::npos);

    // Closing the form brings the main window back and clears the first status panel.
    form->close();
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(form->Status(0), QString());
}

TEST_F(ImmoWindowTest, TheLogIsSavedOnlyAfterTheRun) {
    ShowMain().ApplyUnitType(15);
    TAPS6* form = Opened<TAPS6>();
    ASSERT_TRUE(form);
    form->StartButton()->click();
    ASSERT_TRUE(Eventually([&] { return form->Params()->Text(0, 1) != QStringLiteral("---"); }));
    // During a run, Alt+S shows one warning and saves nothing.
    QTest::keyClick(form, Qt::Key_S, Qt::AltModifier);
    ASSERT_EQ(notifier_.Titles(), (std::vector<std::string>{"ВНИМАНИЕ!"}));
    form->StopButton()->click();
    ASSERT_TRUE(Idle(*form));

    const QString target = QString::fromStdString((dir_ / "copy.log").string());
    // The save dialog is modal and blocks inside keyClick. A zero timer queued beforehand
    // therefore runs from the dialog's own event loop, picks the target file and accepts.
    QTimer::singleShot(0, form, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            dialog->selectFile(target);
            QMetaObject::invokeMethod(dialog, "accept");
        }
    });
    QTest::keyClick(form, Qt::Key_S, Qt::AltModifier);
    // No second warning comes once the run is over.
    EXPECT_EQ(notifier_.Titles().size(), 1u);
    std::ifstream copy(target.toStdString(), std::ios::binary);
    const std::string copied(std::istreambuf_iterator<char>(copy), {});
    EXPECT_FALSE(copied.empty());
    // Both files are converted the same way, so equal text means the copy holds the whole log.
    EXPECT_EQ(Cp1251ToUtf8(copied), Log("aps6.log"));
}

TEST_F(ImmoWindowTest, TheKeyboardTable) {
    ShowMain().ApplyUnitType(15);
    TAPS6* form = Opened<TAPS6>();
    ASSERT_TRUE(form);
    form->ActuatorList()->setCurrentIndex(2);
    // D clicks "Включить" and shows it pressed until the key is released.
    QTest::keyPress(form, Qt::Key_D);
    // The command is set on the key press itself, not on release.
    EXPECT_EQ(form->Requests().ImmoCommand, 3);
    EXPECT_TRUE(form->OnButton()->isDown());
    QTest::keyRelease(form, Qt::Key_D);
    EXPECT_FALSE(form->OnButton()->isDown());
    QTest::keyPress(form, Qt::Key_S);
    EXPECT_EQ(form->Requests().ImmoOffCommand, 3);
    EXPECT_TRUE(form->OffButton()->isDown());
    QTest::keyRelease(form, Qt::Key_S);
    EXPECT_FALSE(form->OffButton()->isDown());
    // Keys with modifiers do nothing, Alt+F4 closes.
    QTest::keyClick(form, Qt::Key_F1, Qt::ShiftModifier);
    QTest::keyClick(form, Qt::Key_X, Qt::AltModifier);
    EXPECT_FALSE(form->Running());
    EXPECT_TRUE(form->isVisible());
    // Alt+F4 closes the window.
    QTest::keyClick(form, Qt::Key_F4, Qt::AltModifier);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(ImmoWindowTest, DAndSClickOnceWhileHeldUnderEitherLayout) {
    ShowMain().ApplyUnitType(15);
    TAPS6* form = Opened<TAPS6>();
    ASSERT_TRUE(form);
    form->ActuatorList()->setCurrentIndex(2);
    struct Case {
        const char* Layout;
        const KeyAtPlace& Key;
        QPushButton* Button;
    };
    // The keys are given by their place on the keyboard under each layout. D and S must therefore
    // act the same whether the layout yields Latin or Cyrillic text.
    const Case cases[] = {
        {"Latin", LatinD, form->OnButton()},
        {"Latin", LatinS, form->OffButton()},
        {"Russian", RussianD, form->OnButton()},
        {"Russian", RussianS, form->OffButton()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Layout) + " " + c.Key.Text);
        // Five auto-repeats between press and release must still give exactly one clicked signal.
        // isDown follows the physical hold.
        const QSignalSpy clicks(c.Button, &QPushButton::clicked);
        PressKey(form, c.Key);
        RepeatKey(form, c.Key, 5);
        EXPECT_TRUE(c.Button->isDown());
        ReleaseKey(form, c.Key);
        EXPECT_FALSE(c.Button->isDown());
        EXPECT_EQ(clicks.count(), 1);
    }
    // No run was started here, and both command fields still read 3 after the four cases.
    EXPECT_EQ(form->Requests().ImmoCommand, 3);
    EXPECT_EQ(form->Requests().ImmoOffCommand, 3);
}

TEST_F(ImmoWindowTest, UnderTheRussianLayoutTheAps61WindowSendsDAndAltSAsksToSave) {
    // Points the link at the Aps61 simulation instead of the default one.
    app_.Link.SetPortOverride("sim:aps61");
    ShowMain().ApplyUnitType(16);
    TAPS61* form = Opened<TAPS61>();
    ASSERT_TRUE(form);
    form->StartButton()->click();
    ASSERT_TRUE(Eventually([&] { return form->List(ImmoList::Faults)->rowCount() > 1; }));
    PressKey(form, RussianD);
    RepeatKey(form, RussianD, 5);
    ReleaseKey(form, RussianD);
    // The held and repeated key must result in one command the thread takes.
    ASSERT_TRUE(Eventually([&] { return form->Requests().ImmoCommand == 0; }));
    ClickKey(form, RussianS, Qt::AltModifier);
    EXPECT_EQ(notifier_.Titles(), (std::vector<std::string>{"ВНИМАНИЕ!"}));
    form->StopButton()->click();
    ASSERT_TRUE(Idle(*form));
    const std::string log = Log("aps61.log");
    // A second "31 61 " in the log would mean the held key sent its command twice.
    const auto first = log.find("31 61 ");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(log.find("31 61 ", first + 1), std::string::npos) << "held, the key gives one command";
}

TEST_F(ImmoWindowTest, TheAps61WindowReadsBothUnits) {
    app_.Link.SetPortOverride("sim:aps61");
    TMainForm& main = ShowMain();
    main.SetLine(DetectionLine::ImmobilizerType, "АПС6.1");
    main.LineDoubleClicked(DetectionLine::ImmobilizerType);
    TAPS61* form = Opened<TAPS61>();
    ASSERT_TRUE(form);
    // The Aps61 window has sixteen parameter rows and no Off button.
    EXPECT_EQ(form->Params()->rowCount(), 16);
    EXPECT_EQ(form->OffButton(), nullptr);
    form->StartButton()->click();
    ASSERT_TRUE(Eventually([&] { return form->List(ImmoList::Faults)->rowCount() > 1; }));
    EXPECT_EQ(form->Params()->Text(13, 1), QStringLiteral("FFFFFFFF"));
    EXPECT_EQ(form->List(ImmoList::Faults)->Text(0, 0), QStringLiteral("STAT1:"));
    Shot(*form);
    form->ClearButton()->click();
    // Clear sets the command to 5 at once; the faults list shows "Нет ошибок" only after the
    // thread has acted on it.
    EXPECT_EQ(form->Requests().ImmoCommand, 5);
    ASSERT_TRUE(
        Eventually([&] { return form->List(ImmoList::Faults)->Text(0, 0) == QStringLiteral("Нет ошибок"); }));
    // Closing during a run asks the thread to stop; it ends on the hidden window.
    form->close();
    EXPECT_TRUE(main.isVisible());
    // The thread still ends and updates the status of the window that is now hidden.
    ASSERT_TRUE(Idle(*form));
    EXPECT_EQ(form->Status(1), QStringLiteral("Диагностика закончена"));
}

// Both immobilizer windows open maximised, as the other unit windows do, their status bar along the bottom.
TEST_F(ImmoWindowTest, BothWindowsOpenMaximised) {
    TMainForm& main = ShowMain();
    const char* lines[] = {"АПС6(4)", "АПС6.1"};
    for (const char* line : lines) {
        main.SetLine(DetectionLine::ImmobilizerType, line);
        main.LineDoubleClicked(DetectionLine::ImmobilizerType);
        ImmoForm* form = Opened<ImmoForm>();
        ASSERT_TRUE(form) << line;
        EXPECT_TRUE(form->isMaximized()) << line;
        // The window must not be fixed in width, or it could not maximise.
        EXPECT_LT(form->minimumWidth(), form->maximumWidth()) << line;
        // Eight pixels of slack allow for the window frame.
        EXPECT_GE(form->width(), form->screen()->availableGeometry().width() - 8) << line;
        const QStatusBar* bar = form->findChild<QStatusBar*>();
        ASSERT_TRUE(bar);
        // The status bar's bottom edge is the window's last pixel row, and the bar spans the full
        // width.
        EXPECT_EQ(bar->geometry().bottom(), form->height() - 1) << line;
        EXPECT_EQ(bar->width(), form->width()) << line;
        form->close();
    }
}

} // namespace
} // namespace velmotra::test
