/*
 * Checks that the engine window is built from its type's EngineProfile and how the window is
 * reached. For each profile it compares the caption, the tick lists, the Y-axis list, the actuator
 * lists on both pages, the grids, the extra page's tab, the first table set and the actuator
 * identifiers posted into Requests. Other tests cover the page shortcuts and the main window's
 * ApplyUnitType route, which hides the main window while an engine window is open. The last test
 * covers how ParseStartOptions handles --unit.
 */
#include "EngineWindowFixture.h"

#include "engine/window/ActuatorPanel.h"
#include "engine/window/ParamSelection.h"
#include "shell/window/Application.h"
#include "shell/window/TMainForm.h"
#include "widgets/Grid.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QTabWidget>

namespace velmotra::test {
namespace {

// Converts from UTF-8 with an explicit length, so the text needs no terminator.
QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

TEST_F(EngineWindowTest, EveryEngineTypeOpensWithItsOwnListsAndGrids) {
    for (const EngineProfile& profile : EngineProfiles()) {
        SCOPED_TRACE(profile.UnitType);
        TECU& window = Open(profile.UnitType);
        EXPECT_EQ(window.windowTitle(), Q(profile.Caption));
        EXPECT_EQ(window.TableSelection()->List()->count(), static_cast<int>(profile.CheckListItems.size()));
        EXPECT_EQ(window.GraphSelection()->List()->count(), static_cast<int>(profile.GraphListItems.size()));
        EXPECT_EQ(window.YAxisList()->count(), static_cast<int>(profile.GraphListItems.size()));
        for (const int page : {PageTable, PageGraph}) {
            QComboBox* list = window.Actuators(page)->List();
            ASSERT_EQ(list->count(), static_cast<int>(profile.ActuatorItems.size()));
            // An empty actuator list has no last item to compare.
            if (list->count() > 0) {
                EXPECT_EQ(list->itemText(list->count() - 1), Q(profile.ActuatorItems.back()));
            }
        }
        EXPECT_EQ(window.AdcGrid()->rowCount(), static_cast<int>(profile.AdcRows.size()));
        if (!profile.AdcRows.empty()) {
            EXPECT_EQ(window.AdcGrid()->Name(0), Q(profile.AdcRows[0]));
        }
        EXPECT_EQ(window.Pages()->isTabVisible(PageExtra), profile.ExtraPage);
        // Tab 5 is expected to be hidden for every type.
        EXPECT_FALSE(window.Pages()->isTabVisible(5));
        EXPECT_EQ(window.MisfireGrid()->rowCount(), static_cast<int>(profile.MisfireRows.size()));
        EXPECT_EQ(window.Table()->rowCount(), static_cast<int>(SetEntries(profile, 0).size()));
        // Passes when the table has no rows or when its first row's value has text.
        EXPECT_EQ(window.Table()->Value(0).isEmpty() && window.Table()->rowCount() > 0, false);
        // Every actuator posts its own identifier.
        for (std::size_t i = 0; i < ActuatorSlots; ++i)
            EXPECT_EQ(window.Requests().ActuatorIds[i].load(), profile.ActuatorIds[i]);
        window.close();
    }
}

TEST_F(EngineWindowTest, ControlPageKeysSkipAHiddenPage) {
    TECU& window = Open(1);
    ASSERT_FALSE(window.Pages()->isTabVisible(PageExtra));
    QTest::keyClick(&window, Qt::Key_4, Qt::ControlModifier);
    EXPECT_EQ(window.Pages()->currentIndex(), PagePassport);
    EXPECT_EQ(window.Requests().Page.load(), PagePassport);
    // Neither Ctrl+5 nor Ctrl+6 moves off the passport page while the extra page is hidden.
    QTest::keyClick(&window, Qt::Key_5, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_6, Qt::ControlModifier);
    EXPECT_EQ(window.Pages()->currentIndex(), PagePassport);
}

TEST_F(EngineWindowTest, TheMainWindowsRoutesOpenTheEngineWindowAndGetTheMainWindowBack) {
    car_ = MakeNamedCar("", VirtualCar::Clock::now());
    // With a settings file the main window's first show offers no first-start dialog.
    SettingsFile file;
    file.Record[SettingId::ConnectAttempts] = 1;
    file.Save(dir_ / SettingsFileName, notifier_);
    Windows windows(app_);
    windows.Main->show();
    for (const int type : {1, 14, 30, 33}) {
        SCOPED_TRACE(type);
        windows.Main->ApplyUnitType(type);
        TECU* engine = nullptr;
        // Windows opened for earlier types are closed and so not visible, which leaves the one
        // this type opened.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = dynamic_cast<TECU*>(widget); window && window->isVisible()) engine = window;
        ASSERT_TRUE(engine);
        EXPECT_EQ(engine->UnitType(), type);
        EXPECT_EQ(engine->windowTitle(), Q(FindEngineProfile(type)->Caption));
        // The main window stays hidden until the engine window closes.
        EXPECT_FALSE(windows.Main->isVisible());
        engine->close();
        EXPECT_TRUE(windows.Main->isVisible());
    }
}

TEST(StartOptionsTest, TakesAUnitTypeNumber) {
    struct Case {
        QStringList Arguments;
        bool Ok;
        int Unit;
    };
    // A number after --unit is taken and other options may come before it. Without --unit the unit
    // is 0. A missing, non-numeric or negative value fails.
    const Case cases[] = {
        {{"velmotra", "--unit", "30"}, true, 30},
        {{"velmotra", "--port", "sim", "--unit", "1"}, true, 1},
        {{"velmotra"}, true, 0},
        {{"velmotra", "--unit"}, false, 0},
        {{"velmotra", "--unit", "x"}, false, 0},
        {{"velmotra", "--unit", "-3"}, false, 0},
    };
    for (const Case& c : cases) {
        StartOptions options;
        QString error;
        EXPECT_EQ(ParseStartOptions(c.Arguments, options, error), c.Ok)
            << c.Arguments.join(' ').toStdString();
        // The unit is only checked when parsing succeeds.
        if (c.Ok) {
            EXPECT_EQ(options.Unit, c.Unit);
        }
        // An error text is set exactly when parsing fails.
        EXPECT_EQ(error.isEmpty(), c.Ok);
    }
}

} // namespace
} // namespace velmotra::test
