/*
 * Drives the program's windows on the simulated car through the WindowsTest fixture, with each
 * test in its own folder and its own option.cfg. The tests follow the main window's detection run
 * from F1 to its end step, and how it stops. They follow the routing from a double-clicked type
 * line or the unit dialog to a unit window, through Routing and the Units registry. They also
 * cover the settings dialog's saving, reverting and tuning, the reading of the settings files at
 * start, and helpers the windows use for scaling and logs. Modal dialogs are answered from inside
 * their own event loops with timers, and threaded work is awaited with Eventually.
 */
#include "WindowsFixture.h"

#include "core/UnitTypes.h"
#include "shell/window/Application.h"
#include "shell/window/TAboutBox.h"
#include "shell/window/TChoiceECUBox.h"
#include "shell/window/TInitOnStart.h"
#include "shell/window/TMainForm.h"
#include "shell/window/TOptionBox.h"
#include "shell/window/UnitWindows.h"

#include "link/AdapterFile.h"
#include "sim/SimPortFactory.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"
#include "widgets/LogSaver.h"
#include "widgets/Scale.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace velmotra::test {
namespace {

namespace fs = std::filesystem;

TEST_F(WindowsTest, KeysActOnlyWithoutModifiersAndAltF4Closes) {
    TMainForm& main = ShowMain();
    // F1 pressed with Shift, Alt or Control must not start detection.
    QTest::keyClick(&main, Qt::Key_F1, Qt::ShiftModifier);
    QTest::keyClick(&main, Qt::Key_F1, Qt::AltModifier);
    QTest::keyClick(&main, Qt::Key_F1, Qt::ControlModifier);
    EXPECT_FALSE(main.DetectionRunning());
    EXPECT_TRUE(main.isVisible());
    // QTest delivers the key straight to the widget and not through a window manager, so the
    // window's own key handling has to close it on Alt+F4.
    QTest::keyClick(&main, Qt::Key_F4, Qt::AltModifier);
    EXPECT_FALSE(main.isVisible());
}

TEST_F(WindowsTest, DetectionFillsTheRowsAndGivesTheButtonsBack) {
    TMainForm& main = ShowMain();
    QTest::keyClick(&main, Qt::Key_F1);
    // Detection starts within the key press, and the three buttons are greyed before any event
    // comes back from the thread.
    EXPECT_TRUE(main.DetectionRunning());
    EXPECT_FALSE(main.ChoiceButton()->isEnabled());
    EXPECT_FALSE(main.SettingsButton()->isEnabled());
    EXPECT_FALSE(main.ResearchButton()->isEnabled());
    // Waiting for the detect button as well as the run flag makes sure the end step has put the
    // buttons back, not only that the thread has finished.
    ASSERT_TRUE(Eventually([&] { return !main.DetectionRunning() && main.DetectButton()->isVisible(); }));

    EXPECT_EQ(main.Line(DetectionLine::EngineType)->text(), QStringLiteral("Bosch 7.9.7 EURO3"));
    EXPECT_EQ(main.Line(DetectionLine::Car)->text(), QStringLiteral("ВАЗ 11194 Калина"));
    EXPECT_EQ(main.Line(DetectionLine::AirbagDetail)->text(), QStringLiteral("1118-3824010-01"));
    // On the simulated car every equipment row is found, so each row shows its found icon and
    // hides its not-found one.
    for (int row = 0; row < EquipmentRowCount; ++row) {
        EXPECT_FALSE(main.FoundIcon(static_cast<EquipmentRow>(row))->isHidden()) << row;
        EXPECT_TRUE(main.NotFoundIcon(static_cast<EquipmentRow>(row))->isHidden()) << row;
    }
    EXPECT_TRUE(main.ChoiceButton()->isEnabled());
    EXPECT_TRUE(main.SettingsButton()->isEnabled());
    EXPECT_TRUE(main.CancelButton()->isHidden());
    EXPECT_TRUE(main.Progress()->isHidden());
    // The port is closed again at the end, and the run leaves define.log in the LOG folder of the
    // program folder.
    EXPECT_EQ(main.Status().Text(0), QStringLiteral("Порт закрыт"));
    EXPECT_TRUE(fs::exists(dir_ / "LOG" / "define.log"));
}

TEST_F(WindowsTest, TheStopButtonEndsDetection) {
    TMainForm& main = ShowMain();
    int opened = 0;
    // Registering type 6 puts a counter where the unit window would open; 6 is the type that
    // "Bosch 7.9.7 EURO3", the simulated car's engine line, opens.
    main.Routing().Register(6, [&opened] { ++opened; });
    main.DetectButton()->click();
    ASSERT_TRUE(Eventually([&] { return !main.Line(DetectionLine::EngineType)->text().isEmpty(); }));
    // The engine line is filled while detection still runs: its unit does not open yet.
    main.LineDoubleClicked(DetectionLine::EngineType);
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(main.isVisible());
    main.CancelButton()->click();
    ASSERT_TRUE(Eventually([&] { return !main.DetectionRunning(); }));
    EXPECT_TRUE(main.DetectButton()->isVisible());
    // Stopping before the airbag row leaves both of its icons hidden, which tells a row that was
    // never tried apart from one found missing.
    EXPECT_TRUE(main.FoundIcon(EquipmentRow::Airbag)->isHidden()) << "the airbag unit was never tried";
    EXPECT_TRUE(main.NotFoundIcon(EquipmentRow::Airbag)->isHidden());
    // A stopped run still closes the port, and the research button comes back along with the
    // others.
    EXPECT_FALSE(app_.Link.PortOpen());
    EXPECT_TRUE(main.ResearchButton()->isEnabled());
}

// A stop is honoured between two addresses, seconds later on a real line: the window shows at once that it
// was taken, whether by Esc or by closing the window, and gives its buttons back at the end step.
TEST_F(WindowsTest, AStopDuringDetectionIsShownAtOnce) {
    const QString stopping = QStringLiteral("Остановка определения комплектации...");
    TMainForm& main = ShowMain();
    QTest::keyClick(&main, Qt::Key_F1);
    // Waiting for the cancel button makes sure the start step has run before Esc arrives.
    ASSERT_TRUE(Eventually([&] { return main.CancelButton()->isVisible(); }));
    QTest::keyClick(&main, Qt::Key_Escape);
    // The cancel button greys and the notice shows during the key press itself, before the thread
    // reaches its next address.
    EXPECT_FALSE(main.CancelButton()->isEnabled());
    EXPECT_EQ(main.NoticeLabel()->text(), stopping);
    EXPECT_TRUE(main.NoticeLabel()->isVisible());
    ASSERT_TRUE(Eventually([&] { return !main.DetectionRunning() && main.DetectButton()->isVisible(); }));
    EXPECT_TRUE(main.NoticeLabel()->isHidden());
    EXPECT_TRUE(main.CancelButton()->isEnabled()) << "ready for the next detection";

    // Closing the window waits for the thread while it shows the stop.
    QTest::keyClick(&main, Qt::Key_F1);
    ASSERT_TRUE(Eventually([&] { return main.CancelButton()->isVisible(); }));
    bool shownWhileWaiting = false;
    // The timer can only fire while close serves events as it waits for the thread; if close
    // waited without serving events, the timer would fire after the run had ended and
    // shownWhileWaiting would stay false.
    QTimer::singleShot(0, &main, [&] {
        shownWhileWaiting = main.DetectionRunning() && !main.CancelButton()->isEnabled() &&
                            main.NoticeLabel()->text() == stopping;
    });
    main.close();
    EXPECT_TRUE(shownWhileWaiting);
    // When close returns, the thread has ended and the port is closed.
    EXPECT_FALSE(main.DetectionRunning());
    EXPECT_FALSE(app_.Link.PortOpen());
}

// A stop that comes before the thread's start step stays shown through it.
TEST_F(WindowsTest, AStopBeforeTheStartStepStaysShown) {
    TMainForm& main = ShowMain();
    main.StartDetection();
    // Both calls come before any event of this thread is served, so the stop has already been
    // taken when the start step below arrives.
    main.StopDetection();
    // The thread's start step waits for this thread's events, which are not served yet: it comes after the
    // stop, as it can on a real line.
    main.BeginDetection(31);
    // BeginDetection must keep the cancel button greyed and the stop notice up instead of showing
    // a fresh run.
    EXPECT_TRUE(main.CancelButton()->isVisible());
    EXPECT_FALSE(main.CancelButton()->isEnabled());
    EXPECT_EQ(main.NoticeLabel()->text(), QStringLiteral("Остановка определения комплектации..."));
    ASSERT_TRUE(Eventually([&] { return !main.DetectionRunning(); }));
    // The cancel button is enabled again only at the end step.
    EXPECT_TRUE(main.CancelButton()->isEnabled());
    EXPECT_TRUE(main.DetectButton()->isVisible());
}

// One double-click case: the line, the text put in it, the unit type that must open, and, when not
// null, the warning text expected instead of a window.
struct ClickCase {
    DetectionLine Line;
    const char* Text;
    int Opens; // unit type, 0 for nothing
    const char* Warning;
};

TEST_F(WindowsTest, DoubleClickingATypeLineOpensItsUnit) {
    TMainForm& main = ShowMain();
    std::vector<int> opened;
    for (int type : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 19, 24, 25, 26, 33})
        main.Routing().Register(type, [&opened, type] { opened.push_back(type); });
    // Immobilizer, body, steering and airbag lines open a unit only on the exact texts listed; the
    // body lines Калина НОРМА and PRIORA open nothing and give a warning instead.
    const ClickCase cases[] = {
        {DetectionLine::EngineType, "М1.5.4 R83", 1, nullptr},
        {DetectionLine::EngineType, "М1.5.4 EURO2", 2, nullptr},
        {DetectionLine::EngineType, "MP7.0 R83", 3, nullptr},
        {DetectionLine::EngineType, "MP7.0 EURO2", 4, nullptr},
        {DetectionLine::EngineType, "Bosch 7.9.7 EURO2", 5, nullptr},
        {DetectionLine::EngineType, "Bosch 7.9.7 EURO3", 6, nullptr},
        {DetectionLine::EngineType, "Bosch 7.9.7 EURO4", 6, nullptr},
        {DetectionLine::EngineType, "Январь 5 R83", 7, nullptr},
        {DetectionLine::EngineType, "Январь 5 EURO2", 8, nullptr},
        {DetectionLine::EngineType, "Январь 7.2 EURO2 (Ителма)", 9, nullptr},
        {DetectionLine::EngineType, "Январь 7.2 EURO2 (АВТЭЛ)", 9, nullptr},
        {DetectionLine::EngineType, "Bosch ME17.9.7", 10, nullptr},
        {DetectionLine::EngineType, "VS5.1 R83 (Ителма)", 11, nullptr},
        {DetectionLine::EngineType, "VS5.1 EURO2 (Ителма)", 12, nullptr},
        {DetectionLine::EngineType, "M73 EURO3 (Ителма)", 13, nullptr},
        {DetectionLine::EngineType, "M74 (Ителма)", 14, nullptr},
        {DetectionLine::EngineType, "ME17.9.7 GAZ/UAZ", 33, nullptr},
        {DetectionLine::EngineType, "M1.5.4 R83", 0, nullptr}, // a Latin M is another caption
        {DetectionLine::EngineType, "", 0, nullptr},
        {DetectionLine::ImmobilizerType, "АПС6.1", 16, nullptr},
        {DetectionLine::ImmobilizerType, "АПС6(4)", 15, nullptr},
        {DetectionLine::ImmobilizerType, "АПС PRIORA", 0, nullptr},
        {DetectionLine::BodyType, "Калина ЛЮКС", 19, nullptr},
        {DetectionLine::BodyType, "Калина НОРМА", 0,
         " Диагностика электропакета Калина НОРМА \nпока не реализована"},
        {DetectionLine::BodyType, "PRIORA", 0, " Диагностика электропакета PRIORA \nпока не реализована"},
        {DetectionLine::SteeringType, "ЭМУР MANDO (Корея)", 25, nullptr},
        {DetectionLine::SteeringType, "ЭМУР (Калуга)", 24, nullptr},
        {DetectionLine::SteeringType, "", 0, nullptr},
        {DetectionLine::AirbagType, "1 канал (1 ПБ)", 26, nullptr},
        {DetectionLine::AirbagType, "", 0, nullptr},
    };
    for (const auto& c : cases) {
        opened.clear();
        const std::size_t messages = notifier_.Messages().size();
        // Opening a unit hides the main window, so the window is shown again before each case.
        main.show();
        main.Line(c.Line)->setText(QString::fromUtf8(c.Text));
        main.LineDoubleClicked(c.Line);
        EXPECT_EQ(opened, c.Opens ? std::vector<int>{c.Opens} : std::vector<int>{}) << c.Text;
        EXPECT_EQ(main.isHidden(), c.Opens != 0) << "a unit window hides the main window: " << c.Text;
        if (c.Warning) {
            // Exactly one new message is expected, counted against the number before the
            // double-click.
            ASSERT_EQ(notifier_.Messages().size(), messages + 1) << c.Text;
            EXPECT_EQ(notifier_.Messages().back().Title, "ВНИМАНИЕ");
            EXPECT_EQ(notifier_.Messages().back().Text, c.Warning);
        }
    }
    // An empty steering or airbag line opens its unit once its "found" icon is shown.
    opened.clear();
    // With the airbag row marked found, the empty airbag line opens 26, the same unit the line "1
    // канал (1 ПБ)" opens.
    main.ShowFound(EquipmentRow::Airbag, true);
    main.Line(DetectionLine::AirbagType)->clear();
    main.LineDoubleClicked(DetectionLine::AirbagType);
    EXPECT_EQ(opened, std::vector<int>{26});
}

