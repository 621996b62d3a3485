// The engine window's own keys, besides those every unit window shares: it sees every key before its
// controls, acts on its own keys and swallows the rest, so that only its shortcuts and Alt+F4 do anything.

#include "TECU.h"

#include "ActuatorPanel.h"
#include "ParamSelection.h"

#include "widgets/GraphStack.h"
#include "widgets/Grid.h"
#include "widgets/KeyPreview.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>

#include <array>

namespace velmotra {

namespace {

// Modifier combinations, kept as plain ints for the bindings.
constexpr int None = Qt::NoModifier;
constexpr int Ctrl = Qt::ControlModifier;
constexpr int CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
constexpr int ShiftAlt = Qt::ShiftModifier | Qt::AltModifier;

// The keys that give a digit: the digit itself and the sign Shift gives on the same key of the main block.
std::array<int, 2> DigitKeys(int digit) {
    // Indexed by digit: entry 1 is Key_Exclam, the sign Shift gives on the 1 key of a US layout.
    constexpr int Shifted[] = {Qt::Key_ParenRight, Qt::Key_Exclam,   Qt::Key_At,          Qt::Key_NumberSign,
                               Qt::Key_Dollar,     Qt::Key_Percent,  Qt::Key_AsciiCircum, Qt::Key_Ampersand,
                               Qt::Key_Asterisk,   Qt::Key_ParenLeft};
    return {Qt::Key_0 + digit, Shifted[digit]};
}

bool ActuatorPage(int page) {
    return page == PageTable || page == PageGraph;
}

} // namespace

void TECU::BuildKeys() {
    KeyPreview::Bindings keys;
    keys.On(None, Qt::Key_F5, [this] {
        const int page = pages_->currentIndex();
        if (!ActuatorPage(page)) return;
        Actuators(page)->List()->setFocus();
        // F5 focuses the actuator list on both actuator pages, but opens its popup only on the
        // table page.
        if (page == PageTable) Actuators(page)->List()->showPopup();
    });
    for (const int key : {int(Qt::Key_F6), int(Qt::Key_F7)})
        keys.On(None, key, [this, key] {
            if (pages_->currentIndex() == PageTable) (key == Qt::Key_F6 ? yList_ : xList_)->setFocus();
        });
    // Takes a pointer to member, so the button is read when the key is pressed, not when it is
    // bound.
    const auto onGraphs = [this](QPushButton* TECU::*button) {
        return [this, button] {
            if (pages_->currentIndex() == PageGraph) (this->*button)->click();
        };
    };
    keys.On(None, Qt::Key_Pause, onGraphs(&TECU::pause_));
    keys.On(None, Qt::Key_Plus, onGraphs(&TECU::wider_));
    // Plus and equals both widen, since they share a key on the main block.
    keys.On(None, Qt::Key_Equal, onGraphs(&TECU::wider_));
    keys.On(None, Qt::Key_Minus, onGraphs(&TECU::narrower_));
    for (int digit = 0; digit <= 9; ++digit)
        for (const int key : DigitKeys(digit)) {
            keys.On(None, key, [this, digit] {
                const int page = pages_->currentIndex();
                // Digit 0 passes GraphUserSet, which is 9, and digits 1 to 9 pass sets 0 to 8, on
                // either actuator page.
                if (ActuatorPage(page)) ChooseSet(page, digit == 0 ? GraphUserSet : digit - 1);
            });
            // Ctrl with 1 to 6 asks for pages 0 to 5, and ShowPage ignores hidden tabs.
            if (digit >= 1 && digit <= 6) keys.On(Ctrl, key, [this, digit] { ShowPage(digit - 1); });
            if (digit >= 1 && digit <= 8)
                keys.On(CtrlShift, key, [this, digit] {
                    // Ctrl+Shift with 1 to 8 toggles the enlargement of graphs 0 to 7.
                    if (pages_->currentIndex() == PageGraph) graphs_->ToggleEnlarged(digit - 1);
                });
        }
    // S and D step the slider, auto-repeated too; on a button actuator they hold its button down instead.
    for (const int key : {int(Qt::Key_S), int(Qt::Key_D)}) {
        // This binding gets three handlers, which call ActuatorKey, HoldActuatorKey and
        // ReleaseActuatorKey in that order.
        keys[{None, key}] = {[this, key] { ActuatorKey(key, false); }, [this, key] { HoldActuatorKey(key); },
                             [this] { ReleaseActuatorKey(); }};
        // Ctrl+S and Ctrl+D step the slider by one instead of moving to a multiple of ten.
        keys.On(Ctrl, key, [this, key] { ActuatorKey(key, true); });
    }
    keys.On(Ctrl, Qt::Key_R, [this] { ToggleRecording(); });

    // Shift+Alt with the arrows scrolls the page's grids a line.
    const auto scrollGrids = [this](int up, int side) {
        return [this, up, side] {
            const int page = pages_->currentIndex();
            // On the graph page only up and down act, scrolling the whole page area by one step.
            // On the table page, up and down move the parameter grid and left and right move the
            // ADC grid. The extra page does the same with the misfire and knock grids, and other
            // pages ignore these keys.
            if (page == PageGraph && up != 0)
                ScrollBy(PageArea(page), 0, up * PageArea(page)->verticalScrollBar()->singleStep());
            if (page == PageTable) {
                if (up != 0) ScrollGrid(table_, up);
                if (side != 0) ScrollGrid(adc_, side);
            }
            if (page == PageExtra) {
                if (up != 0) ScrollGrid(misfire_, up);
                if (side != 0) ScrollGrid(knock_, side);
            }
        };
    };
    keys.On(ShiftAlt, Qt::Key_Up, scrollGrids(-1, 0));
    keys.On(ShiftAlt, Qt::Key_Down, scrollGrids(1, 0));
    keys.On(ShiftAlt, Qt::Key_Left, scrollGrids(0, -1));
    keys.On(ShiftAlt, Qt::Key_Right, scrollGrids(0, 1));
    BindKeys(std::move(keys));
}

void TECU::ActuatorKey(int key, bool fine) {
    const int page = pages_->currentIndex();
    if (ActuatorPage(page) && Actuators(page)->SliderShown())
        StepSlider(page, key == Qt::Key_D ? 1 : -1, !fine);
}

void TECU::HoldActuatorKey(int key) {
    const int page = pages_->currentIndex();
    if (!ActuatorPage(page)) return;
    ActuatorPanel* panel = Actuators(page);
    // A slider actuator takes S and D as steps, so no button is held.
    if (panel->SliderShown()) return;
    QPushButton* button = key == Qt::Key_D ? panel->OnButton() : panel->OffButton();
    button->setDown(true);
    pressed_ = button;
    // The button is only drawn down; the command is sent directly, not through a click.
    ActuatorButton(page, key == Qt::Key_D ? ActuatorControl::On : ActuatorControl::Off);
}

void TECU::ReleaseActuatorKey() {
    // pressed_ is assigned only QPushButton pointers, and only in HoldActuatorKey.
    if (pressed_) static_cast<QPushButton*>(pressed_)->setDown(false);
    pressed_ = nullptr;
    const int page = pages_->currentIndex();
    if (ActuatorPage(page)) Actuators(page)->List()->setFocus();
}

void TECU::ScrollBy(QScrollArea* area, int dx, int dy) {
    // QScrollBar::setValue clamps to its range, so scrolling past either end stops there.
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->value() + dx);
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() + dy);
}

void TECU::ScrollGrid(QWidget* grid, int dy) {
    // The cast treats the widget as a QTableWidget, and callers pass Grid pointers.
    auto* table = static_cast<QTableWidget*>(grid);
    QScrollBar* bar = table->verticalScrollBar();
    bar->setValue(bar->value() + dy * bar->singleStep());
}

} // namespace velmotra
