/*
 * Keeps one label per row, created at construction. Push writes each row's text into its label
 * unless paused, while SetRow clears a label and SetShownCount only records a count. Zoom is a
 * step counter, held between 0 and 5 by Wider and Narrower and reset by SetRequestIntervalMs.
 */
#pragma once

#include "ChartScale.h"

#include <QLabel>
#include <QWidget>

#include <optional>
#include <span>
#include <vector>

class QCustomPlot;

// Stand-in until the graph widgets land.
namespace velmotra {
class GraphStack : public QWidget {
public:
    explicit GraphStack(int rowCount, QWidget* parent = nullptr)
        : QWidget(parent), rows_(static_cast<std::size_t>(rowCount)) {
        for (auto& row : rows_)
            row = new QLabel(this);
    }
    void SetRequestIntervalMs(int) { zoom_ = 0; }
    // Does no bounds check, so row must be below the count given to the constructor.
    void SetRow(int row, const QString&, const ChartScale&) { rows_[static_cast<std::size_t>(row)]->clear(); }
    void SetShownCount(int count) { shown_ = count; }
    int ShownCount() const { return shown_; }
    // Texts past the label count are dropped, and while paused nothing is written.
    void Push(std::span<const std::optional<double>>, std::span<const QString> texts, double) {
        if (paused_) return;
        for (std::size_t k = 0; k < texts.size() && k < rows_.size(); ++k)
            rows_[k]->setText(texts[k]);
    }
    void SetPaused(bool paused) { paused_ = paused; }
    bool Paused() const { return paused_; }
    void Wider() { zoom_ = std::min(zoom_ + 1, 5); }
    void Narrower() { zoom_ = std::max(zoom_ - 1, 0); }
    int ZoomSteps() const { return zoom_; }
    void ToggleEnlarged(int) {}
    void LayoutGraphs() {}
    QLabel* Readout(int row) const { return rows_[static_cast<std::size_t>(row)]; }

private:
    std::vector<QLabel*> rows_;
    int shown_ = 0;
    bool paused_ = false;
    int zoom_ = 0;
};
} // namespace velmotra
