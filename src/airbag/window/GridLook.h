#pragma once

#include <QStyledItemDelegate>

#include <span>
#include <string_view>

class QTableWidget;

namespace velmotra {

// The airbag window's grids as they are drawn: every cell filled grey and its text black, single-line and
// vertically centred, in Arial of the design size on this screen; a bold first column where asked.
class GridLook : public QStyledItemDelegate {
public:
    GridLook(QObject* parent, int designSize, bool boldFirstColumn = false, int firstColumnSize = 0);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    int size_;
    bool boldFirst_;
    int firstSize_;
};

// A two-column grid of rows rows, column widths and row height in design units, read-only, no headers.
QTableWidget* NewGrid(QWidget* parent, int rows, int firstWidth, int secondWidth, GridLook* look);

// Column 0 gets the captions, column 1 "---".
void ResetGrid(QTableWidget* grid, std::span<const std::string_view> captions);
void SetCell(QTableWidget* grid, int row, int column, const QString& text);

} // namespace velmotra
