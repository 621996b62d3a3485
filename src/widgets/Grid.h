#pragma once

#include "Look.h"

#include <QMargins>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <initializer_list>
#include <optional>
#include <vector>

namespace velmotra {

// How a grid draws its cells and takes input. The windows' looks are the makers below; a window never
// paints cells itself.
struct GridLook {
    // What stands a row out: nothing, the selection (a darker fill), or, once the grid has drawn its
    // focused cell ("armed"), the selected row in yellow, its name bold.
    enum class Mark { None, Selection, Armed };

    QColor Fill = WindowGrey;
    QColor Ink = Qt::black;
    QMargins Inset{2, 0, 2, 0};
    int TextFlags = Qt::AlignLeft | Qt::AlignVCenter;
    // Fonts by column, the last for the columns after it; none: the cell's own font.
    std::vector<QFont> Fonts;
    // The second column as live readouts: lime on black, centred.
    bool Readouts = false;
    std::optional<QColor> RowLine;
    Mark Marking = Mark::None;
    // The focused cell of a grid that takes input, in the button colour.
    bool EditFill = false;
    // A text too wide for the first column widens it at the second's expense.
    bool WidenFirst = false;

    // How the grid is set up.
    int RowHeight = 18; // design units; 0 leaves the style's
    bool Flat = false;  // no frame, no grid lines
    // The columns are sized to the grid: no sideways scrolling.
    bool FixedColumns = false;
    bool SelectRows = false;
    bool TakesFocus = false;
    std::optional<QColor> Base;
};

// The silver grids of the immobilizer (flat, a line under each row where asked) and body windows (framed):
// text one pixel in from the cell's corner, shown only.
GridLook SilverLook(bool flat, bool rowLines);
// The engine window's live grids: names black on grey, values lime on black (in the digit font it is given).
GridLook LiveLook(const QFont& names, const QFont& values);
// The engine window's static grids (faults, passport): black on grey, each column its font.
GridLook StaticLook(const QFont& first, const QFont& second);
// The airbag window's grids: Arial of the design size, a bold first column of its own size where asked.
GridLook AirbagLook(int designPoints, std::optional<int> boldFirstPoints = std::nullopt);
// The steering window's grids: each column its font, wrapped.
GridLook SteeringLook(const QFont& first, const QFont& second);

// One grid of the unit windows: no headers, never edited unless the window says so, its cells painted by
// its look. One column per design width (two when none is given), rows of the look's height.
class Grid : public QTableWidget {
public:
    Grid(QWidget* parent, GridLook look, std::initializer_list<int> designWidths = {}, int rows = 0);

    const GridLook& Look() const { return look_; }
    QString Text(int row, int column) const;
    // Out of the grid's rows or columns: nothing happens.
    void SetText(int row, int column, const QString& text);
    // The rows down to row are made when they are not there yet.
    void SetTextGrowing(int row, int column, const QString& text);

    // Live grids: rows of names with empty values; a value's unchanged text repaints nothing.
    void SetNames(const QStringList& names);
    void SetValue(int row, const QString& text);
    QString Name(int row) const { return Text(row, 0); }
    QString Value(int row) const { return Text(row, 1); }
    bool HighlightArmed() const { return armed_; }
    void SetHighlightArmed(bool armed) { armed_ = armed; }

    // The width a cell of the first column needs to show text whole.
    int FirstColumnWidthFor(const QString& text) const;

private:
    friend class GridCells;
    QTableWidgetItem* Cell(int row, int column);

    GridLook look_;
    bool armed_ = false;
};

// Every cell of a grid is drawn here, by the grid's look: the style's own drawing would show the selection
// in its colours. A grid whose cells are edited derives its editors from it.
class GridCells : public QStyledItemDelegate {
public:
    explicit GridCells(Grid* grid) : QStyledItemDelegate(grid), grid_(grid) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& given, const QModelIndex& index) const override;
    // Measured in the font the cell is drawn in.
    QSize sizeHint(const QStyleOptionViewItem& given, const QModelIndex& index) const override;

private:
    Grid* grid_;
};

// A cell's text, empty where there is none.
QString CellText(const QTableWidget* grid, int row, int column);

} // namespace velmotra
