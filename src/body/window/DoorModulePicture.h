#pragma once

#include "body/BodyView.h"

#include <QWidget>

#include <functional>

namespace velmotra {

// The drawing of the driver's door module (the mirror joystick with its selectors, the four window switches,
// the key button and the window-lock button) and, at its lower right, of the key fob, all unlit. Drawn at
// the design size and scaled with the window.
class DoorModulePicture : public QWidget {
public:
    // origin: where the picture lies in the window's design coordinates.
    DoorModulePicture(QWidget* parent, QPoint origin);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint origin_;
};

// One indicator image over the picture: transparent, hidden until the decoder shows it, and when shown the
// lit form of the button it lies on.
class IndicatorImage : public QWidget {
public:
    IndicatorImage(QWidget* parent, BodyIndicator indicator);

    BodyIndicator Indicator() const { return indicator_; }
    // The lock's two images take a click; the others let it through.
    std::function<void()> Pressed;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    BodyIndicator indicator_;
};

// Where an indicator lies in the window's design coordinates, and its size.
QRect IndicatorPlace(BodyIndicator indicator);

} // namespace velmotra
