/*
 * Two self-painting two-column tables that share one setup. LiveGrid shows names beside live
 * values drawn lime on black, and marks the selected row in yellow once the grid has painted its
 * focused cell. StaticGrid draws both columns black on grey, each column in its own font, and
 * widens its first column to fit long texts. Both create items on demand, so writes and reads work
 * on cells that were never set.
 */
#include "LiveGrid.h"

#include "Look.h"

#include <QHeaderView>
#include <QPainter>

#include <algorithm>

namespace velmotra {

namespace {

// The shared setup: two columns, no headers, no editing, single-row selection, and a grey base and
// window colour that match the delegates' cell fill.
void PlainGrid(QTableWidget* grid) {
    grid->setColumnCount(2);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setWordWrap(false);
    // The columns are sized to the frame: no sideways scrolling.
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Base, WindowGrey);
    palette.setColor(QPalette::Window, WindowGrey);
    grid->setPalette(palette);
}

// Callers check the row first, or set the row count beforehand; after setItem the table owns the
// new item.
QTableWidgetItem* ItemAt(QTableWidget* grid, int row, int column) {
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        grid->setItem(row, column, item);
    }
    return item;
}

} // namespace

// Every cell is drawn here: the style's own drawing would show the selection in its colours.
class LiveGrid::Painter : public QStyledItemDelegate {
public:
    Painter(LiveGrid* grid, QFont name, QFont value)
        : QStyledItemDelegate(grid), grid_(grid), name_(std::move(name)), value_(std::move(value)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // armed_ is switched on by the first paint of a focused cell and never switched off here.
        // The yellow mark therefore waits until the grid has shown focus once, then stays on the
        // selected row even after focus leaves.
        if (option.state & QStyle::State_HasFocus) grid_->armed_ = true;
        const bool marked = grid_->armed_ && (option.state & QStyle::State_Selected);
        const QString text = index.data().toString();
        painter->save();
        if (index.column() == 0) {
            // Names get a two-pixel inset on each side; a marked name turns bold on yellow.
            painter->fillRect(option.rect, marked ? MarkYellow : WindowGrey);
            QFont font = name_;
            font.setBold(marked);
            painter->setFont(font);
            painter->setPen(Qt::black);
            painter->drawText(option.rect.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
        } else {
            // Value cells stay black in every state; a mark shows only as yellow text.
            painter->fillRect(option.rect, Qt::black);
            painter->setFont(value_);
            painter->setPen(marked ? MarkYellow : ValueLime);
            painter->drawText(option.rect, Qt::AlignCenter, text);
        }
        painter->restore();
    }

private:
    LiveGrid* grid_;
    QFont name_;
    QFont value_;
};

LiveGrid::LiveGrid(const QFont& nameFont, const QFont& valueFont, QWidget* parent) : QTableWidget(parent) {
    PlainGrid(this);
    setItemDelegate(new Painter(this, nameFont, valueFont));
}

// Resets the row count to the list's length and blanks every value cell, so old values never show
// against new names.
void LiveGrid::SetNames(const QStringList& names) {
    setRowCount(static_cast<int>(names.size()));
    for (int row = 0; row < names.size(); ++row) {
        ItemAt(this, row, 0)->setText(names[row]);
        ItemAt(this, row, 1)->setText(QString());
    }
}

void LiveGrid::SetValue(int row, const QString& text) {
    if (row < 0 || row >= rowCount()) return;
    QTableWidgetItem* item = ItemAt(this, row, 1);
    // An unchanged text repaints nothing.
    if (item->text() != text) item->setText(text);
}

// A missing item, or a row outside the table, reads as empty.
QString LiveGrid::Value(int row) const {
    const QTableWidgetItem* cell = item(row, 1);
    return cell ? cell->text() : QString();
}

QString LiveGrid::Name(int row) const {
    const QTableWidgetItem* cell = item(row, 0);
    return cell ? cell->text() : QString();
}

namespace {

class StaticPainter : public QStyledItemDelegate {
public:
    StaticPainter(QObject* parent, QFont first, QFont second)
        : QStyledItemDelegate(parent), fonts_{std::move(first), std::move(second)} {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->save();
        painter->fillRect(option.rect, WindowGrey);
        // Column 0 takes the first font; every other column takes the second.
        painter->setFont(fonts_[index.column() == 0 ? 0 : 1]);
        painter->setPen(Qt::black);
        painter->drawText(option.rect.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data().toString());
        painter->restore();
    }

private:
    QFont fonts_[2];
};

} // namespace

StaticGrid::StaticGrid(const QFont& first, const QFont& second, QWidget* parent)
    : QTableWidget(parent), first_(first) {
    PlainGrid(this);
    setItemDelegate(new StaticPainter(this, first, second));
}

// first_ is the same font the painter uses for column 0, so the measure matches the drawing. A
// text 100 pixels wide needs 105.
int StaticGrid::FirstColumnWidthFor(const QString& text) const {
    // The painter's two pixels on each side, and one spare.
    return QFontMetrics(first_).horizontalAdvance(text) + 5;
}

void StaticGrid::SetText(int row, int column, const QString& text) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return;
    ItemAt(this, row, column)->setText(text);
    if (column != 0) return;
    // Every first-column text may widen the column, taking the width from column 1. For example,
    // column 0 at 80 with a need of 105 grows to 105, and column 1 shrinks by 25, never below 0.
    const int grow = FirstColumnWidthFor(text) - columnWidth(0);
    if (grow <= 0) return;
    setColumnWidth(0, columnWidth(0) + grow);
    setColumnWidth(1, std::max(columnWidth(1) - grow, 0));
}

// A missing item, or a row or column outside the table, reads as an empty string.
QString StaticGrid::Text(int row, int column) const {
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

} // namespace velmotra
