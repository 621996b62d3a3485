#pragma once

#include "ChartScale.h"
#include "Look.h"

#include <QColor>

class QCPAxis;
class QCustomPlot;

namespace velmotra {

// The look every chart of the program shares: a black plot area with a grey dotted grid on the window's grey,
// no legend, no title, no mouse interaction, drawn without antialiasing so that a refresh stays cheap.

void StyleChart(QCustomPlot& plot, int labelPixelSize);
// A fixed range with grid lines every Step and labels with Decimals places. A scale that cannot be drawn
// (an empty range, no step, or so many steps that the labels would run into each other) falls back to
// automatic ticks over a usable range.
void ApplyScale(QCPAxis& axis, const ChartScale& scale);

} // namespace velmotra
