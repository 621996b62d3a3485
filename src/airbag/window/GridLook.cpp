/*
 * Draws the airbag window's grid cells and builds and fills its two-column grids. NewGrid installs
 * a GridLook as the delegate. SetCell and ResetGrid write texts into cells, creating items where
 * missing. Font size, column widths and row height are given in design units and scaled for the
 * screen.
 */
#include "GridLook.h"

#include "widgets/Look.h"
#include "widgets/Scale.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableWidget>

namespace velmotra {

namespace {

constexpr int RowHeight = 18;

} // namespace

GridLook::GridLook(QObject* parent, int designSize, bool boldFirstColumn, int firstColumnSize)
    : QStyledItemDelegate(parent), size_(designSize), boldFirst_(boldFirstColumn),
      firstSize_(firstColumnSize) {}

void GridLook::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // Saved and restored so that the fill, font and pen set here do not carry over to the next
    // cell drawn.
    painter->save();
    painter->fillRect(option.rect, WindowGrey);
    const bool bold = boldFirst_ && index.column() == 0;
    painter->setFont(Arial(bold ? firstSize_ : size_, bold));
    painter->setPen(Qt::black);
    // A selected row is drawn over the grey with a darker shade: darker(115) divides the
    // brightness by 1.15.
    if (option.state & QStyle::State_Selected) painter->fillRect(option.rect, WindowGrey.darker(115));
    const QString text = index.data().toString();
    // The text is inset by 2 pixels on each side and kept to one line.
    painter->drawText(option.rect.adjusted(2, 0, -2, 0),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter->restore();
}

QTableWidget* NewGrid(QWidget* parent, int rows, int firstWidth, int secondWidth, GridLook* look) {
    auto* grid = new QTableWidget(rows, 2, parent);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The view does not take ownership of the delegate; the GridLook belongs to the QObject parent
    // it was built with.
    grid->setItemDelegate(look);
    grid->setColumnWidth(0, Scaled(firstWidth));
    grid->setColumnWidth(1, Scaled(secondWidth));
    // Every row is 18 design units high, scaled once here.
    grid->verticalHeader()->setDefaultSectionSize(Scaled(RowHeight));
    grid->setFocusPolicy(Qt::NoFocus);
    return grid;
}

void SetCell(QTableWidget* grid, int row, int column, const QString& text) {
    // Rows outside the grid are ignored. An existing item is reused; otherwise a new one is
    // created and owned by the grid.
    if (row < 0 || row >= grid->rowCount()) return;
    if (auto* item = grid->item(row, column)) {
        item->setText(text);
        return;
    }
    grid->setItem(row, column, new QTableWidgetItem(text));
}

// Only as many rows as there are captions are written. Later rows keep their texts, and captions
// beyond the grid's rows are dropped by SetCell.
void ResetGrid(QTableWidget* grid, std::span<const std::string_view> captions) {
    for (std::size_t row = 0; row < captions.size(); ++row) {
        const int r = static_cast<int>(row);
        SetCell(grid, r, 0,
                QString::fromUtf8(captions[row].data(), static_cast<qsizetype>(captions[row].size())));
        SetCell(grid, r, 1, QStringLiteral("---"));
    }
}

} // namespace velmotra
