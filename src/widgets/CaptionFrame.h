#pragma once

#include <QFrame>

class QLabel;

namespace velmotra {

// A group of a unit window: a sunken frame with a grey caption bar in bold white along its top. Children
// go below the bar (Top() pixels down).
class CaptionFrame : public QFrame {
public:
    CaptionFrame(const QString& caption, QWidget* parent);
    CaptionFrame(const QString& caption, QWidget* parent, const QRect& bounds);
    int Top() const;
    QLabel* Caption() const { return caption_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* caption_;
};

} // namespace velmotra
