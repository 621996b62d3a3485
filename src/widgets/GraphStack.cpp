/*
 * Manages a stack of GraphRow strip charts that share one time window. Push slides the window back
 * by each cycle period and adds new samples to the shown rows. Wider and Narrower move the
 * window's upper end in steps of ZoomStepSeconds, and SetRequestIntervalMs resets both and clears
 * every trace. Rows split the height evenly. A double-click on a plot makes that row twice as tall
 * while the others share the rest, until the next double-click or SetShownCount.
 */
#include "GraphStack.h"

#include "GraphRow.h"

#include <qcustomplot.h>

#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace velmotra {

GraphStack::GraphStack(int rowCount, QWidget* parent) : QWidget(parent) {
    for (int i = 0; i < std::max(rowCount, 0); ++i) {
        auto* row = new GraphRow(i + 1, this);
        // Rows stay hidden until SetShownCount shows them. Capturing i makes each plot's
        // double-click toggle its own row.
        row->hide();
        connect(row->Plot(), &QCustomPlot::mouseDoubleClick, this, [this, i] { ToggleEnlarged(i); });
        rows_.push_back(row);
    }
    // Sets up the first window and puts every trace's pen at its lower end.
    SetRequestIntervalMs(intervalMs_);
}

int GraphStack::RowCount() const {
    return static_cast<int>(rows_.size());
}

double GraphStack::LowerEnd() const {
    // The window width in seconds is 0.11 times the interval in ms, so a 500 ms interval puts the
    // lower end 55 s before shift_.
    return shift_ - 0.11 * intervalMs_;
}

double GraphStack::UpperEnd() const {
    // Each zoom step pulls the upper end back by ZoomStepSeconds.
    return shift_ - ZoomStepSeconds * zoomSteps_;
}

std::pair<double, double> GraphStack::TimeWindow() const {
    return {LowerEnd(), UpperEnd()};
}

void GraphStack::ApplyTimeWindow() {
    for (GraphRow* row : rows_) {
        row->SetTimeWindow(LowerEnd(), UpperEnd());
        row->QueueReplot();
    }
}

void GraphStack::SetRequestIntervalMs(int ms) {
    intervalMs_ = std::max(ms, 1);
    // Resetting shift_ and the zoom steps restores the starting window before the traces are
    // cleared at its new lower end.
    shift_ = 0;
    zoomSteps_ = 0;
    for (GraphRow* row : rows_)
        row->ClearTrace(LowerEnd());
    ApplyTimeWindow();
}

void GraphStack::SetRow(int row, const QString& longName, const ChartScale& scale) {
    if (!Valid(row)) return;
    rows_[row]->SetParameter(longName, scale);
    rows_[row]->ClearTrace(LowerEnd());
    rows_[row]->QueueReplot();
}

void GraphStack::SetShownCount(int count) {
    shown_ = std::clamp(count, 0, RowCount());
    for (int i = 0; i < RowCount(); ++i)
        rows_[i]->setVisible(i < shown_);
    // Two pixels are left over: a height of 302 with 3 shown rows gives 100 per row, and
    // LayoutGraphs makes each graph 98.
    rowHeight_ = shown_ > 0 ? (height() - 2) / shown_ : 0;
    ApplyTimeWindow();
    LayoutGraphs();
}

int GraphStack::ShownCount() const {
    return shown_;
}

void GraphStack::Push(std::span<const std::optional<double>> samples, std::span<const QString> texts,
                      double cyclePeriodSeconds) {
    if (paused_) return;
    // A period that is not a forward step in time would break the trace's order; it moves nothing.
    if (std::isfinite(cyclePeriodSeconds) && cyclePeriodSeconds > 0) shift_ -= cyclePeriodSeconds;
    const double lower = LowerEnd();
    const double upper = UpperEnd();
    const double stepWidth = intervalMs_ / 1000.0;
    for (int k = 0; k < shown_; ++k) {
        GraphRow* row = rows_[k];
        row->SetTimeWindow(lower, upper);
        // A missing, empty or non-finite sample adds nothing to that row's trace. The readout is
        // still set when texts has an entry for the row.
        if (static_cast<std::size_t>(k) < samples.size() && samples[k] && std::isfinite(*samples[k]))
            row->AddSample(lower, *samples[k], stepWidth);
        if (static_cast<std::size_t>(k) < texts.size()) row->SetReadout(texts[k]);
        row->QueueReplot();
    }
}

