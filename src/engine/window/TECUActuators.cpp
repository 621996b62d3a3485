// The engine window's actuator controls on the table and graph pages, and the page change that hands a
// driven actuator back.

#include "TECU.h"

#include "ActuatorPanel.h"

#include "engine/EngineCatalogue.h"
#include "engine/EngineProfile.h"
#include "widgets/GraphStack.h"

#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>

#include <algorithm>

namespace velmotra {

namespace {

constexpr int SliderMax = 255;

} // namespace

void TECU::WireActuators(int page) {
    ActuatorPanel* panel = Actuators(page);
    connect(panel->List(), &QComboBox::currentIndexChanged, this, [this, page] {
        if (!configuring_) SelectActuator(page);
    });
    connect(panel->OnButton(), &QPushButton::clicked, this,
            [this, page] { ActuatorButton(page, ActuatorControl::On); });
    connect(panel->OffButton(), &QPushButton::clicked, this,
            [this, page] { ActuatorButton(page, ActuatorControl::Off); });
    connect(panel->Slider(), &QSlider::sliderReleased, this, [this, page] { SliderReleased(page); });
}

void TECU::SelectActuator(int page) {
    if (!profile_) return;
    ActuatorPanel* panel = Actuators(page);
    const int item = panel->List()->currentIndex();
    const bool slider = item >= 0 && IsSliderItem(*profile_, item, page);
    panel->ShowSlider(slider);
    actuators_.Select(page, item);
}

void TECU::ActuatorButton(int page, ActuatorControl::Action action) {
    actuators_.Command(page, action);
}

void TECU::SliderReleased(int page) {
    const int value = Actuators(page)->Slider()->value();
    // Letting go of the slider where it was sends nothing.
    if (value == actuators_.SliderValue(page)) return;
    actuators_.Command(page, ActuatorControl::Value, value);
}

// S and D move by tens to the next multiple of ten; with Ctrl by one. Either is sent whatever was sent last.
void TECU::StepSlider(int page, int delta, bool tens) {
    QSlider* slider = Actuators(page)->Slider();
    const int from = slider->value();
    const int to = std::clamp(tens ? from / 10 * 10 + delta * 10 : from + delta, 0, SliderMax);
    {
        const QSignalBlocker quiet(slider);
        slider->setValue(to);
    }
    actuators_.Command(page, ActuatorControl::Value, to);
}

void TECU::ShowPage(int page) {
    if (page < 0 || page >= pages_->count() || !pages_->isTabVisible(page)) return;
    pages_->setCurrentIndex(page);
}

void TECU::PageChanged(int page) {
    const bool graphPage = page == PageGraph;
    for (QPushButton* button : {pause_, narrower_, wider_})
        button->setVisible(graphPage);
    requests_.Page = page;
    actuators_.PageChanged(page);
}

} // namespace velmotra
