#include "StatusPanels.h"

#include <QLabel>
#include <QStatusBar>

namespace velmotra {

StatusPanels::StatusPanels(QStatusBar* bar, std::initializer_list<int> widths) {
    bar->setSizeGripEnabled(false);
    for (int width : widths) {
        auto* panel = new QLabel(bar);
        panel->setFixedWidth(width);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setTextFormat(Qt::PlainText);
        bar->addWidget(panel);
        panels_.push_back({panel, {}});
    }
}

void StatusPanels::Set(int panel, const QString& text) {
    if (panel < 0 || panel >= static_cast<int>(panels_.size())) return;
    Entry& entry = panels_[static_cast<std::size_t>(panel)];
    entry.Text = text;
    QLabel* label = entry.Label;
    // The room inside the frame and the label's own margins; a few pixels spare so no glyph touches the edge.
    const int room = label->width() - 2 * label->frameWidth() - 2 * label->margin() - 4;
    const QString shown = label->fontMetrics().elidedText(text, Qt::ElideMiddle, room);
    label->setText(shown);
    label->setToolTip(text);
}

QString StatusPanels::Text(int panel) const {
    return panel >= 0 && panel < static_cast<int>(panels_.size())
               ? panels_[static_cast<std::size_t>(panel)].Text
               : QString();
}

QLabel* StatusPanels::Panel(int panel) const {
    return panel >= 0 && panel < static_cast<int>(panels_.size())
               ? panels_[static_cast<std::size_t>(panel)].Label
               : nullptr;
}

} // namespace velmotra
