/*
 * Counts points added since the last axis change: setting either axis resets the count to zero,
 * and each AddPoint adds one.
 */
#pragma once

#include "ChartScale.h"

#include <QWidget>

// Stand-in until the graph widgets land.
namespace velmotra {
class XYPlot : public QWidget {
public:
    explicit XYPlot(QWidget* parent = nullptr) : QWidget(parent) {}
    void SetXAxis(const ChartScale&) { points_ = 0; }
    void SetYAxis(const ChartScale&) { points_ = 0; }
    void AddPoint(double, double) { ++points_; }
    int PointCount() const { return points_; }

private:
    int points_ = 0;
};
} // namespace velmotra
