#pragma once

#include "widgets/CaptionFrame.h"

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

namespace velmotra {

// "Управление ИМ": the actuator list, the on and off buttons or the value slider, and the state label.
// It only shows; the window turns its signals into requests.
class ActuatorPanel : public CaptionFrame {
public:
    ActuatorPanel(const QString& caption, bool wide, QWidget* parent);

    void SetItems(const QStringList& items, int dropDownRows);
    // The slider instead of the buttons for a value-type actuator.
    void ShowSlider(bool slider);
    bool SliderShown() const;

    QComboBox* List() const { return list_; }
    QPushButton* OnButton() const { return on_; }
    QPushButton* OffButton() const { return off_; }
    QSlider* Slider() const { return slider_; }
    QLabel* State() const { return state_; }

private:
    QComboBox* list_;
    QPushButton* on_;
    QPushButton* off_;
    QSlider* slider_;
    QLabel* state_;
};

} // namespace velmotra
