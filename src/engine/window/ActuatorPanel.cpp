/*
 * Lays out the actuator group's widgets by scaled absolute geometry inside a CaptionFrame. The
 * slider shares the buttons' place, and ShowSlider swaps which of them is visible.
 */
#include "ActuatorPanel.h"

#include "widgets/Scale.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace velmotra {

ActuatorPanel::ActuatorPanel(const QString& caption, bool wide, QWidget* parent)
    : CaptionFrame(caption, parent) {
    list_ = new QComboBox(this);
    on_ = new QPushButton(QStringLiteral("&Включить"), this);
    off_ = new QPushButton(QStringLiteral("В&ыключить"), this);
    slider_ = new QSlider(Qt::Horizontal, this);
    // The slider covers one byte's range, and both arrow keys and paging move it by 10.
    slider_->setRange(0, 255);
    slider_->setPageStep(10);
    slider_->setSingleStep(10);
    slider_->setTickPosition(QSlider::TicksBelow);
    slider_->setTickInterval(10);
    state_ = new QLabel(QStringLiteral("---"), this);
    state_->setAlignment(Qt::AlignCenter);
    // Widgets start 3 pixels below the frame's caption area.
    const int top = Top() + 3;
    // Page 0's group is one wide line; page 1's is narrow and takes two.
    if (wide) {
        list_->setGeometry(Scaled(6), top, Scaled(230), Scaled(22));
        on_->setGeometry(Scaled(244), top, Scaled(90), Scaled(22));
        off_->setGeometry(Scaled(340), top, Scaled(90), Scaled(22));
        // The slider covers the span of both buttons, from 244 to 430.
        slider_->setGeometry(Scaled(244), top, Scaled(186), Scaled(26));
        state_->setGeometry(Scaled(436), top, Scaled(98), Scaled(22));
    } else {
        list_->setGeometry(Scaled(6), top, Scaled(206), Scaled(22));
        const int second = top + Scaled(28);
        on_->setGeometry(Scaled(6), second, Scaled(66), Scaled(22));
        off_->setGeometry(Scaled(76), second, Scaled(66), Scaled(22));
        // The slider again covers both buttons, from 6 to 142.
        slider_->setGeometry(Scaled(6), second, Scaled(136), Scaled(26));
        state_->setGeometry(Scaled(146), second, Scaled(66), Scaled(22));
    }
    // The panel starts with the on and off buttons showing.
    slider_->hide();
}

void ActuatorPanel::SetItems(const QStringList& items, int dropDownRows) {
    // The blocker keeps the refill from emitting index changes that the window would take for a
    // user's selection.
    const QSignalBlocker quiet(list_);
    list_->clear();
    list_->addItems(items);
    // A zero or negative count keeps the combo box's current limit.
    if (dropDownRows > 0) list_->setMaxVisibleItems(dropDownRows);
    // The first item is selected, or none when the list is empty.
    list_->setCurrentIndex(items.isEmpty() ? -1 : 0);
}

void ActuatorPanel::ShowSlider(bool slider) {
    slider_->setVisible(slider);
    on_->setVisible(!slider);
    off_->setVisible(!slider);
}

bool ActuatorPanel::SliderShown() const {
    // isHidden is used rather than isVisible so the answer holds even while the panel itself is
    // hidden.
    return !slider_->isHidden();
}

} // namespace velmotra