void GraphStack::SetPaused(bool paused) {
    paused_ = paused;
}

bool GraphStack::Paused() const {
    return paused_;
}

void GraphStack::Wider() {
    if (zoomSteps_ >= MostZoomSteps) return;
    ++zoomSteps_;
    ApplyTimeWindow();
}

void GraphStack::Narrower() {
    if (zoomSteps_ <= 0) return;
    --zoomSteps_;
    ApplyTimeWindow();
}

int GraphStack::ZoomSteps() const {
    return zoomSteps_;
}

void GraphStack::Place(const std::vector<int>& rowHeights, const std::vector<int>& graphHeights) {
    // Both vectors need at least shown_ entries. Each row starts where the previous one ended.
    int top = 0;
    for (int i = 0; i < shown_; ++i) {
        rows_[i]->setGeometry(0, top, width(), std::max(rowHeights[i], 0));
        rows_[i]->SetGraphHeight(graphHeights[i]);
        top += rows_[i]->height();
    }
}

void GraphStack::LayoutGraphs() {
    // The enlarged row is cleared as well.
    enlarged_ = -1;
    Place(std::vector<int>(shown_, rowHeight_), std::vector<int>(shown_, rowHeight_ - 2));
}

void GraphStack::Enlarge(int row) {
    const int h = rowHeight_;
    const int n = shown_;
    // With h 100 and n 3, the other rows get (300 − 200) / 2 = 50 with graphs of (294 − 200 + 4) /
    // 2 = 49. The chosen row gets 200 with a 196 graph, so the rows still add up to h × n. This
    // needs n ≥ 2, which ToggleEnlarged checks.
    std::vector<int> rowHeights(n, (h * n - 2 * h) / (n - 1));
    std::vector<int> graphHeights(n, ((h - 2) * n - 2 * h + 4) / (n - 1));
    rowHeights[row] = 2 * h;
    graphHeights[row] = 2 * h - 4;
    enlarged_ = row;
    Place(rowHeights, graphHeights);
}

void GraphStack::ToggleEnlarged(int row) {
    if (row < 0 || row >= shown_ || shown_ < 2) return;
    // The enlarged state is read from the graph's height, not from enlarged_.
    if (rows_[row]->GraphHeight() == 2 * rowHeight_ - 4)
        LayoutGraphs();
    else
        Enlarge(row);
}

void GraphStack::resizeEvent(QResizeEvent* event) {
    if (shown_ == 0) return;
    // Only a change of height recomputes rowHeight_. A change of width keeps it and reapplies the
    // current layout, enlarged or even.
    if (event->size().height() != event->oldSize().height()) rowHeight_ = (height() - 2) / shown_;
    if (enlarged_ >= 0)
        Enlarge(enlarged_);
    else
        LayoutGraphs();
}

int GraphStack::RowHeight(int row) const {
    // These getters return 0 or nullptr for a row that Valid rejects.
    return Valid(row) ? rows_[row]->height() : 0;
}

int GraphStack::GraphHeight(int row) const {
    return Valid(row) ? rows_[row]->GraphHeight() : 0;
}

int GraphStack::ElementCount(int row) const {
    return Valid(row) ? rows_[row]->ElementCount() : 0;
}

QCustomPlot* GraphStack::Plot(int row) const {
    return Valid(row) ? rows_[row]->Plot() : nullptr;
}

QLabel* GraphStack::Readout(int row) const {
    return Valid(row) ? rows_[row]->Readout() : nullptr;
}

QLabel* GraphStack::NameLabel(int row) const {
    return Valid(row) ? rows_[row]->Name() : nullptr;
}

} // namespace velmotra
