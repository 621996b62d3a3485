#pragma once

#include "ChartScale.h"

#include <QWidget>

class QCPCurve;
class QCustomPlot;

namespace velmotra {

// One quantity against another: the points are joined in the order they come, on fixed axes, and they
// accumulate until either axis is given a new scale.
class XYPlot : public QWidget {
public:
    explicit XYPlot(QWidget* parent = nullptr);
    // A fixed range and increment for the horizontal axis; clears the points.
    void SetXAxis(const ChartScale& scale);
    // The same for the vertical axis; clears the points.
    void SetYAxis(const ChartScale& scale);
    void AddPoint(double x, double y);
    int PointCount() const;
    QCustomPlot* Plot() const { return plot_; }

private:
    void Clear();

    QCustomPlot* plot_;
    QCPCurve* curve_;
};

} // namespace velmotra
