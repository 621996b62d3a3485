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
        panels_.push_back(panel);
    }
}

void StatusPanels::Set(int panel, const QString& text) {
    if (panel >= 0 && panel < static_cast<int>(panels_.size()))
        panels_[static_cast<std::size_t>(panel)]->setText(text);
}

QString StatusPanels::Text(int panel) const {
    return panel >= 0 && panel < static_cast<int>(panels_.size())
               ? panels_[static_cast<std::size_t>(panel)]->text()
               : QString();
}

} // namespace velmotra
