#pragma once

#include <QFrame>

class QLabel;

namespace velmotra {

// A group of a unit window: a sunken frame with a grey caption bar in bold white along its top. Children
// go below the bar (Top() pixels down).
class CaptionFrame : public QFrame {
public:
    CaptionFrame(const QString& caption, QWidget* parent);
    int Top() const;
    QLabel* Caption() const { return caption_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* caption_;
};

// A group as the immobilizer windows frame it: a grey two-pixel outline with a caption bar along its top.
// Returns the frame; its children are placed below the caption bar (GroupCaptionHeight() pixels down).
QWidget* FramedGroup(QWidget* parent, const QString& caption, const QRect& bounds);
int GroupCaptionHeight();

} // namespace velmotra
