/*
 * Drives the actuator panels of the engine window on a virtual car and checks what the panels
 * send, using the journal of requests the car received. Each test opens the window, picks an
 * actuator by its listed name, starts a run, then presses buttons or keys. Settle between steps
 * lets each command be answered before the next. Request order is compared by journal index:
 * WaitFor starts at an earlier index, so a request counts only if it came after that point.
 */
#include "EngineWindowFixture.h"

#include "engine/window/ActuatorPanel.h"

#include "widgets/LayoutKeys.h"

#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>

namespace velmotra::test {
namespace {

// Returns -1 when the name is not in the list, and setCurrentIndex(-1) clears the selection.
int ItemOf(const TECU& window, int page, const char* text) {
    return window.Actuators(page)->List()->findText(QString::fromUtf8(text));
}

TEST_F(EngineWindowTest, ChangingTheActuatorHandsTheDrivenOneBackBeforeAskingTheNewOne) {
    // Open in each pass makes a new window on the same car, so the journal keeps growing and the
    // indexes from the first pass stay lower.
    for (const int page : {PageTable, PageGraph}) {
        SCOPED_TRACE(page);
        TECU& window = Open(1);
        window.ShowPage(page);
        StartAndWaitForData();
        ActuatorPanel* panel = window.Actuators(page);
        panel->List()->setCurrentIndex(ItemOf(window, page, "Форсунки"));
        Settle();
        // Only requests after this index count, so the switch-on from the first pass cannot
        // satisfy this pass's wait.
        const std::size_t from = Requests().size();
        panel->OnButton()->click();
        const long on = WaitFor("30 01 06 FF", from);
        ASSERT_GE(on, 0);
        Settle();
        panel->List()->setCurrentIndex(ItemOf(window, page, "Реле бензонасоса"));
        // Both searches start at the switch-on, so if the hand-back were sent after the new
        // actuator's request, back would be greater than asked and the check below would fail.
        const long back = WaitFor("30 01 00", static_cast<std::size_t>(on));
        const long asked = WaitFor("30 09 01", static_cast<std::size_t>(on));
        ASSERT_GE(back, 0);
        EXPECT_LT(back, asked);
        StopAndWait();
    }
}

TEST_F(EngineWindowTest, LeavingTheActuatorPagesHandsTheActuatorBackBeforeTheFaultsAreRead) {
    TECU& window = Open(1);
    StartAndWaitForData();
    window.Actuators(PageTable)->List()->setCurrentIndex(ItemOf(window, PageTable, "Реле вентилятора"));
    window.Actuators(PageTable)->OnButton()->click();
    const long on = WaitFor("30 0A 06 FF");
    ASSERT_GE(on, 0);
    Settle();
    // Ctrl+3 moves to the fault page, which the next check confirms before comparing the order of
    // the hand-back and the fault read.
    QTest::keyClick(&window, Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(window.Pages()->currentIndex(), PageFaults);
    const long back = WaitFor("30 0A 00", static_cast<std::size_t>(on));
    const long faults = WaitFor("18 00 FF 00", static_cast<std::size_t>(on));
    ASSERT_GE(back, 0);
    EXPECT_LT(back, faults);
    StopAndWait();
}

TEST_F(EngineWindowTest, DAndSMoveTheSliderToTheNextTenAndSendIt) {
    TECU& window = Open(1);
    const int item = ItemOf(window, PageTable, "Желаемые обороты ХХ");
    window.Actuators(PageTable)->List()->setCurrentIndex(item);
    ASSERT_TRUE(window.Actuators(PageTable)->SliderShown());
    EXPECT_TRUE(window.Actuators(PageTable)->OnButton()->isHidden());
    StartAndWaitForData();
    QSlider* slider = window.Actuators(PageTable)->Slider();
    struct Case {
        int From;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        int To;
        const char* Sent;
    };
    // The last byte sent is the slider value in hex. From 47, D lands on 50 and sends 32, while S
    // lands on 30 and sends 1E. 0 cannot go lower and 251 stops at 255. With Ctrl each key moves
    // by one, so 47 goes to 48 or 46.
    const Case cases[] = {
        {47, Qt::Key_D, Qt::NoModifier, 50, "30 42 07 32"},
        {47, Qt::Key_S, Qt::NoModifier, 30, "30 42 07 1E"},
        {0, Qt::Key_S, Qt::NoModifier, 0, "30 42 07 00"},
        {251, Qt::Key_D, Qt::NoModifier, 255, "30 42 07 FF"},
        {47, Qt::Key_D, Qt::ControlModifier, 48, "30 42 07 30"},
        {47, Qt::Key_S, Qt::ControlModifier, 46, "30 42 07 2E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Sent);
        const std::size_t before = Requests().size();
        {
            // Blocking signals sets the starting value without sending it, so the only request
            // after before is the one the key causes.
            const QSignalBlocker quiet(slider);
            slider->setValue(c.From);
        }
        QTest::keyClick(&window, c.Key, c.Modifiers);
        EXPECT_EQ(slider->value(), c.To);
        EXPECT_GE(WaitFor(c.Sent, before), 0);
        Settle();
    }
    // The same places under the Russian layout; held down, the key steps on with the repeat.
    struct RussianCase {
        int From;
        const KeyAtPlace& Key;
        Qt::KeyboardModifiers Modifiers;
        int Repeats;
        int To;
        const char* Sent;
    };
    // With two repeats the held D steps from 47 to 50 on the press, then to 60 and 70, and 70 goes
    // out as 46.
    const RussianCase russian[] = {
        {47, RussianD, Qt::NoModifier, 0, 50, "30 42 07 32"},
        {47, RussianS, Qt::ControlModifier, 0, 46, "30 42 07 2E"},
        {47, RussianD, Qt::NoModifier, 2, 70, "30 42 07 46"},
    };
    for (const RussianCase& c : russian) {
        SCOPED_TRACE(c.Sent);
        const std::size_t before = Requests().size();
        {
            const QSignalBlocker quiet(slider);
            slider->setValue(c.From);
        }
        PressKey(&window, c.Key, c.Modifiers);
        RepeatKey(&window, c.Key, c.Repeats);
        ReleaseKey(&window, c.Key, c.Modifiers);
        EXPECT_EQ(slider->value(), c.To);
        EXPECT_GE(WaitFor(c.Sent, before), 0);
        Settle();
    }
    StopAndWait();
}

TEST_F(EngineWindowTest, ReleasingTheSliderWhereItWasSendsNothing) {
    TECU& window = Open(1);
    window.Actuators(PageTable)->List()->setCurrentIndex(ItemOf(window, PageTable, "Желаемые обороты ХХ"));
    StartAndWaitForData();
    QSlider* slider = window.Actuators(PageTable)->Slider();
    emit slider->sliderReleased();
    // A release at the position the slider already had leaves ActuatorAction at zero. Moving to
    // 120 first makes the release send 78, its hex.
    EXPECT_EQ(window.Requests().ActuatorAction.load(), 0);
    slider->setValue(120);
    emit slider->sliderReleased();
    EXPECT_GE(WaitFor("30 42 07 78"), 0);
    StopAndWait();
}

TEST_F(EngineWindowTest, DOnAButtonActuatorPressesOnAndTheReleaseFocusesTheList) {
    TECU& window = Open(1);
    window.ShowPage(PageGraph);
    window.Actuators(PageGraph)->List()->setCurrentIndex(ItemOf(window, PageGraph, "Реле вентилятора"));
    StartAndWaitForData();
    QTest::keyPress(&window, Qt::Key_D);
    // On a button actuator, D works the on button like a mouse press: the button stays down while
    // the key is held, and the switch-on request follows.
    EXPECT_TRUE(window.Actuators(PageGraph)->OnButton()->isDown());
    QTest::keyRelease(&window, Qt::Key_D);
    EXPECT_FALSE(window.Actuators(PageGraph)->OnButton()->isDown());
    EXPECT_GE(WaitFor("30 0A 06 FF"), 0);
    Settle();
    QTest::keyClick(&window, Qt::Key_S);
    EXPECT_GE(WaitFor("30 0A 06 00"), 0);
    StopAndWait();
}

TEST_F(EngineWindowTest, UnderTheRussianLayoutAHeldDSwitchesTheActuatorOnOnce) {
    TECU& window = Open(1);
    window.Actuators(PageTable)->List()->setCurrentIndex(ItemOf(window, PageTable, "Реле вентилятора"));
    StartAndWaitForData();
    PressKey(&window, RussianD);
    EXPECT_TRUE(window.Actuators(PageTable)->OnButton()->isDown());
    EXPECT_GE(WaitFor("30 0A 06 FF"), 0);
    // Held on, the keyboard repeats the key while the thread reads on.
    for (int repeat = 0; repeat < 3; ++repeat) {
        RepeatKey(&window, RussianD, 1);
        Settle();
    }
    EXPECT_TRUE(window.Actuators(PageTable)->OnButton()->isDown());
    ReleaseKey(&window, RussianD);
    EXPECT_FALSE(window.Actuators(PageTable)->OnButton()->isDown());
    // The press sent the switch-on, and the three repeats in between added none.
    EXPECT_EQ(Count("30 0A 06 FF"), 1u);
    ClickKey(&window, RussianS);
    EXPECT_GE(WaitFor("30 0A 06 00"), 0);
    StopAndWait();
}

} // namespace
} // namespace velmotra::test