// Every kind of the unit table has its window: each of its unit-type numbers opens one.
TEST_F(WindowsTest, EveryUnitTypeOfTheTableHasItsWindow) {
    TMainForm& main = ShowMain();
    // Each unit type number in UnitTypeTable must have a route; the test expects 0, 17 and 34 to
    // have none.
    for (const UnitTypeEntry& entry : UnitTypeTable())
        EXPECT_TRUE(main.Routing().Routes(entry.UnitType)) << entry.UnitType;
    for (int unused : {0, 17, 34})
        EXPECT_FALSE(main.Routing().Routes(unused)) << unused;
}

// A unit without a window says so when it is chosen; once its window is registered, it opens.
TEST_F(WindowsTest, AUnitWithoutItsWindowSaysSo) {
    const std::string notYet = " Окно диагностики этого блока пока недоступно";
    TMainForm& main = ShowMain();
    // Registering nullptr for 24 removes its route, so the steering line "ЭМУР (Калуга)" falls
    // back to the warning.
    main.Routing().Register(24, nullptr); // every unit has its window by now; take one away
    main.Line(DetectionLine::SteeringType)->setText(QStringLiteral("ЭМУР (Калуга)"));
    main.LineDoubleClicked(DetectionLine::SteeringType);
    ASSERT_EQ(notifier_.Messages().size(), 1u);
    EXPECT_EQ(notifier_.Messages()[0].Kind, MessageKind::Warning);
    EXPECT_EQ(notifier_.Messages()[0].Title, "ВНИМАНИЕ");
    EXPECT_EQ(notifier_.Messages()[0].Text, notYet);
    EXPECT_TRUE(main.isVisible());

    // The unit selection dialog: its modal loop is answered from inside.
    TChoiceECUBox& choice = *windows_->Choice;
    // The timer, with the dialog as its context, fires inside ChooseUnit's modal loop; checking
    // button 24 and clicking the VAZ button chooses unit 24, which goes through the same routing
    // as the double-click.
    QTimer::singleShot(0, &choice, [&] {
        choice.Button(24)->setChecked(true);
        choice.VazButton()->click();
    });
    main.ChooseUnit();
    ASSERT_EQ(notifier_.Messages().size(), 2u);
    EXPECT_EQ(notifier_.Messages()[1].Text, notYet);
    EXPECT_TRUE(main.isVisible());

    // Closing the dialog without a choice says nothing.
    QTimer::singleShot(0, &choice, [&] { choice.close(); });
    main.ChooseUnit();
    EXPECT_EQ(notifier_.Messages().size(), 2u);

    int opened = 0;
    // Registering a callback for 24 again brings the route back: the same double-click now opens
    // once, adds no message and hides the main window.
    main.Routing().Register(24, [&opened] { ++opened; });
    main.LineDoubleClicked(DetectionLine::SteeringType);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(notifier_.Messages().size(), 2u);
    EXPECT_TRUE(main.isHidden());
}

