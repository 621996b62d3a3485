#pragma once

#include "airbag/StatusPicture.h"

#include <QWidget>

#include <array>

class QFrame;
class QLabel;

namespace velmotra {

// The status picture of the restraint system: a car seen from above with its two front seats, a label for
// each airbag and belt pretensioner, the red bars that strike out what is switched off, and the two red
// notices of a locked system and a switched-off passenger airbag.
class RestraintPicture : public QWidget {
public:
    explicit RestraintPicture(QWidget* parent);

    void Show(const StatusPicture& picture);

    QLabel* Label(Restraint r) const { return labels_[static_cast<std::size_t>(r)]; }
    QFrame* Shape(Bar b) const { return bars_[static_cast<std::size_t>(b)]; }
    QLabel* LockedNotice() const { return locked_; }       // Label7
    QLabel* PassengerNotice() const { return passenger_; } // Label8

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<QLabel*, RestraintCount> labels_{};
    std::array<QFrame*, BarCount> bars_{};
    QLabel* locked_;
    QLabel* passenger_;
};

} // namespace velmotra
