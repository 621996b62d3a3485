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
    caption_->setGeometry(1, 1, width() - 2, Top() - 1);
}

int CaptionFrame::Top() const {
    return Scaled(18);
}

void CaptionFrame::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    caption_->setGeometry(1, 1, width() - 2, Top() - 1);
}

int GroupCaptionHeight() {
    return Scaled(18);
}

QWidget* FramedGroup(QWidget* parent, const QString& caption, const QRect& bounds) {
    auto* frame = new QFrame(parent);
    frame->setGeometry(bounds);
    frame->setObjectName(QStringLiteral("group"));
    frame->setStyleSheet(QStringLiteral("QFrame#group { border: 2px solid %1; }").arg(Css(CaptionGrey)));
    auto* bar = new QLabel(caption, frame);
    bar->setGeometry(2, 2, bounds.width() - 4, GroupCaptionHeight());
    bar->setStyleSheet(CaptionBarStyle());
    return frame;
}

} // namespace velmotra
