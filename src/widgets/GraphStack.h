#pragma once

#include "ChartScale.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <span>
#include <vector>

class QCustomPlot;
class QLabel;

namespace velmotra {

class GraphRow;

// A column of strip-chart rows that refresh together at the pace of a polling cycle. Each row shows one
// quantity: its number, a seven-segment readout, its long name and a graph whose newest sample sits at the
// left end of a time window that moves left by each cycle's period. The stack's own height is the room the
// rows share: GraphRowHeight = (height - 2) / shown rows, every graph two pixels lower than its row.
class GraphStack : public QWidget {
public:
    static constexpr int MostZoomSteps = 5;
    static constexpr double ZoomStepSeconds = 2;

    explicit GraphStack(int rowCount, QWidget* parent = nullptr);
    int RowCount() const;

    // Resets the time windows as when the window is shown: lower end -0.11 * ms seconds (110 intervals),
    // upper end 0, no zoom, every trace emptied with its pen at the lower end. The interval is also the
    // width of a step.
    void SetRequestIntervalMs(int ms);
    int RequestIntervalMs() const { return intervalMs_; }
    // Names and scales row `row` (0-based; the hint is the name too) and empties its trace.
    void SetRow(int row, const QString& longName, const ChartScale& scale);
    // Shows rows 0..count-1, hides the others and lays them out equally from the current height.
    void SetShownCount(int count);
    int ShownCount() const;

    // One refresh: a sample per shown row (nullopt skips that row's point) and the readout texts; the time
    // windows move by -cyclePeriodSeconds. Does nothing while paused, so a pause leaves no gap.
    void Push(std::span<const std::optional<double>> samples, std::span<const QString> texts,
              double cyclePeriodSeconds);
    void SetPaused(bool paused);
    bool Paused() const;

    // "Шире" lowers the upper end of every time window by two seconds, at most five steps in a row; "Уже"
    // takes one step back.
    void Wider();
    void Narrower();
    int ZoomSteps() const;
    // The time window all the graphs show: {lower end, upper end} in seconds.
    std::pair<double, double> TimeWindow() const;

    // Doubles one row's height at the others' expense, or restores the equal rows if it was enlarged. With a
    // single row shown there is nothing to take from, and the layout stays.
    void ToggleEnlarged(int row);
    void LayoutGraphs();
    int GraphRowHeight() const { return rowHeight_; }

    int RowHeight(int row) const;
    int GraphHeight(int row) const;
    // Drawing elements the row's graph holds: at most 240, or 360 when drawn as steps.
    int ElementCount(int row) const;
    QCustomPlot* Plot(int row) const;
    QLabel* Readout(int row) const;
    QLabel* NameLabel(int row) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool Valid(int row) const { return row >= 0 && row < RowCount(); }
    double LowerEnd() const;
    double UpperEnd() const;
    void ApplyTimeWindow();
    void Place(const std::vector<int>& rowHeights, const std::vector<int>& graphHeights);
    void Enlarge(int row);

    std::vector<GraphRow*> rows_;
    int shown_ = 0;
    int rowHeight_ = 0;
    int enlarged_ = -1;
    int intervalMs_ = 100;
    double shift_ = 0;
    int zoomSteps_ = 0;
    bool paused_ = false;
};

} // namespace velmotra