// A unit window is made once, hides the main window while it is open and gives it back when it closes.
TEST_F(WindowsTest, AUnitWindowIsMadeOnceAndGivesTheMainWindowBack) {
    TMainForm& main = ShowMain();
    int made = 0;
    std::vector<int> opened;
    // One window serves both types 70 and 71. The factory runs only on the first open, and the
    // opener receives the type asked for each time.
    windows_->Units->Add<QWidget>(
        {70, 71},
        [&made] {
            ++made;
            return std::make_unique<QWidget>();
        },
        [&opened](QWidget& window, int type) {
            opened.push_back(type);
            window.show();
        });
    for (int type : {70, 71}) {
        main.ApplyUnitType(type);
        EXPECT_TRUE(main.isHidden());
        // Closing every other visible top-level window closes the unit window, and that close must
        // bring the main window back.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top != &main) top->close();
        EXPECT_TRUE(main.isVisible()) << type;
    }
    // The second type reuses the window made for the first.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(opened, (std::vector<int>{70, 71}));
    EXPECT_TRUE(notifier_.Messages().empty());
}

TEST_F(WindowsTest, SettingsOkSavesCancelRevertsListsButKeepsCheckBoxes) {
    ShowMain();
    TOptionBox& options = *windows_->Options;
    options.show();
    options.PortBox()->setCurrentIndex(2);
    options.DtrBox()->setChecked(true);
    // A change in the dialog is applied to the settings at once; OK only saves it.
    EXPECT_EQ(app_.Settings.Get(SettingId::PortIndex), 2) << "the controls are the settings in effect";
    options.OkButton()->click();
    EXPECT_FALSE(options.isVisible());
    auto bytes = SettingsBytes();
    // option.cfg holds ten four-byte fields, 40 bytes in all. Field reads the first byte of one
    // field, here the port index at 0 and the DTR flag at 6.
    ASSERT_EQ(bytes.size(), 40u);
    EXPECT_EQ(Field(bytes, 0), 2);
    EXPECT_EQ(Field(bytes, 6), 1);

    options.show();
    options.PortBox()->setCurrentIndex(5);
    options.P3Spin()->setValue(300);
    options.DtrBox()->setChecked(false);
    // Cancel puts the port list and the number field back to what they held when the dialog was
    // shown (port 2, interval 55). The DTR box keeps its change, both in the box and in the
    // settings, and the file keeps the 1 saved by OK.
    options.CancelButton()->click();
    EXPECT_EQ(options.PortBox()->currentIndex(), 2);
    EXPECT_EQ(app_.Settings.Get(SettingId::PortIndex), 2);
    EXPECT_EQ(app_.Settings.Get(SettingId::P3Interval), 55);
    EXPECT_FALSE(options.DtrBox()->isChecked()) << "a check box keeps its change";
    EXPECT_EQ(app_.Settings.Get(SettingId::Dtr), 0);
    EXPECT_EQ(Field(SettingsBytes(), 6), 1) << "nothing saved";
}

