/*
 * Exercises whole runs of the engine window on the virtual car: starting and stopping, clearing
 * faults, closing mid-run, the status panels, saving the log, recording to CSV and pausing the
 * graphs. The tests see each run only from outside, through the requests the car journaled, the
 * window's widgets and the messages the notifier collected. Read and Lines load the files the
 * window wrote so their bytes and rows can be checked.
 */
#include "EngineWindowFixture.h"

#include "support/FileSizeLimit.h"
#include "widgets/GraphStack.h"
#include "widgets/Grid.h"
#include "widgets/LayoutKeys.h"
#include "widgets/StatusPanels.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

namespace velmotra::test {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Binary mode keeps the bytes as written, so the last character checked later is the file's
    // own last byte.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Lines(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(EngineWindowTest, ClearingAllFaultsDuringARunEmptiesTheListAndSendsTheCommandOnce) {
    TECU& window = Open(1);
    QTest::keyClick(&window, Qt::Key_3, Qt::ControlModifier);
    StartAndWaitForData();
    // The fault page was shown before the start, so the run reads faults, and the clear is pressed
    // only after a first read.
    ASSERT_GE(WaitFor("18 00 FF 00"), 0);
    window.FaultButton(2)->click();
    const long sent = WaitFor("14 FF 00");
    ASSERT_GE(sent, 0);
    // A few more fault reads, and still one clear.
    const std::size_t reads = Count("18 00 FF 00");
    // Two more fault reads after the clear give the run time to send it again if it were going to.
    ASSERT_TRUE(Eventually([&] { return Count("18 00 FF 00") >= reads + 2; }));
    EXPECT_EQ(Count("14 FF 00"), 1u);
    // FaultCommand is back at zero once the clear has gone out.
    EXPECT_EQ(window.Requests().FaultCommand.load(), 0);
    StopAndWait();
}

TEST_F(EngineWindowTest, F1DuringARunStartsNoSecondThread) {
    TECU& window = Open(1);
    StartAndWaitForData();
    EXPECT_FALSE(window.StartButton()->isEnabled());
    EXPECT_TRUE(window.StopButton()->isEnabled());
    // Each start of a run sends 81, so an unchanged count means neither extra F1 began a second
    // run.
    const std::size_t starts = Count("81");
    QTest::keyClick(&window, Qt::Key_F1);
    QTest::keyClick(&window, Qt::Key_F1);
    Settle();
    EXPECT_EQ(Count("81"), starts);
    StopAndWait();
    EXPECT_TRUE(window.StartButton()->isEnabled());
    EXPECT_FALSE(window.StopButton()->isEnabled());
    EXPECT_EQ(window.Status().Text(1), QStringLiteral("Диагностика закончена"));
}

TEST_F(EngineWindowTest, AltF4ClosesEvenDuringARunAndAltXDoesNothing) {
    TECU& window = Open(1);
    StartAndWaitForData();
    QTest::keyClick(&window, Qt::Key_X, Qt::AltModifier);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.Running());
    QTest::keyClick(&window, Qt::Key_F4, Qt::AltModifier);
    EXPECT_FALSE(window.isVisible());
    // The run ends on its own, with its stop request.
    ASSERT_TRUE(Eventually([&] { return !window.Running(); }));
    // Closing mid-run still lets the thread send its stop request, 82, exactly once.
    EXPECT_EQ(Count("82"), 1u);
}

// A unit that never answers keeps the thread waiting for seconds: closing answers at once all the same, and
// the run's end comes afterwards on the hidden window, or in the destructor of a window destroyed first.
TEST_F(EngineWindowTest, ClosingDuringARunWithASilentUnitAnswersAtOnce) {
    for (const bool destroyAtOnce : {false, true}) {
        // A bare car is set before Open, and Open keeps a car that is already set instead of
        // choosing a named one.
        car_ = std::make_shared<VirtualCar>();
        TECU& window = Open(3);
        QTest::keyClick(&window, Qt::Key_F1);
        ASSERT_TRUE(Eventually([&] { return window.StopButton()->isEnabled(); }));
        QElapsedTimer closing;
        closing.start();
        window.close();
        // Closing must return within half a second even though the thread is still blocked waiting
        // for the unit.
        EXPECT_LT(closing.elapsed(), 500) << destroyAtOnce;
        EXPECT_FALSE(window.isVisible());
        if (destroyAtOnce) {
            // Destroying the window at once leaves the end of the run to its destructor, and the
            // next pass opens a new window on a new silent car.
            window_.reset();
            continue;
        }
        EXPECT_TRUE(window.Running()) << "the thread was still waiting for the unit";
        ASSERT_TRUE(Eventually([&] { return !window.Running(); }));
        EXPECT_TRUE(window.StartButton()->isEnabled());
        EXPECT_FALSE(window.StopButton()->isEnabled());
    }
}

