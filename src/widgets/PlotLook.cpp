/*
 * Styles QCustomPlot charts. StyleChart sets the background, axes, grid and drawing hints of a
 * plot. ApplyScale sets one axis's range, tick step and label format from a ChartScale, and may be
 * called again whenever the scale changes, since each call replaces the axis's ticker.
 */
#include "PlotLook.h"

#include <qcustomplot.h>

#include <cmath>

namespace velmotra {

namespace {

// The most grid steps an axis may have; a range of 0 to 100 with step 2 is 50 steps and gets
// automatic ticks instead.
constexpr double MostSteps = 40;

void StyleAxis(QCPAxis& axis, const QFont& labelFont) {
    axis.setBasePen(QPen(Qt::black));
    axis.setTickPen(QPen(Qt::black));
    axis.setSubTicks(false);
    axis.setTickLabelFont(labelFont);
    axis.setTickLabelColor(Qt::black);
    axis.grid()->setPen(QPen(Qt::gray, 1, Qt::DotLine));
    // The zero line gets no pen of its own, so it looks like any other grid line.
    axis.grid()->setZeroLinePen(Qt::NoPen);
    axis.grid()->setSubGridVisible(false);
}

} // namespace

void StyleChart(QCustomPlot& plot, int labelPixelSize) {
    plot.setBackground(WindowGrey);
    // The plot covers every pixel it owns, so what lies under it need not be painted first.
    plot.setAttribute(Qt::WA_OpaquePaintEvent);
    plot.axisRect()->setBackground(Qt::black);
    plot.setNotAntialiasedElements(QCP::aeAll);
    plot.setPlottingHints(QCP::phFastPolylines | QCP::phCacheLabels);
    plot.setInteractions({});
    // Nothing is drawn over the charts; the overlay's own buffer would be cleared and copied for nothing.
    if (QCPLayer* overlay = plot.layer(QStringLiteral("overlay"))) overlay->setMode(QCPLayer::lmLogical);
    QFont labelFont = plot.font();
    // A pixel size of 0 or less is raised to 1, since QFont needs a positive pixel size.
    labelFont.setPixelSize(labelPixelSize > 0 ? labelPixelSize : 1);
    StyleAxis(*plot.xAxis, labelFont);
    StyleAxis(*plot.yAxis, labelFont);
}

void ApplyScale(QCPAxis& axis, const ChartScale& scale) {
    // A NaN, infinite, empty or reversed range falls back to 0 to 1, and a step is then never
    // used.
    const bool rangeUsable = std::isfinite(scale.Low) && std::isfinite(scale.High) && scale.High > scale.Low;
    const double low = rangeUsable ? scale.Low : 0;
    const double high = rangeUsable ? scale.High : 1;
    const bool stepUsable =
        rangeUsable && std::isfinite(scale.Step) && scale.Step > 0 && (high - low) / scale.Step <= MostSteps;
    if (stepUsable) {
        auto ticker = QSharedPointer<QCPAxisTickerFixed>::create();
        ticker->setTickStep(scale.Step);
        // ssNone keeps the step exactly as given, instead of letting the ticker multiply it to fit
        // the axis.
        ticker->setScaleStrategy(QCPAxisTickerFixed::ssNone);
        axis.setTicker(ticker);
    } else {
        axis.setTicker(QSharedPointer<QCPAxisTicker>::create());
    }
    axis.setNumberFormat(QStringLiteral("f"));
    // Negative decimals are treated as 0.
    axis.setNumberPrecision(scale.Decimals > 0 ? scale.Decimals : 0);
    axis.setRange(low, high);
}

} // namespace velmotra