// Enter in a number field is the OK button: the typed value is saved and the dialog closes; the pulse-width
// tuning, half a minute of traffic on a real line, does not start.
TEST_F(WindowsTest, EnterInANumberFieldSavesWhatWasTyped) {
    struct EnterCase {
        SettingId Field;
        const char* Typed;
        int Saved;
        Qt::Key Key;
    };
    const EnterCase cases[] = {
        {SettingId::P3Interval, "70", 70, Qt::Key_Return},
        {SettingId::ConnectAttempts, "4", 4, Qt::Key_Enter},
        {SettingId::RequestInterval, "150", 150, Qt::Key_Return},
    };
    int opens = 0;
    const PortFactory sim = MakeSimPortFactory();
    // The factory counts every port opened, so a tuning run started by Enter would show up in
    // opens.
    app_.Link.SetPortFactory([&opens, sim](const std::string& name) {
        ++opens;
        return sim(name);
    });
    ShowMain();
    TOptionBox& options = *windows_->Options;
    for (const auto& c : cases) {
        options.show();
        QSpinBox* spin = options.Spin(c.Field);
        ASSERT_TRUE(spin);
        spin->setFocus();
        // Selecting the field's text first makes the typed digits replace its value instead of
        // adding to it.
        spin->selectAll();
        QTest::keyClicks(spin, QString::fromUtf8(c.Typed));
        QTest::keyClick(spin, c.Key);
        EXPECT_FALSE(options.isVisible()) << c.Typed;
        EXPECT_EQ(options.result(), QDialog::Accepted) << c.Typed;
        // Field is indexed by the SettingId value, so each id's number is its field's place in
        // option.cfg.
        EXPECT_EQ(Field(SettingsBytes(), static_cast<int>(c.Field)), c.Saved) << c.Typed;
    }
    EXPECT_EQ(opens, 0) << "no tuning on the line";
    EXPECT_TRUE(notifier_.Messages().empty());
}