// Every status panel shows its text whole at a usual screen width; the tool-tip holds it too.
TEST_F(EngineWindowTest, TheStatusPanelsShowTheirTextsWhole) {
    TECU& window = Open(1);
    // Leaving the maximized state lets the 1600 by 900 size take effect, so the widths below are
    // measured at that size.
    window.setWindowState(Qt::WindowNoState);
    window.resize(1600, 900);
    StartAndWaitForData();
    // Panel 3 gets its interval text only after the run has been going. Ctrl+R then starts a
    // recording whose file name fills panel 4, so every panel has text to measure.
    ASSERT_TRUE(Eventually([&] { return window.Status().Text(3).startsWith(QStringLiteral("Интервал: ")); }));
    QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier);
    for (int panel = 0; panel < 5; ++panel) {
        const QLabel* label = window.Status().Panel(panel);
        EXPECT_EQ(label->text(), window.Status().Text(panel)) << panel;
        EXPECT_EQ(label->toolTip(), window.Status().Text(panel)) << panel;
        // The pixel width of the text must fit inside the label's contents rectangle, so no part
        // of the text is cut off.
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->contentsRect().width())
            << panel;
    }
    EXPECT_TRUE(window.Status().Text(0).contains(QStringLiteral("Виртуальный автомобиль")));
    StopAndWait();
}

TEST_F(EngineWindowTest, TheFaultPageShowsItsCodesAndButtonsWhole) {
    TECU& window = Open(1);
    Grid* faults = window.FaultGrid();
    const int total = faults->columnWidth(0) + faults->columnWidth(1);
    const FaultRow none[] = {{"Ошибок нет", ""}};
    window.ShowFaults(none);
    EXPECT_EQ(faults->Text(0, 0), QStringLiteral("Ошибок нет"));
    EXPECT_GE(faults->columnWidth(0), faults->FirstColumnWidthFor(QStringLiteral("Ошибок нет")));
    // The first column is at least wide enough for the caption, while the two columns together
    // keep their width.
    EXPECT_EQ(faults->columnWidth(0) + faults->columnWidth(1), total) << "the list keeps its width";
    // The buttons beside the list show their captions whole.
    for (int command = 1; command <= 4; ++command)
        EXPECT_GE(window.FaultButton(command)->width(), window.FaultButton(command)->sizeHint().width())
            << command;
}

TEST_F(EngineWindowTest, SavingTheLogIsRefusedDuringARunAndCopiesItAfter) {
    TECU& window = Open(1);
    StartAndWaitForData();
    QTest::keyClick(&window, Qt::Key_S, Qt::AltModifier);
    ASSERT_EQ(notifier_.Messages().size(), 1u);
    EXPECT_EQ(notifier_.Messages()[0].Title, "ВНИМАНИЕ!");
    EXPECT_EQ(notifier_.Messages()[0].Text,
              " Сохранение лога в режиме диагностики невозможна.\nСначала завершите диагностику.");
    StopAndWait();

    const fs::path target = dir_ / "copy.log";
    // The save button opens a modal dialog, and click does not return until the dialog closes. So
    // the handler is queued first; it runs inside the dialog's event loop, selects the target and
    // accepts.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(QTest::qWaitFor(
            [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; }));
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Запись лога"));
        dialog->selectFile(QString::fromStdString(target.string()));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    window.SaveButton()->click();
    ASSERT_TRUE(fs::exists(target));
    // The copy has the size of the log kept in the LOG folder of the program directory.
    EXPECT_EQ(fs::file_size(target), fs::file_size(dir_ / "LOG" / "ECU.log"));
    EXPECT_GT(fs::file_size(target), 0u);
}

TEST_F(EngineWindowTest, UnderTheRussianLayoutAltSAndCtrlRActDuringARun) {
    TECU& window = Open(1);
    StartAndWaitForData();
    // ClickKey presses the keys at the places of S and R under the Russian layout, and they must
    // act as Alt+S and Ctrl+R do.
    ClickKey(&window, RussianS, Qt::AltModifier);
    ASSERT_EQ(notifier_.Messages().size(), 1u);
    EXPECT_EQ(notifier_.Messages()[0].Title, "ВНИМАНИЕ!");
    ClickKey(&window, RussianR, Qt::ControlModifier);
    EXPECT_TRUE(window.Recording());
    ClickKey(&window, RussianR, Qt::ControlModifier);
    EXPECT_FALSE(window.Recording());
    StopAndWait();
}

