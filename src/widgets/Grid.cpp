/*
 * Builds the looks the unit windows give their grids, and the table that paints itself by one.
 * Each maker fills a GridLook. The Grid constructor turns the look's setup fields into table
 * settings once: headers, selection, focus, row height, frame, palette and column widths. It then
 * installs a GridCells delegate, which reads the same look on every paint and size query.
 * GridCells reaches into the grid's look_ and armed_ as a friend, so the Armed marking turns on
 * only after a paint has seen the focused cell, and stays on until SetHighlightArmed clears it.
 */
#include "Grid.h"

#include "Scale.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace velmotra {

// The text's corner sits one pixel in from the left and top. EditFill is set, so a grid on this
// look shows its focused cell in the button colour once editing is switched on. Only the flat
// variant gets fixed columns and the silver base; the framed one leaves the palette as it is.
GridLook SilverLook(bool flat, bool rowLines) {
    GridLook look;
    look.Fill = Silver;
    look.Inset = {1, 1, 0, 0};
    look.TextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    if (rowLines) look.RowLine = CaptionGrey;
    look.EditFill = true;
    look.Flat = flat;
    look.FixedColumns = flat;
    if (flat) look.Base = Silver;
    return look;
}

// No Fill is given, so names keep the default WindowGrey. Readouts turns column 1 into the
// lime-on-black column, and the Armed marking leaves rows unmarked until a focused cell has been
// painted.
GridLook LiveLook(const QFont& names, const QFont& values) {
    GridLook look;
    look.Fonts = {names, values};
    look.Readouts = true;
    look.Marking = GridLook::Mark::Armed;
    look.FixedColumns = true;
    look.SelectRows = true;
    look.TakesFocus = true;
    look.Base = WindowGrey;
    return look;
}

// Like LiveLook, but with no marking and no readouts, and with a first column that SetText widens
// for long texts.
GridLook StaticLook(const QFont& first, const QFont& second) {
    GridLook look;
    look.Fonts = {first, second};
    look.WidenFirst = true;
    look.FixedColumns = true;
    look.SelectRows = true;
    look.TakesFocus = true;
    look.Base = WindowGrey;
    return look;
}

// The single-line flag is added to the default left, vertically centred alignment. Without
// boldFirstPoints one font serves every column. With it, the bold font covers column 0 and the
// design-size font every later column, since FontOf gives the last font to columns past the list.
GridLook AirbagLook(int designPoints, std::optional<int> boldFirstPoints) {
    GridLook look;
    look.TextFlags |= Qt::TextSingleLine;
    look.Fonts = {Arial(designPoints)};
    if (boldFirstPoints) look.Fonts = {Arial(*boldFirstPoints, true), Arial(designPoints)};
    look.Marking = GridLook::Mark::Selection;
    look.SelectRows = true;
    return look;
}

// A RowHeight of 0 makes the constructor skip the default section size, so rows keep the style's
// height. Word wrap with three-pixel side insets breaks long text inside the cell when it is
// drawn.
GridLook SteeringLook(const QFont& first, const QFont& second) {
    GridLook look;
    look.Fonts = {first, second};
    look.Inset = {3, 0, 3, 0};
    look.TextFlags |= Qt::TextWordWrap;
    look.RowHeight = 0;
    return look;
}

namespace {

// Clamps the column to the last font: with two fonts, column 0 gets the first and columns 1, 2 and
// on get the second. An empty list falls back to the font the view passed in.
QFont FontOf(const GridLook& look, int column, const QFont& own) {
    if (look.Fonts.empty()) return own;
    return look.Fonts[std::min<std::size_t>(static_cast<std::size_t>(column), look.Fonts.size() - 1)];
}

} // namespace

// Measures the cell in the same per-column font that paint draws it in, so sizing and drawing
// agree.
QSize GridCells::sizeHint(const QStyleOptionViewItem& given, const QModelIndex& index) const {
    QStyleOptionViewItem option = given;
    option.font = FontOf(grid_->look_, index.column(), given.font);
    return QStyledItemDelegate::sizeHint(option, index);
}

void GridCells::paint(QPainter* painter, const QStyleOptionViewItem& given, const QModelIndex& index) const {
    QStyleOptionViewItem option = given;
    initStyleOption(&option, index);
    const GridLook& look = grid_->look_;
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    // Arming is a side effect of painting. The first paint of a focused cell switches armed_ on
    // for the whole grid, and nothing in this delegate switches it off.
    if (look.Marking == GridLook::Mark::Armed && (option.state & QStyle::State_HasFocus))
        grid_->armed_ = true;
    const bool marked = look.Marking == GridLook::Mark::Armed       ? grid_->armed_ && selected
                        : look.Marking == GridLook::Mark::Selection ? selected
                                                                    : false;
    const bool readout = look.Readouts && index.column() == 1;

    // Readout cells always start black, whatever the look's Fill. The Armed mark turns only the
    // other cells yellow; a marked readout shows its mark as yellow text instead.
    QColor fill = readout ? QColor(Qt::black) : look.Fill;
    if (look.Marking == GridLook::Mark::Armed && marked && !readout) fill = MarkYellow;
    if (look.Marking == GridLook::Mark::Selection && marked) fill = fill.darker(115);
    // The button colour overrides every other fill, but only for the current cell, and only while
    // edit triggers are set and the grid has the focus.
    if (look.EditFill && grid_->editTriggers() != QAbstractItemView::NoEditTriggers &&
        grid_->currentIndex() == index && grid_->hasFocus())
        fill = option.palette.color(QPalette::Button);

    // save and restore keep this cell's pen and font out of the next cell's painting.
    painter->save();
    painter->fillRect(option.rect, fill);
    // Each cell draws the line along its own bottom edge, so together they underline the whole
    // row.
    if (look.RowLine) {
        painter->setPen(*look.RowLine);
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    }
    QFont font = FontOf(look, index.column(), option.font);
    if (look.Marking == GridLook::Mark::Armed && marked && !readout) font.setBold(true);
    painter->setFont(font);
    painter->setPen(readout ? (marked ? MarkYellow : ValueLime) : look.Ink);
    // Readout text is centred in the full cell and ignores Inset and TextFlags. All other text
    // goes by the look's flags inside the inset rectangle.
    if (readout)
        painter->drawText(option.rect, Qt::AlignCenter, option.text);
    else
        painter->drawText(option.rect.marginsRemoved(look.Inset), look.TextFlags, option.text);
    painter->restore();
}