TEST_F(WindowsTest, AlternativeInitialisationGreysTheTuningButton) {
    ShowMain();
    TOptionBox& options = *windows_->Options;
    options.show();
    // The setting follows the check box at once, before any OK.
    options.AltInitBox()->setChecked(true);
    EXPECT_FALSE(options.TuningButton()->isEnabled());
    EXPECT_EQ(app_.Settings.Get(SettingId::AltInit), 1);
    options.AltInitBox()->setChecked(false);
    EXPECT_TRUE(options.TuningButton()->isEnabled());
    options.close();
}

TEST_F(WindowsTest, TheTuningButtonFindsAWidthOnTheVirtualCar) {
    ShowMain();
    TOptionBox& options = *windows_->Options;
    options.show();
    options.TuningButton()->click();
    // While tuning runs, OK is greyed and the progress bar shows; the first wait sees that state
    // and the second sees its end.
    ASSERT_TRUE(
        Eventually([&] { return !options.OkButton()->isEnabled() && options.Progress()->isVisible(); }));
    ASSERT_TRUE(Eventually([&] { return options.OkButton()->isEnabled(); }));
    EXPECT_EQ(app_.Settings.Get(SettingId::PulseWidth), 40) << "the car answers at every width";
    EXPECT_TRUE(options.Progress()->isHidden());
    EXPECT_TRUE(notifier_.Messages().empty());
    options.close();
}

