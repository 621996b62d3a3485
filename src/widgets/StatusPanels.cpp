#include "StatusPanels.h"

#include "core/PortStatusText.h"
#include "link/PortList.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QStatusBar>

#include <algorithm>
#include <functional>
#include <numeric>
#include <utility>

namespace velmotra {

namespace {

// Refits the panels whenever the bar's width changes.
class ResizeWatcher : public QObject {
public:
    ResizeWatcher(QObject* watched, std::function<void()> resized)
        : QObject(watched), resized_(std::move(resized)) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) resized_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> resized_;
};

// A panel asks the bar for the width it was given but insists on none of it, so that a window narrower than
// its panels can still be made; the panels are fitted into the bar's width instead.
class PanelLabel : public QLabel {
public:
    PanelLabel(int width, QWidget* parent) : QLabel(parent) { SetWidth(width); }
    void SetWidth(int width) {
        width_ = width;
        setMaximumWidth(width);
        updateGeometry();
    }
    int Width() const { return width_; }
    QSize sizeHint() const override { return {width_, QLabel::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

private:
    int width_ = 0;
};

// What a panel takes besides its text: the frame, the label's margins, the indent a framed label keeps
// before its text (half an "x") and as much again after it, so no glyph touches the frame.
int Chrome(const QLabel* label) {
    return 2 * label->frameWidth() + 2 * label->margin() +
           label->fontMetrics().horizontalAdvance(QLatin1Char('x')) + 2;
}

// The widths that fit into room: as wanted when they all do, otherwise the widest are cut down to one
// common width, so the narrow panels keep their texts whole.
std::vector<int> Share(const std::vector<int>& wanted, int room) {
    const int total = std::accumulate(wanted.begin(), wanted.end(), 0);
    if (total <= room || wanted.empty()) return wanted;
    std::vector<int> sorted = wanted;
    std::sort(sorted.begin(), sorted.end());
    int used = 0;
    int cap = 0;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const int left = static_cast<int>(sorted.size() - i);
        cap = (room - used) / left;
        if (cap <= sorted[i]) break;
        used += sorted[i];
    }
    std::vector<int> widths;
    for (const int width : wanted)
        widths.push_back(std::max(0, std::min(width, cap)));
    return widths;
}

} // namespace

StatusPanels::StatusPanels(QStatusBar* bar, std::initializer_list<int> widths) : bar_(bar) {
    bar->setSizeGripEnabled(false);
    for (int width : widths) {
        auto* panel = new PanelLabel(width, bar);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setTextFormat(Qt::PlainText);
        bar->addWidget(panel);
        panels_.push_back({panel, {}, width, width});
    }
    watcher_ = new ResizeWatcher(bar, [this] { Fit(); });
}

StatusPanels::~StatusPanels() {
    delete watcher_.data();
}

int StatusPanels::WidthFor(int panel, const QString& text) const {
    if (!Valid(panel)) return 0;
    const QLabel* label = panels_[static_cast<std::size_t>(panel)].Label;
    // Two pixels spare: the advance is rounded, and eliding measures the text unrounded.
    return label->fontMetrics().horizontalAdvance(text) + Chrome(label) + 2;
}

void StatusPanels::Reserve(int panel, const QString& text) {
    if (!Valid(panel)) return;
    Entry& entry = panels_[static_cast<std::size_t>(panel)];
    const int needed = WidthFor(panel, text);
    if (needed <= entry.Wanted) return;
    entry.Wanted = needed;
    Fit();
}

void StatusPanels::Set(int panel, const QString& text) {
    if (!Valid(panel)) return;
    Entry& entry = panels_[static_cast<std::size_t>(panel)];
    entry.Text = text;
    entry.Label->setToolTip(text);
    const int needed = WidthFor(panel, text);
    if (needed > entry.Wanted) {
        entry.Wanted = needed;
        Fit();
    } else {
        Show(entry);
    }
}

void StatusPanels::Fit() {
    std::vector<int> wanted;
    for (const Entry& entry : panels_)
        wanted.push_back(std::max(entry.Least, entry.Wanted));
    // The bar's own margins and the gaps between its panels.
    const int spacing = bar_->layout() ? std::max(bar_->layout()->spacing(), 0) : 0;
    const QMargins margins = bar_->contentsMargins();
    const int room = bar_->width() - margins.left() - margins.right() -
                     (spacing + 4) * static_cast<int>(panels_.size() + 1);
    const std::vector<int> widths = Share(wanted, room);
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        auto* label = static_cast<PanelLabel*>(panels_[i].Label);
        if (label->Width() != widths[i]) label->SetWidth(widths[i]);
        Show(panels_[i]);
    }
    // The new widths take effect now rather than at the next pass of the event loop, so that what a panel
    // shows and the room it has always go together.
    if (QLayout* layout = bar_->layout()) layout->activate();
}

void StatusPanels::Show(Entry& entry) const {
    QLabel* label = entry.Label;
    const int room = static_cast<const PanelLabel*>(label)->Width() - Chrome(label);
    label->setText(label->fontMetrics().elidedText(entry.Text, Qt::ElideMiddle, std::max(room, 0)));
}

QString StatusPanels::Text(int panel) const {
    return Valid(panel) ? panels_[static_cast<std::size_t>(panel)].Text : QString();
}

QLabel* StatusPanels::Panel(int panel) const {
    return Valid(panel) ? panels_[static_cast<std::size_t>(panel)].Label : nullptr;
}

void ReserveRunTexts(StatusPanels& panels, bool withInterval) {
    for (const PortEntry& port : PortList())
        panels.Reserve(0, QString::fromUtf8(StatusPortOpened) +
                              QString::fromUtf8(port.Caption.data(), static_cast<int>(port.Caption.size())));
    if (withInterval) panels.Reserve(3, QStringLiteral("Интервал: 9999мс"));
}

} // namespace velmotra
