/*
 * Centres the dialog and zooms it open after Qt shows it, and runs Closing and the closing zoom
 * before Qt ends it.
 */
#include "ZoomDialog.h"

#include "CaptionZoom.h"
#include "WindowFrame.h"

namespace velmotra {

void ZoomDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOn(this, centreOnScreen_ ? nullptr : parentWidget());
    Shown();
    ZoomOpen(this);
}

void ZoomDialog::done(int result) {
    Closing(result);
    ZoomClose(this);
    QDialog::done(result);
}

} // namespace velmotra
