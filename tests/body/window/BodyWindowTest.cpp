/*
 * Tests the TEPLux window and its fault window TErrorLUX on a simulated port. Some tests feed
 * answer frames straight to an EPLuxAnswerCheck on the window's thread through Decode, then
 * inspect indicators, labels and lists. Others start a real run with the Start button and use
 * Eventually to wait for the polling thread's results in the widgets. They stop the run with
 * Escape and search the trace log, read as Cp1251 and converted to UTF-8. The fixture gives each
 * test a fresh folder and context and shows the window before the test body runs.
 */
#include "body/EPLuxAnswerCheck.h"
#include "body/window/DoorModulePicture.h"
#include "body/window/TEPLux.h"
#include "body/window/TErrorLUX.h"
#include "widgets/Grid.h"

#include "core/AppContext.h"
#include "link/Cp1251.h"
#include "link/TraceLog.h"
#include "sim/SimPortFactory.h"
#include "sim/VirtualUnit.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"
#include "widgets/LayoutKeys.h"
#include "widgets/StatusPanels.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace velmotra::test {
namespace {

using enum BodyIndicator;

template <typename Condition> bool Eventually(Condition condition, int timeoutMs = 60000) {
    // qWaitFor keeps processing events while it polls the condition and returns false on timeout.
    // Tests wrap it in ASSERT_TRUE so a run that never gets there fails instead of hanging.
    return QTest::qWaitFor(condition, timeoutMs);
}

// The body window on the built-in car, in a folder of its own.
class BodyWindowTest : public testing::Test {
protected:
    BodyWindowTest() {
        // The folder, port factory and request interval are set on the context before the window
        // is constructed from it.
        app_.ProgramDir = dir_.Path();
        app_.Link.SetPortFactory(MakeSimPortFactory());
        app_.Link.SetPortOverride("sim");
        app_.Settings.Set(SettingId::RequestInterval, 20);
        window_ = std::make_unique<TEPLux>(app_);
        window_->show();
    }
    ~BodyWindowTest() override {
        // The window is closed before it is destroyed.
        window_->close();
        window_.reset();
    }

    // An answer decoded as the polling road has it decoded, in the window's thread.
    void Decode(std::uint8_t source, const Bytes& data) {
        const Bytes frame = AnswerFrame(source, data);
        // Zeroing the whole buffer first leaves no bytes from a longer earlier frame behind the
        // new one. The copy requires the frame to fit in ResponseBuffer. A fresh decoder is built
        // for each answer on the fixture's own trace log.
        app_.Link.ResponseBuffer.fill(0);
        std::copy(frame.begin(), frame.end(), app_.Link.ResponseBuffer.begin());
        EPLuxAnswerCheck decoder(app_.Link, *window_, window_->Requests(), app_.Errors, log_, ".");
        decoder.Examine();
    }
    void StartAndWaitForTheConfiguration() {
        window_->StartButton()->click();
        // Row 7 of the list leaves "---" only once the configuration has been read from the unit.
        ASSERT_TRUE(Eventually([&] { return CellText(window_->ConfigList(), 7, 1) != "---"; }));
    }
    void StopAndWait() {
        QTest::keyClick(window_.get(), Qt::Key_Escape);
        // The Start button is enabled again only when the run has ended, so this waits for the
        // thread to finish.
        ASSERT_TRUE(Eventually([&] { return window_->StartButton()->isEnabled(); }));
    }
    std::string Log() const {
        std::ifstream in(dir_ / "LOG" / "eplux.log", std::ios::binary);
        // The file is read as raw bytes and converted, so UTF-8 literals can be searched in it.
        return Cp1251ToUtf8(std::string(std::istreambuf_iterator<char>(in), {}));
    }

