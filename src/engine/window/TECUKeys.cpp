// The engine window's keyboard: it sees every key before its controls, acts on its own keys and swallows
// the rest, so that only its shortcuts and Alt+F4 do anything.

#include "TECU.h"

#include "ActuatorPanel.h"
#include "ParamSelection.h"

#include "widgets/GraphStack.h"
#include "widgets/LiveGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>

namespace velmotra {

namespace {

constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers Alt = Qt::AltModifier;
const Qt::KeyboardModifiers CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
const Qt::KeyboardModifiers ShiftAlt = Qt::ShiftModifier | Qt::AltModifier;

// A digit key, also as Shift gives it on the main block; -1 for any other key.
int DigitOf(int key) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return key - Qt::Key_0;
    constexpr int Shifted[] = {Qt::Key_ParenRight, Qt::Key_Exclam,   Qt::Key_At,          Qt::Key_NumberSign,
                               Qt::Key_Dollar,     Qt::Key_Percent,  Qt::Key_AsciiCircum, Qt::Key_Ampersand,
                               Qt::Key_Asterisk,   Qt::Key_ParenLeft};
    for (int digit = 0; digit < 10; ++digit)
        if (key == Shifted[digit]) return digit;
    return -1;
}

bool ActuatorPage(int page) {
    return page == PageTable || page == PageGraph;
}

} // namespace

bool TECU::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this) return false;
    if (type == QEvent::ShortcutOverride) {
        // Buttons' mnemonics and other shortcuts never act on their own.
        event->accept();
        return true;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers =
        key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (type == QEvent::KeyRelease) return KeyReleased(key->key(), modifiers);
    if (modifiers == Alt && key->key() == Qt::Key_F4) {
        close();
        return true;
    }
    KeyPressed(key->key(), modifiers, key->isAutoRepeat());
    return true;
}

bool TECU::KeyPressed(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
    const int page = pages_->currentIndex();
    const int digit = DigitOf(key);
    if (modifiers == None) {
        if (key == Qt::Key_F1 && start_->isEnabled()) Start();
        if (key == Qt::Key_Escape) Stop();
        if (key == Qt::Key_F5 && ActuatorPage(page)) {
            Actuators(page)->List()->setFocus();
            if (page == PageTable) Actuators(page)->List()->showPopup();
        }
        if (page == PageTable && (key == Qt::Key_F6 || key == Qt::Key_F7))
            (key == Qt::Key_F6 ? yList_ : xList_)->setFocus();
        if (ActuatorPage(page) && digit >= 0) ChooseSet(page, digit == 0 ? GraphUserSet : digit - 1);
        if (page == PageGraph) {
            if (key == Qt::Key_Pause) pause_->click();
            if (key == Qt::Key_Plus || key == Qt::Key_Equal) wider_->click();
            if (key == Qt::Key_Minus) narrower_->click();
        }
        if (ActuatorPage(page) && (key == Qt::Key_S || key == Qt::Key_D)) {
            ActuatorPanel* panel = Actuators(page);
            if (panel->SliderShown()) {
                StepSlider(page, key == Qt::Key_D ? 1 : -1, true);
            } else if (!autoRepeat) {
                QPushButton* button = key == Qt::Key_D ? panel->OnButton() : panel->OffButton();
                button->setDown(true);
                pressed_ = button;
                ActuatorButton(page, key == Qt::Key_D ? ActuatorControl::On : ActuatorControl::Off);
            }
        }
        return true;
    }
    if (modifiers == Alt) {
        QScrollArea* area = PageArea(page);
        const int line = area->verticalScrollBar()->singleStep();
        if (key == Qt::Key_Left) ScrollBy(area, -line, 0);
        if (key == Qt::Key_Right) ScrollBy(area, line, 0);
        if (key == Qt::Key_Up) ScrollBy(area, 0, -line);
        if (key == Qt::Key_Down) ScrollBy(area, 0, line);
        if (key == Qt::Key_S) SaveTraceLog();
        return true;
    }
    if (modifiers == Ctrl) {
        if (digit >= 1 && digit <= 6) ShowPage(digit - 1);
        if (ActuatorPage(page) && (key == Qt::Key_S || key == Qt::Key_D) && Actuators(page)->SliderShown())
            StepSlider(page, key == Qt::Key_D ? 1 : -1, false);
        if (key == Qt::Key_R) ToggleRecording();
        return true;
    }
    if (modifiers == CtrlShift) {
        if (page == PageGraph && digit >= 1 && digit <= 8) graphs_->ToggleEnlarged(digit - 1);
        return true;
    }
    if (modifiers == ShiftAlt) {
        const int up = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
        const int side = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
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
    }
    return true;
}

bool TECU::KeyReleased(int key, Qt::KeyboardModifiers modifiers) {
    const int page = pages_->currentIndex();
    if (modifiers == None && ActuatorPage(page) && (key == Qt::Key_S || key == Qt::Key_D)) {
        if (pressed_) static_cast<QPushButton*>(pressed_)->setDown(false);
        pressed_ = nullptr;
        Actuators(page)->List()->setFocus();
    }
    return true;
}

void TECU::ScrollBy(QScrollArea* area, int dx, int dy) {
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->value() + dx);
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() + dy);
}

void TECU::ScrollGrid(QWidget* grid, int dy) {
    auto* table = static_cast<QTableWidget*>(grid);
    QScrollBar* bar = table->verticalScrollBar();
    bar->setValue(bar->value() + dy * bar->singleStep());
}

} // namespace velmotra