// The settings files are read as the console reads them, and what they leave out is told in a box each: the
// adapter's file when the settings dialog is made, option.cfg when the main window is first shown.
TEST_F(WindowsTest, WhatTheSettingsFilesLeaveOutIsToldAtStart) {
    // Two four-byte fields: the port index 2, then 9 for the next field, which is out of range;
    // the rest of the 40 bytes is missing.
    const unsigned char saved[8] = {2, 0, 0, 0, 9, 0, 0, 0};
    std::ofstream(dir_ / SettingsFileName, std::ios::binary).write(reinterpret_cast<const char*>(saved), 8);
    // The adapter file starts with a UTF-8 byte order mark, and ElmBaud=1 on its second line is
    // not one of the listed rates.
    std::ofstream(dir_ / AdapterFileName, std::ios::binary) << "\xEF\xBB\xBF"
                                                               "Adapter=elm327\nElmBaud=1\n";
    // Passing false keeps ShowMain from writing option.cfg over the short file.
    ShowMain(false);
    const auto messages = notifier_.Messages();
    // The adapter's message comes first because the settings dialog is made, and the adapter's
    // file read, before the main window is first shown.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].Kind, MessageKind::Warning);
    EXPECT_EQ(messages[0].Text, "Файл " + (dir_ / AdapterFileName).string() +
                                    ":\nстрока 2: значение ElmBaud должно быть одним из: 9600, 19200, 38400, "
                                    "57600, 115200, 230400, 500000");
    EXPECT_EQ(messages[1].Text, "Файл " + (dir_ / SettingsFileName).string() +
                                    ":\nBaudIndex=9 вне диапазона 0...0, взято 0;\nфайл короче 40 байт: "
                                    "значения с InitCycle по ConnectAttempts взяты по умолчанию");
    // The readable field is kept, the missing ones take defaults (3 connect attempts), and the
    // adapter kind from the file stands despite the bad baud line.
    EXPECT_EQ(app_.Settings.Get(SettingId::PortIndex), 2);
    EXPECT_EQ(app_.Settings.Get(SettingId::ConnectAttempts), 3);
    EXPECT_EQ(app_.Settings.Adapter.load(), static_cast<int>(AdapterKind::Elm327));
}

TEST_F(WindowsTest, AFirstStartTunesAndWritesACompleteOptionCfg) {
    ASSERT_FALSE(fs::exists(dir_ / SettingsFileName));
    windows_ = std::make_unique<Windows>(app_);
    TInitOnStart* first = windows_->InitOnStart.get();
    bool offered = false;
    // The dialog is modal: it is answered from inside its own event loop.
    QTimer answer;
    // The timer polls every 20 ms and clicks the now button only once, when both the modal dialog
    // and its button are visible; offered stops it from clicking again.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (first->isVisible() && first->NowButton()->isVisible() && !offered) {
            offered = true;
            first->NowButton()->click();
        }
    });
    answer.start(20);
    // Showing the main window with no option.cfg in the folder is what brings up the dialog.
    windows_->Main->show();
    ASSERT_TRUE(Eventually([&] { return offered && !first->isVisible(); }));
    const auto bytes = SettingsBytes();
    // The file is written whole, all ten fields, with 40 at field 5, the width the tuning finds on
    // the simulated car.
    ASSERT_EQ(bytes.size(), 40u);
    EXPECT_EQ(Field(bytes, 5), 40);
    EXPECT_EQ(Field(bytes, 9), 3);
    EXPECT_EQ(Field(bytes, 3), 200);
}

