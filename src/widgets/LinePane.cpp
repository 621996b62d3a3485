/*
 * Keeps its own line count beside a read-only plain text edit, so lines can be addressed by number
 * even when they are empty. AddLine opens a new block for every line after the first, and SetLine
 * finds a block by number and replaces its text.
 */
#include "LinePane.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

namespace velmotra {

LinePane::LinePane(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
}

void LinePane::AddLine(const QString& text) {
    // The newest line stays in view unless the user has scrolled back to read.
    QScrollBar* bar = verticalScrollBar();
    const bool follow = bar->value() == bar->maximum();
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    // The first line goes into the document's existing empty block. Each later line opens a block
    // first, so even an empty text counts as a line.
    if (lines_ > 0) cursor.insertBlock();
    cursor.insertText(text);
    lines_ += 1 + static_cast<int>(text.count(QLatin1Char('\n')));
    if (follow) bar->setValue(bar->maximum());
}

void LinePane::SetLine(int index, const QString& text) {
    if (index < 0 || index >= lines_) return;
    const QTextBlock block = document()->findBlockByNumber(index);
    if (!block.isValid()) return;
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(text);
    // Newlines in the new text split the block, so the count grows by one per newline.
    lines_ += static_cast<int>(text.count(QLatin1Char('\n')));
}

void LinePane::ClearLines() {
    clear();
    lines_ = 0;
}

} // namespace velmotra
