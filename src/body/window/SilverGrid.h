#pragma once

#include <QStyledItemDelegate>
#include <QTableWidget>

#include <initializer_list>

namespace velmotra {

// A grid as the body windows draw theirs: silver cells with the text one pixel right of and below the
// cell's corner; the focused cell of a list that takes input in the button-face colour.
class SilverCells : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

// A grid of fixed column widths (design sizes) and rows that takes no input; every cell empty.
QTableWidget* NewSilverGrid(QWidget* parent, std::initializer_list<int> columns, int rows);
// A cell's text; the cell, and the rows down to it, are made when they are not there yet.
void SetCellGrowing(QTableWidget* grid, int row, int column, const QString& text);
QString CellText(const QTableWidget* grid, int row, int column);

} // namespace velmotra
