/*
 * Wraps a QCustomPlot with one QCPCurve. Changing either axis empties the curve, and each added
 * point queues a replot.
 */
#include "XYPlot.h"

#include "PlotLook.h"
#include "Scale.h"

#include <qcustomplot.h>

#include <QVBoxLayout>

#include <cmath>

namespace velmotra {

namespace {

constexpr int LabelFontHeight = 10;
const QColor LineColour{0x00, 0xFF, 0x40};

} // namespace

XYPlot::XYPlot(QWidget* parent) : QWidget(parent), plot_(new QCustomPlot(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(plot_);
    StyleChart(*plot_, Scaled(LabelFontHeight));
    // Joined in arrival order, not sorted by x: a curve, not a graph.
    curve_ = new QCPCurve(plot_->xAxis, plot_->yAxis);
    curve_->setPen(QPen(LineColour, 2));
    curve_->setScatterSkip(0);
    // Both axes use a default scale until SetXAxis and SetYAxis give their own.
    ApplyScale(*plot_->xAxis, {});
    ApplyScale(*plot_->yAxis, {});
}

void XYPlot::SetXAxis(const ChartScale& scale) {
    ApplyScale(*plot_->xAxis, scale);
    Clear();
}

void XYPlot::SetYAxis(const ChartScale& scale) {
    ApplyScale(*plot_->yAxis, scale);
    Clear();
}

void XYPlot::Clear() {
    curve_->data()->clear();
    // A queued replot merges the calls made in one event-loop pass into a single redraw, so a
    // burst of AddPoint calls stays cheap.
    plot_->replot(QCustomPlot::rpQueuedReplot);
}

void XYPlot::AddPoint(double x, double y) {
    // NaN or infinite coordinates are dropped and do not count in PointCount.
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    curve_->addData(x, y);
    plot_->replot(QCustomPlot::rpQueuedReplot);
}

int XYPlot::PointCount() const {
    return curve_->dataCount();
}

} // namespace velmotra
