#pragma once

#include <QLabel>

namespace velmotra {

// A text line that reports a double-click, for the lines that open a unit's window.
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace velmotra
