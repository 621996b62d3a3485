/*
 * Creates, restarts and advances the windows' progress bars: a new bar starts hidden,
 * StartProgress resets and shows it, and AdvanceProgress clamps at the maximum.
 */
#include "ProgressSteps.h"

#include <QProgressBar>

#include <algorithm>

namespace velmotra {

QProgressBar* NewProgressBar(QWidget* parent, const QRect& bounds) {
    auto* bar = new QProgressBar(parent);
    bar->setGeometry(bounds);
    bar->setTextVisible(false);
    bar->hide();
    return bar;
}

void StartProgress(QProgressBar* bar, int range) {
    bar->setRange(0, range);
    bar->setValue(0);
    bar->show();
}

void AdvanceProgress(QProgressBar* bar, int steps) {
    bar->setValue(std::min(bar->value() + steps, bar->maximum()));
}

} // namespace velmotra
