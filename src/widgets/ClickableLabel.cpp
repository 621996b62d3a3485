/*
 * QLabel handles the double-click first, and then doubleClicked is emitted.
 */
#include "ClickableLabel.h"

namespace velmotra {

void ClickableLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    QLabel::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

} // namespace velmotra
