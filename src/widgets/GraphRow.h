#pragma once

#include "ChartScale.h"
#include "StripTrace.h"

#include <QWidget>

class QCPGraph;
class QCustomPlot;
class QLabel;

namespace velmotra {

// One row of a graph stack: its number, the digital readout with the long name under it, and the strip
// chart to their right. The stack decides the row's height and the graph's; the row places its parts.
class GraphRow : public QWidget {
public:
    GraphRow(int number, QWidget* parent);

    void SetParameter(const QString& longName, const ChartScale& scale);
    // Empties the trace and puts its pen at the window's lower end.
    void ClearTrace(double penKey);
    void AddSample(double lowerEnd, double value, double stepWidth);
    void SetTimeWindow(double lower, double upper);
    // Only a changed text touches the label: a label that is told the same text still repaints.
    void SetReadout(const QString& text);
    void SetGraphHeight(int height);
    void QueueReplot();

    int GraphHeight() const;
    int ElementCount() const { return trace_.ElementCount(); }
    QCustomPlot* Plot() const { return plot_; }
    QLabel* Readout() const { return readout_; }
    QLabel* Name() const { return name_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceParts();
    void ShowTrace();

    QLabel* number_;
    QLabel* readout_;
    QLabel* name_;
    QCustomPlot* plot_;
    QCPGraph* graph_;
    StripTrace trace_;
    int graphHeight_ = 0;
};

} // namespace velmotra
