/*
 * Gives the body windows their silver-celled grids. A delegate paints each cell, a factory makes
 * grids that take no input, and two helpers set and read cell texts, making cells and rows where
 * they are missing.
 */
#include "SilverGrid.h"

#include "widgets/Look.h"
#include "widgets/Scale.h"

#include <QHeaderView>
#include <QPainter>

namespace velmotra {

void SilverCells::paint(QPainter* painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const {
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // A cell gets the button-face colour only when it is the current cell of a focused view that
    // takes edits. A grid from NewSilverGrid has no edit triggers, so its cells stay silver, as
    // does any cell drawn for a widget that is not an item view.
    const bool focused = view && view->editTriggers() != QAbstractItemView::NoEditTriggers &&
                         view->currentIndex() == index && view->hasFocus();
    painter->fillRect(option.rect, focused ? option.palette.color(QPalette::Button) : Silver);
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(option.rect.adjusted(1, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                      index.data(Qt::DisplayRole).toString());
}

QTableWidget* NewSilverGrid(QWidget* parent, std::initializer_list<int> columns, int rows) {
    auto* grid = new QTableWidget(rows, static_cast<int>(columns.size()), parent);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setFocusPolicy(Qt::NoFocus);
    grid->setItemDelegate(new SilverCells(grid));
    grid->verticalHeader()->setDefaultSectionSize(Scaled(18));
    int column = 0;
    for (const int width : columns)
        grid->setColumnWidth(column++, Scaled(width));
    return grid;
}

void SetCellGrowing(QTableWidget* grid, int row, int column, const QString& text) {
    // For example, row 5 in a three-row grid raises the row count to 6; a lower row leaves the
    // count alone.
    if (row >= grid->rowCount()) grid->setRowCount(row + 1);
    // An existing item keeps its flags; only its text changes.
    if (auto* item = grid->item(row, column)) {
        item->setText(text);
        return;
    }
    grid->setItem(row, column, new QTableWidgetItem(text));
}

QString CellText(const QTableWidget* grid, int row, int column) {
    const auto* item = grid->item(row, column);
    return item ? item->text() : QString();
}

} // namespace velmotra