TEST_F(WindowsTest, UnitSelection) {
    ShowMain();
    TChoiceECUBox& choice = *windows_->Choice;
    choice.show();
    choice.close();
    EXPECT_EQ(choice.UnitType(), 0) << "closing at once chooses nothing";

    choice.show();
    choice.Button(14)->setChecked(true);
    // Buttons 14 and 31 stay checked together: the VAZ button returns the VAZ unit 14 and the GAZ
    // button the GAZ unit 31, so each side reads its own choice.
    choice.Button(31)->setChecked(true);
    choice.VazButton()->click();
    EXPECT_EQ(choice.UnitType(), 14);
    EXPECT_FALSE(choice.isVisible());
    choice.show();
    // Showing the dialog again clears the result but not the checked buttons, since the GAZ click
    // below still finds 31 checked.
    EXPECT_EQ(choice.UnitType(), 0) << "every showing starts from nothing";
    choice.GazButton()->click();
    EXPECT_EQ(choice.UnitType(), 31);
    EXPECT_FALSE(choice.Button(17)) << "no entry has the number 17";
}

// Qt's own buttons and dialogs speak Russian once the application is set up, wherever Qt's translations are
// installed (they are part of the set-up).
TEST_F(WindowsTest, QtsOwnButtonsSpeakRussian) {
    // The check runs only where Qt's Russian translation file is in Qt's translations folder.
    if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                           QStringLiteral("/qtbase_ru.qm")))
        GTEST_SKIP() << "Qt's translations are not installed";
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                             QDialogButtonBox::No);
    QFileDialog dialog;
    // Qt's own file dialog is used so that its button box can be found as a child.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const auto* dialogButtons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_TRUE(dialogButtons);
    QList<QAbstractButton*> all = buttons.buttons() + dialogButtons->buttons();
    // Four buttons come from the box and two from the save dialog.
    EXPECT_EQ(all.size(), 6);
    // "OK" is written so in Russian too.
    const QRegularExpression russian(QStringLiteral("^([А-Яа-яЁё ]+|OK)$"));
    for (const QAbstractButton* button : all) {
        // The '&' marks a shortcut letter and is removed before matching.
        const QString text = button->text().remove(QLatin1Char('&'));
        EXPECT_TRUE(russian.match(text).hasMatch()) << text.toStdString();
    }
}

TEST(Scale, SinglePrecisionAsTheWindowsUseIt) {
    // 0.8 as a float is 0.800000012, and 8 divided by it is 9.99999985, which truncates to 9 where
    // an exact 0.8 would give 10; the windows' sizes depend on this single precision.
    EXPECT_EQ(ScaleXFor(1280), 0.800000012f);
    EXPECT_EQ(static_cast<int>(8 / static_cast<double>(ScaleXFor(1280))), 9);
    EXPECT_EQ(static_cast<int>(8 / static_cast<double>(ScaleXFor(1024))), 8);
}

TEST_F(WindowsTest, SavingALogIsRefusedDuringARunAndCopiesOtherwise) {
    // true here is the running flag: the save is refused with a warning and an empty name is
    // returned.
    EXPECT_TRUE(SaveLog(nullptr, notifier_, true, QString()).isEmpty());
    ASSERT_EQ(notifier_.Messages().size(), 1u);
    EXPECT_EQ(notifier_.Messages()[0].Title, "ВНИМАНИЕ!");
    EXPECT_EQ(notifier_.Messages()[0].Text,
              " Сохранение лога в режиме диагностики невозможна.\nСначала завершите диагностику.");
    const QString log = QString::fromStdString((dir_ / "unit.log").string());
    const QString copy = QString::fromStdString((dir_ / "copy.log").string());
    std::ofstream(dir_ / "unit.log") << "new";
    std::ofstream(dir_ / "copy.log") << "old and longer";
    // The copy replaces the longer old file whole: only "new" is left, with nothing of the old
    // text's tail.
    EXPECT_TRUE(CopyLog(log, copy));
    std::ifstream in(dir_ / "copy.log");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
}

} // namespace
} // namespace velmotra::test
