#pragma once

#include "immobilizer/ImmoView.h"

#include <QTableWidget>

#include <initializer_list>
#include <span>

class QLabel;

namespace velmotra {

// The immobilizer windows' grids: silver cells drawn by the window itself (text one pixel in from the
// cell's corner), no headers, rows of the design height, shown only, never edited or selected.
class SilverGrid : public QTableWidget {
public:
    SilverGrid(QWidget* parent, std::initializer_list<int> columnWidths, int rows, bool horizontalLines,
               bool scrollBar);

    QString Text(int row, int column) const;
    void SetText(int row, int column, const QString& text);
    // The grid rebuilt as a list: one row per entry (a one-column grid shows the entry's text).
    void SetRows(std::span<const ListRow> rows);
};

// A group as the windows frame it: a grey two-pixel outline with a grey caption bar in white bold text.
// Returns the frame; its children are placed below the caption bar.
QWidget* FramedGroup(QWidget* parent, const QString& caption, const QRect& bounds);

// The caption bar's height, scaled.
int GroupCaptionHeight();

} // namespace velmotra
