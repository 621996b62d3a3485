#pragma once

#include <QPlainTextEdit>

namespace velmotra {

// A read-only text pane kept as numbered lines, so that a thread can reserve empty lines and fill them
// later. A plain text edit counts no line in an empty document: appending an empty text to it adds
// nothing, and a later write to that line would find none.
class LinePane : public QPlainTextEdit {
public:
    explicit LinePane(QWidget* parent);

    void AddLine(const QString& text);
    // Replaces a line's text; a line that does not exist is left alone.
    void SetLine(int index, const QString& text);
    void ClearLines();
    int LineCount() const { return lines_; }

private:
    int lines_ = 0;
};

} // namespace velmotra