// The table starts with at least two columns, so an empty width list gives two. A single width
// then trims it to one column, and three widths give three columns, each set to its scaled width.
Grid::Grid(QWidget* parent, GridLook look, std::initializer_list<int> designWidths, int rows)
    : QTableWidget(rows, std::max(2, static_cast<int>(designWidths.size())), parent), look_(std::move(look)) {
    if (designWidths.size() == 1) setColumnCount(1);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    if (look_.SelectRows) {
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::SingleSelection);
    } else {
        setSelectionMode(QAbstractItemView::NoSelection);
    }
    if (!look_.TakesFocus) setFocusPolicy(Qt::NoFocus);
    // The header's minimum is lowered to 1 first, so a small scaled height below the style's
    // minimum still takes effect.
    if (look_.RowHeight > 0) {
        verticalHeader()->setMinimumSectionSize(1);
        verticalHeader()->setDefaultSectionSize(Scaled(look_.RowHeight));
    }
    if (look_.FixedColumns) setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (look_.Flat) {
        setShowGrid(false);
        setFrameShape(QFrame::NoFrame);
    }
    if (look_.Base) {
        QPalette colours = palette();
        colours.setColor(QPalette::Base, *look_.Base);
        colours.setColor(QPalette::Window, *look_.Base);
        setPalette(colours);
    }
    int column = 0;
    for (const int width : designWidths)
        setColumnWidth(column++, Scaled(width));
    // The delegate keeps a pointer to this grid and reads look_ on every call, so it always draws
    // by the look stored above.
    setItemDelegate(new GridCells(this));
}

// Returns the item at the given row and column, first creating an empty one and handing it to the
// table when the cell has none. It does no bounds check; its callers check first or size the table
// before calling.
QTableWidgetItem* Grid::Cell(int row, int column) {
    QTableWidgetItem* cell = item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem;
        setItem(row, column, cell);
    }
    return cell;
}

QString Grid::Text(int row, int column) const {
    return CellText(this, row, column);
}

// In a WidenFirst grid, a first-column text wider than its column moves exactly the shortfall from
// column 1 to column 0. For example, a need of 130 against a width of 100 grows column 0 to 130
// and shrinks column 1 by 30, never below 0. A narrower text never shrinks column 0.
void Grid::SetText(int row, int column, const QString& text) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return;
    Cell(row, column)->setText(text);
    if (!look_.WidenFirst || column != 0) return;
    const int grow = FirstColumnWidthFor(text) - columnWidth(0);
    if (grow <= 0) return;
    setColumnWidth(0, columnWidth(0) + grow);
    setColumnWidth(1, std::max(columnWidth(1) - grow, 0));
}

// Only rows grow: a row past the end extends the table to row + 1 rows. A negative row or an
// out-of-range column still makes SetText do nothing.
void Grid::SetTextGrowing(int row, int column, const QString& text) {
    if (row >= rowCount()) setRowCount(row + 1);
    SetText(row, column, text);
}

// Resets the row count to the list's length and blanks every value cell, so old values never show
// against new names.
void Grid::SetNames(const QStringList& names) {
    setRowCount(static_cast<int>(names.size()));
    for (int row = 0; row < names.size(); ++row) {
        Cell(row, 0)->setText(names[row]);
        Cell(row, 1)->setText(QString());
    }
}

void Grid::SetValue(int row, const QString& text) {
    if (row < 0 || row >= rowCount()) return;
    QTableWidgetItem* cell = Cell(row, 1);
    if (cell->text() != text) cell->setText(text);
}

// Measured in column 0's font. With the default Inset of 2 on each side, a text 100 pixels wide
// needs 105; with SilverLook's inset of 1 and 0 it needs 102.
int Grid::FirstColumnWidthFor(const QString& text) const {
    // The text's inset on each side, and one spare.
    const QFont font = FontOf(look_, 0, this->font());
    return QFontMetrics(font).horizontalAdvance(text) + look_.Inset.left() + look_.Inset.right() + 1;
}

// An item that was never set, or a row or column outside the table, has no item and reads as an
// empty string.
QString CellText(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* cell = grid->item(row, column);
    return cell ? cell->text() : QString();
}

} // namespace velmotra