    TempDir dir_;
    RecordingNotifier notifier_;
    // Members are built in declaration order, so notifier_ exists before app_ takes it.
    AppContext app_{notifier_};
    TraceLog log_;
    std::unique_ptr<TEPLux> window_;
};

TEST_F(BodyWindowTest, IndicatorsLightAndGoOutWithTheStatusRecords) {
    for (int i = 0; i < BodyIndicatorCount; ++i)
        EXPECT_TRUE(window_->Indicator(static_cast<BodyIndicator>(i))->isHidden()) << i;
    // Before any record, every indicator is hidden. One status record lights a set of indicators,
    // and a record of zeros in the same bytes hides them all again.
    Decode(0xC0, {0x61, 0x26, 0x05, 0x40, 0x01, 0x04, 0x00, 0x01});
    for (const auto lit : {PPdown, PPup, Image1, Image4, LGlass, key})
        EXPECT_TRUE(window_->Indicator(lit)->isVisible()) << int(lit);
    for (const auto dark : {PLup, PLdown, ZPup, Image2, up})
        EXPECT_TRUE(window_->Indicator(dark)->isHidden()) << int(dark);
    EXPECT_EQ(window_->Indicator(PPup)->geometry().size(), window_->Indicator(key)->geometry().size());

    Decode(0xC0, {0x61, 0x26, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01});
    for (const auto dark : {PPdown, PPup, Image1, Image4, LGlass, key})
        EXPECT_TRUE(window_->Indicator(dark)->isHidden()) << int(dark);

    // The lock indicators swap: 0x55 shows block and hides Image5, and 0x00 does the reverse.
    Decode(0xA1, {0x61, 0x30, 0x55});
    EXPECT_TRUE(window_->Indicator(block)->isVisible());
    EXPECT_TRUE(window_->Indicator(Image5)->isHidden());
    Decode(0xA1, {0x61, 0x30, 0x00});
    EXPECT_TRUE(window_->Indicator(block)->isHidden());
    EXPECT_TRUE(window_->Indicator(Image5)->isVisible());
}

TEST_F(BodyWindowTest, TheFirstRecordFillsTheListAndEnablesTheWriteButton) {
    // The Write button stays disabled until a status record has filled the configuration list.
    EXPECT_FALSE(window_->WriteButton()->isEnabled());
    Decode(0xC0, {0x61, 0x26, 0x00, 0x00, 0x00, 0xC0, 0x01, 0x81});
    EXPECT_TRUE(window_->WriteButton()->isEnabled());
    EXPECT_EQ(CellText(window_->ConfigList(), 0, 1), "Одновременный");
    EXPECT_EQ(CellText(window_->ConfigList(), 7, 1), "Звуковой сигнал");
    EXPECT_EQ(window_->StateLabel(5)->text(), "ДА");
    EXPECT_EQ(window_->StateLabel(0)->text(), "ДА");
    EXPECT_EQ(CellText(window_->SoftwareGrid(), 2, 1), "Одновременный");
}

TEST_F(BodyWindowTest, ARunWritesTheChosenConfigurationAndReadsItBack) {
    StartAndWaitForTheConfiguration();
    EXPECT_FALSE(window_->StartButton()->isEnabled());
    EXPECT_TRUE(window_->StopButton()->isEnabled());
    ASSERT_TRUE(Eventually([&] { return window_->StateLabel(10)->text() != "---"; })) << "the doors record";
    ASSERT_TRUE(Eventually([&] { return CellText(window_->ParamGrid(), 23, 1) != "---"; }));

    // The edit goes straight into the cell. The first wait sees the write leave, and the second
    // sees the list read back from the unit.
    window_->ConfigList()->item(7, 1)->setText(QStringLiteral("Сирена"));
    window_->WriteButton()->click();
    ASSERT_TRUE(Eventually([&] { return window_->Requests().ConfigWritePending == 0; }));
    ASSERT_TRUE(Eventually([&] { return window_->Requests().ConfigLoaded == 1; }));
    EXPECT_EQ(CellText(window_->ConfigList(), 7, 1), "Сирена") << "read back from the unit";
    StopAndWait();
    // The log shows raw frames in lower-case hex, each byte followed by a space.
    EXPECT_NE(Log().find("83 c0 f1 3b 38 00 "), std::string::npos);
    EXPECT_EQ(window_->Panels().Text(1), "Диагностика закончена");
    EXPECT_TRUE(notifier_.Messages().empty());
}

TEST_F(BodyWindowTest, WithoutARunTheWriteAndTheLockAreRefused) {
    Decode(0xC0, {0x61, 0x26, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    ASSERT_TRUE(window_->WriteButton()->isEnabled());
    // Without a run, the click is refused with a warning and the button is disabled. The lock
    // click is refused the same way, giving two identical warnings and no raised flags.
    window_->WriteButton()->click();
    EXPECT_FALSE(window_->WriteButton()->isEnabled());
    Decode(0xA1, {0x61, 0x30, 0x00});
    QTest::mouseClick(window_->Indicator(Image5), Qt::LeftButton);
    const auto messages = notifier_.Messages();
    ASSERT_EQ(messages.size(), 2u);
    for (const auto& message : messages) {
        EXPECT_EQ(message.Kind, MessageKind::Warning);
        EXPECT_EQ(message.Title, "ВНИМАНИЕ");
        EXPECT_EQ(message.Text, " Диагностика электропакета не запущена \n");
    }
    EXPECT_EQ(window_->Requests().ConfigWritePending, 0);
    EXPECT_EQ(window_->Requests().BlockCommand, BlockNothing);
}

TEST_F(BodyWindowTest, ClickingTheUnlitLockSwitchesItOn) {
    StartAndWaitForTheConfiguration();
    ASSERT_TRUE(Eventually([&] { return window_->Indicator(Image5)->isVisible(); }));
    // Clicking the unlit lock during a run posts the lock-on command, and the next lock read swaps
    // the indicators.
    QTest::mouseClick(window_->Indicator(Image5), Qt::LeftButton);
    ASSERT_TRUE(Eventually([&] { return window_->Indicator(block)->isVisible(); }));
    EXPECT_TRUE(window_->Indicator(Image5)->isHidden());
    StopAndWait();
    EXPECT_NE(Log().find("83 a1 f1 3b 30 55 "), std::string::npos);
}

TEST_F(BodyWindowTest, TheFaultWindowsButtonsPostTheirCommands) {
    TErrorLUX& faults = *window_->FaultWindow();
    faults.show();
    // Showing the fault window sets FaultWindowActive and closing it clears it.
    EXPECT_TRUE(window_->Requests().FaultWindowActive);
    const char* captions[] = {"Сброс ошибок ЭП",      "Сброс ошибок МДВ",
                              "Сброс всех ошибок",    "Очистка буфера радиоканала",
                              "Сброс контроллера ЭП", "Сброс МДВ"};
    for (int command = 1; command <= 6; ++command) {
        QPushButton* button = faults.Button(command);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), captions[command - 1]);
        // Buttons 5 and 6 are hidden and disabled, and only buttons 1 to 4 post their number as
        // BodyFaultCommand.
        const bool hidden = command >= 5;
        EXPECT_EQ(button->isHidden(), hidden) << command;
        EXPECT_EQ(button->isEnabled(), !hidden) << command;
        if (hidden) continue;
        button->click();
        EXPECT_EQ(window_->Requests().BodyFaultCommand, command);
    }
    faults.close();
    EXPECT_FALSE(window_->Requests().FaultWindowActive);
    // The LIN list has three rows even without a run.
    EXPECT_EQ(faults.List(BodyFaultList::Lin)->rowCount(), 3);
}

TEST_F(BodyWindowTest, ClearingAllFromTheFaultWindowDuringARun) {
    window_->StartButton()->click();
    TErrorLUX& faults = *window_->FaultWindow();
    faults.show();
    // The LIN code only appears once the run has read the faults, so the other two lists are
    // filled by then as well.
    ASSERT_TRUE(Eventually([&] { return CellText(faults.List(BodyFaultList::Lin), 0, 0) == "0003"; }));
    EXPECT_EQ(CellText(faults.List(BodyFaultList::Controller), 1, 0), "B1142");
    EXPECT_EQ(CellText(faults.List(BodyFaultList::DoorModule), 0, 0), "B1252");
    faults.Button(3)->click();
    ASSERT_TRUE(Eventually([&] {
        return CellText(faults.List(BodyFaultList::Controller), 0, 0) == "Ошибок нет" &&
               CellText(faults.List(BodyFaultList::DoorModule), 0, 0) == "Ошибок нет" &&
               CellText(faults.List(BodyFaultList::Lin), 0, 0) == "Ошибок нет";
    }));
    // Each list is left with a single row, which shows it was emptied before the no-faults text
    // was written.
    EXPECT_EQ(faults.List(BodyFaultList::Controller)->rowCount(), 1) << "emptied before the clearing";
    faults.close();
    StopAndWait();
    EXPECT_NE(Log().find("Запрос:\t82 a1 f1 14 00 "), std::string::npos);
}

TEST_F(BodyWindowTest, Keyboard) {
    // Shift+F1 is ignored, plain F1 starts a run, and a second F1 while running starts nothing.
    QTest::keyClick(window_.get(), Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(window_->StartButton()->isEnabled()) << "Shift+F1 is swallowed";
    QTest::keyClick(window_.get(), Qt::Key_F1);
    EXPECT_TRUE(window_->Running());
    ASSERT_TRUE(Eventually([&] { return !window_->StartButton()->isEnabled(); })) << "the start step";
    QTest::keyClick(window_.get(), Qt::Key_F1);
    EXPECT_TRUE(window_->Running()) << "no second thread";

    QTest::keyClick(window_.get(), Qt::Key_S, Qt::AltModifier);
    // Alt+S is refused with a warning during a run. RussianS under the same modifier gives a
    // second warning.
    ASSERT_EQ(notifier_.Titles(), std::vector<std::string>{"ВНИМАНИЕ!"}) << "no log saving during a run";
    ClickKey(window_.get(), RussianS, Qt::AltModifier);
    EXPECT_EQ(notifier_.Titles().size(), 2u) << "Alt+S under the Russian layout";

    // F2 opens the fault window modally; it is closed again once it is up.
    bool opened = false;
    // F2 shows the fault window modally, so keyClick does not return until it closes. The
    // zero-delay timer, queued beforehand, runs inside that modal loop, records the state and
    // closes the window.
    QTimer::singleShot(0, [&] {
        opened = window_->FaultWindow()->isVisible() && window_->Requests().FaultWindowActive;
        window_->FaultWindow()->close();
    });
    QTest::keyClick(window_.get(), Qt::Key_F2);
    EXPECT_TRUE(opened);

    auto* vertical = window_->ScrollArea()->verticalScrollBar();
    // Shrinking the window makes the scroll area scrollable, so Alt+Down can move it a line and
    // Alt+Up can bring it back to 0.
    window_->resize(400, 300);
    QTest::keyClick(window_.get(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_GT(vertical->value(), 0) << "Alt+Down scrolls a line";
    QTest::keyClick(window_.get(), Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(vertical->value(), 0);

    StopAndWait();
    EXPECT_FALSE(window_->StopButton()->isEnabled());
}

// Every fault list lies inside the fault window, each with room for the rows it holds.
TEST_F(BodyWindowTest, TheFaultListsFitIntoTheFaultWindow) {
    TErrorLUX* faults = window_->FaultWindow();
    faults->show();
    for (int i = 0; i < BodyFaultListCount; ++i) {
        QTableWidget* list = faults->List(static_cast<BodyFaultList>(i));
        EXPECT_TRUE(faults->rect().contains(list->geometry())) << i;
        // A header no longer than the viewport means every row shows without scrolling.
        EXPECT_LE(list->verticalHeader()->length(), list->viewport()->height()) << i;
    }
    faults->hide();
}

TEST_F(BodyWindowTest, ClosingAndReopeningDuringARunNeverBlocks) {
    for (int round = 0; round < 3; ++round) {
        window_->show();
        window_->StartButton()->click();
        // Closing right after Start resets the labels and the status panel at once, while the run
        // ends in the background. Three rounds check that a later Start still works.
        window_->close();
        EXPECT_EQ(window_->StateLabel(0)->text(), "---");
        EXPECT_EQ(window_->Panels().Text(1), "");
        ASSERT_TRUE(Eventually([&] { return window_->StartButton()->isEnabled(); })) << round;
    }
    EXPECT_EQ(CellText(window_->ParamGrid(), 0, 1), "---");
}

} // namespace
} // namespace velmotra::test
