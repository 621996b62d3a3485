/*
 * Builds the captioned group frame and keeps its caption label fitted to the frame's width on
 * every resize.
 */
#include "CaptionFrame.h"

#include "Look.h"
#include "Scale.h"

#include <QLabel>

namespace velmotra {

CaptionFrame::CaptionFrame(const QString& caption, QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    caption_ = new QLabel(caption, this);
    caption_->setAutoFillBackground(true);
    caption_->setStyleSheet(CaptionBarStyle());
    // The caption sits one pixel inside the sunken border and is Top() less one high, so children
    // placed at Top() start just under the bar. The width used here is the one at construction;
    // resizeEvent fits it again.
    caption_->setGeometry(1, 1, width() - 2, Top() - 1);
}

CaptionFrame::CaptionFrame(const QString& caption, QWidget* parent, const QRect& bounds)
    : CaptionFrame(caption, parent) {
    setGeometry(bounds);
}

int CaptionFrame::Top() const {
    return Scaled(18);
}

void CaptionFrame::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    caption_->setGeometry(1, 1, width() - 2, Top() - 1);
}

} // namespace velmotra
