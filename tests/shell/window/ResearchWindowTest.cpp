/*
 * Drives the KWP2000 research window against the simulated car from the fixture. The tests cover a
 * single request, an address scan, a stepped request and a close during a looping run, each read
 * back from the pane's lines and the state of the window's buttons and labels. LinePane, the
 * pane's widget, is also checked on its own for how empty lines and out-of-range writes behave.
 */
#include "WindowsFixture.h"

#include "tools/window/TKWPForm.h"
#include "widgets/LinePane.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

namespace velmotra::test {
namespace {

class ResearchWindowTest : public WindowsTest {
protected:
    TKWPForm& Research() {
        // The windows are only made by ShowMain, so the research window exists only after it has
        // run.
        ShowMain();
        TKWPForm& research = *windows_->Research;
        research.show();
        return research;
    }
    // QString::split keeps empty parts, so empty pane lines come back as empty strings and the
    // list has as many entries as the pane has lines.
    static QStringList PaneLines(TKWPForm& research) { return research.Pane()->toPlainText().split('\n'); }
};

TEST_F(ResearchWindowTest, ListsOneExchange) {
    TKWPForm& research = Research();
    research.AddressBox()->setText(QStringLiteral("10"));
    research.RequestBox()->setText(QStringLiteral("1A 9A"));
    research.InitBox()->setChecked(true);
    research.StartButton()->click();
    ASSERT_TRUE(Eventually(
        [&] { return research.Pane()->toPlainText().endsWith(QStringLiteral("Процесс закончен")); }));
    const QStringList lines = PaneLines(research);
    ASSERT_EQ(lines.size(), 3);
    // The request line carries the address 10 and the two request bytes; its last byte, 37, is the
    // low byte of the sum of the five bytes before it (0x82+0x10+0xF1+0x1A+0x9A = 0x237).
    EXPECT_EQ(lines[0], QStringLiteral("Запрос : 82 10 f1 1a 9a 37 "));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Ответ   : 9b f1 10 5a 9a 42 31 31 38 44 ")));
    ASSERT_TRUE(Eventually([&] { return research.StartButton()->isEnabled(); }));
    research.close();
}

// The scan reserves five empty lines, writes its notice into two of them and the address under test into
// another: the pane has to count empty lines as lines.
TEST_F(ResearchWindowTest, TheScanPaneShowsItsNoticeAndTheAddressUnderTest) {
    TKWPForm& research = Research();
    research.Pane()->AddLine(QStringLiteral("left from before"));
    research.AddressBox()->setText(QStringLiteral("FF"));
    research.ScanButton()->click();
    EXPECT_TRUE(research.ScanBar()->isVisible());
    EXPECT_FALSE(research.ScanBar()->isTextVisible());
    ASSERT_TRUE(Eventually([&] { return research.ScanButton()->isEnabled(); }));
    // The line written before the scan is not in this list, so the scan clears the pane before it
    // reserves its lines.
    const QStringList expected = {
        QString(),
        QStringLiteral("Сканирование адресного пространства"),
        QStringLiteral("(сканирование ВСЕХ адресов занимает около 30 мин)"),
        QString(),
        QStringLiteral("Сканируется адрес: FF"),
        QString(),
        QStringLiteral("Сканирование адресного пространства завершено"),
    };
    EXPECT_EQ(PaneLines(research), expected);
    EXPECT_TRUE(research.ScanBar()->isHidden());
    research.close();
}

// A stepped request shows the value about to be sent, so a long run shows how far it has come.
TEST_F(ResearchWindowTest, SteppingShowsTheByteBeingSent) {
    TKWPForm& research = Research();
    EXPECT_TRUE(research.StepLabel()->isHidden());
    research.AddressBox()->setText(QStringLiteral("10"));
    research.RequestBox()->setText(QStringLiteral("21 FC"));
    research.StepBox()->setText(QStringLiteral("2"));
    research.InitBox()->setChecked(true);
    research.StartButton()->click();
    ASSERT_TRUE(Eventually([&] { return research.StartButton()->isEnabled(); }));
    EXPECT_TRUE(research.StepLabel()->isVisible());
    // Starting at FC and stepping by 2, FE is the second value, and the label still shows it after
    // the run has ended.
    EXPECT_EQ(research.StepLabel()->text(), QStringLiteral("Значение байта: FE")) << "the last value sent";
    EXPECT_TRUE(PaneLines(research).endsWith(QStringLiteral("Процесс закончен")));

    // A run without stepping has no byte to show.
    research.StepBox()->clear();
    research.StartButton()->click();
    // This is checked right after the click, while the run may still be going: the label is
    // already hidden at the start of a run without a step.
    EXPECT_TRUE(research.StepLabel()->isHidden());
    ASSERT_TRUE(Eventually([&] { return research.StartButton()->isEnabled(); }));
    research.close();
}

// Closing while a request waits for an address where nothing answers: the window goes at once, and the
// thread's end step gives the buttons back on the hidden window.
TEST_F(ResearchWindowTest, ClosingDuringARunAnswersAtOnce) {
    TKWPForm& research = Research();
    research.AddressBox()->setText(QStringLiteral("33"));
    research.RequestBox()->setText(QStringLiteral("21 01"));
    research.InitBox()->setChecked(true);
    research.LoopBox()->setChecked(true);
    research.StartButton()->click();
    ASSERT_TRUE(research.Busy());
    QElapsedTimer closing;
    closing.start();
    research.close();
    // The 500 ms bound shows that close does not wait for the request to the silent address 33 to
    // time out.
    EXPECT_LT(closing.elapsed(), 500);
    EXPECT_FALSE(research.isVisible());
    ASSERT_TRUE(Eventually([&] { return !research.Busy() && research.StartButton()->isEnabled(); }));
}

TEST(LinePane, EmptyLinesAreLinesThatCanBeWrittenLater) {
    LinePane pane(nullptr);
    pane.AddLine(QString());
    pane.AddLine(QString());
    pane.AddLine(QString());
    EXPECT_EQ(pane.LineCount(), 3);
    pane.SetLine(1, QStringLiteral("one"));
    // Index 3 is one past the last of three lines and -1 comes before the first; the text below
    // shows that both writes leave the pane unchanged.
    pane.SetLine(3, QStringLiteral("beyond the last line"));
    pane.SetLine(-1, QStringLiteral("before the first line"));
    pane.AddLine(QStringLiteral("three"));
    EXPECT_EQ(pane.toPlainText(), QStringLiteral("\none\n\nthree"));
    pane.SetLine(1, QString());
    // Writing an empty string into a line keeps it as an empty line and does not remove it.
    EXPECT_EQ(pane.toPlainText(), QStringLiteral("\n\n\nthree"));
    pane.ClearLines();
    EXPECT_EQ(pane.LineCount(), 0);
    // After ClearLines the count is 0, so the next line starts the text without a leading newline.
    pane.AddLine(QStringLiteral("first"));
    EXPECT_EQ(pane.toPlainText(), QStringLiteral("first"));
}

} // namespace
} // namespace velmotra::test