TEST_F(EngineWindowTest, RecordingWritesOneRowPerRefreshAndTheRunsEndClosesTheFile) {
    TECU& window = Open(1);
    StartAndWaitForData();
    QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(window.Recording());
    const QString path = window.RecordingPath();
    // The file goes in the LOG folder, with a name starting ECU- and ending .csv, and panel 4
    // shows that name.
    EXPECT_TRUE(path.contains(QStringLiteral("/LOG/ECU-")));
    EXPECT_TRUE(path.endsWith(QStringLiteral(".csv")));
    EXPECT_TRUE(window.Status().Text(4).contains(QFileInfo(path).fileName()));
    EXPECT_TRUE(window.RecordButton()->isChecked());
    const auto reads = [&] { return Count("21 01"); };
    const std::size_t first = reads();
    ASSERT_TRUE(Eventually([&] { return reads() >= first + 5; }));
    StopAndWait();
    EXPECT_FALSE(window.Recording());
    EXPECT_FALSE(window.RecordButton()->isChecked());

    const auto lines = Lines(path.toStdString());
    ASSERT_GE(lines.size(), 5u);
    const EngineProfile& profile = *window.Profile();
    std::string header = "t_s";
    // The header is t_s, followed by each parameter name in quotes, in profile order.
    for (const auto name : profile.ParamNames)
        header += ",\"" + std::string(name) + "\"";
    EXPECT_EQ(lines[0], header);
    // Every live record read while recording is one row, each with every parameter.
    EXPECT_GE(lines.size() - 1, reads() - first - 1);
    EXPECT_LE(lines.size() - 1, reads() - first + 1);
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), ','),
                  static_cast<long>(profile.ParamNames.size()))
            << lines[i];
}

TEST_F(EngineWindowTest, ARecordingWhoseWriteFailsStopsKeepsItsWholeRowsAndSaysSo) {
    TECU& window = Open(1);
    StartAndWaitForData();
    QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(window.Recording());
    const fs::path path = window.RecordingPath().toStdString();
    ASSERT_TRUE(Eventually([&] { return Lines(path).size() >= 3; }));
    {
        // The limit allows only ten bytes past the current size, so the next row cannot be written
        // whole; the limit holds only inside this block.
        const FileSizeLimit full(fs::file_size(path) + 10); // the disk fills up amid the next row
        ASSERT_TRUE(Eventually([&] { return !window.Recording(); }));
    }
    EXPECT_FALSE(window.RecordButton()->isChecked());
    EXPECT_TRUE(window.Status().Text(4).contains(QStringLiteral("ошибка записи")))
        << window.Status().Text(4).toStdString();
    ASSERT_TRUE(Eventually([&] {
        const auto titles = notifier_.Titles();
        return std::find(titles.begin(), titles.end(), "ОШИБКА") != titles.end();
    }));
    const std::string text = Read(path);
    // A trailing newline means the file ends on a whole row.
    EXPECT_TRUE(text.ends_with('\n')) << "no part of a row is left";
    const auto lines = Lines(path);
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), ','),
                  static_cast<long>(window.Profile()->ParamNames.size()));
    StopAndWait();
}

TEST_F(EngineWindowTest, PauseFreezesTheGraphsAndTheZoomButtonsShowOnlyOnTheGraphPage) {
    TECU& window = Open(1);
    EXPECT_TRUE(window.PauseButton()->isHidden());
    EXPECT_TRUE(window.WiderButton()->isHidden());
    QTest::keyClick(&window, Qt::Key_2, Qt::ControlModifier);
    EXPECT_FALSE(window.PauseButton()->isHidden());
    EXPECT_FALSE(window.NarrowerButton()->isHidden());
    EXPECT_FALSE(window.WiderButton()->isHidden());

    // The keypad plus and the equals key each widen the graphs by one step, and minus takes one
    // step back.
    QTest::keyClick(&window, Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(&window, Qt::Key_Equal);
    EXPECT_EQ(window.Graphs()->ZoomSteps(), 2);
    QTest::keyClick(&window, Qt::Key_Minus);
    EXPECT_EQ(window.Graphs()->ZoomSteps(), 1);

    StartAndWaitForData();
    // Text in the first graph readout shows the graphs have drawn data before the pause.
    ASSERT_TRUE(Eventually([&] { return window.Graphs()->Readout(0)->text() != QString(); }));
    QTest::keyClick(&window, Qt::Key_Pause);
    EXPECT_TRUE(window.PauseButton()->isChecked());
    EXPECT_TRUE(window.Graphs()->Paused());
    // The table page still refreshes while the graphs are paused.
    QTest::keyClick(&window, Qt::Key_1, Qt::ControlModifier);
    EXPECT_TRUE(window.PauseButton()->isHidden());
    const std::size_t reads = Count("21 01");
    ASSERT_TRUE(Eventually([&] { return Count("21 01") >= reads + 2; }));
    // The first table value is no longer "---" although the graphs stay paused.
    EXPECT_NE(window.Table()->Value(0), QStringLiteral("---"));
    // The pause button is hidden on the table page, yet clicking it still unpauses the graphs.
    window.PauseButton()->click();
    EXPECT_FALSE(window.Graphs()->Paused());
    StopAndWait();
}

} // namespace
} // namespace velmotra::test
