/*
 * Builds the read-only silver grids of the immobilizer windows and the framed, captioned groups
 * that hold them. The constructor scales the design column widths, hides the headers and Qt's own
 * grid, and turns off editing, focus and selection. All painting goes to a delegate that fills
 * each cell silver. SetText creates a cell's item on first use, and SetRows resizes the grid to a
 * list and fills it through SetText.
 */
#include "SilverGrid.h"

#include "widgets/Look.h"
#include "widgets/Scale.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>

namespace velmotra {

namespace {

// Design height of a group's caption bar; GroupCaptionHeight scales it before use.
constexpr int CaptionBar = 18;

// Paints every cell itself, so the style draws no hover, focus or selection look: a silver fill,
// an optional bottom line, then black text.
class SilverCells : public QStyledItemDelegate {
public:
    SilverCells(QObject* parent, bool lines) : QStyledItemDelegate(parent), lines_(lines) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->save();
        painter->fillRect(option.rect, Silver);
        if (lines_) {
            painter->setPen(CaptionGrey);
            // With Qt's grid hidden, this line along the cell's bottom edge is the only separator
            // between rows, and it is drawn only when the grid asked for horizontal lines.
            painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        }
        painter->setPen(Qt::black);
        painter->setFont(option.font);
        // Text sits one pixel in from the cell's left and top edges and is kept to a single line.
        const QRect text = option.rect.adjusted(1, 1, 0, 0);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }

private:
    bool lines_;
};

} // namespace

SilverGrid::SilverGrid(QWidget* parent, std::initializer_list<int> columnWidths, int rows,
                       bool horizontalLines, bool scrollBar)
    : QTableWidget(rows, static_cast<int>(columnWidths.size()), parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // A minimum of one pixel lets the scaled design height stand even where it is below the
    // header's usual minimum.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(Scaled(18));
    int column = 0;
    for (const int width : columnWidths)
        setColumnWidth(column++, Scaled(width));
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Only a grid built with a scroll bar gets a vertical one, always shown; no grid ever shows a
    // horizontal bar, so the columns must fit the width.
    setVerticalScrollBarPolicy(scrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Silver);
    setPalette(colours);
    setItemDelegate(new SilverCells(this, horizontalLines));
    // Shown only: the user can scroll a list but not pick a cell.
    setAttribute(Qt::WA_TransparentForMouseEvents, !scrollBar);
}

QString SilverGrid::Text(int row, int column) const {
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

void SilverGrid::SetText(int row, int column, const QString& text) {
    // A cell outside the grid is ignored rather than created, so a write past the current rows
    // does nothing.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return;
    if (QTableWidgetItem* cell = item(row, column))
        cell->setText(text);
    else
        setItem(row, column, new QTableWidgetItem(text));
}

void SilverGrid::SetRows(std::span<const ListRow> rows) {
    // An empty list still leaves one row: zero entries give one blank row, and three entries give
    // three rows.
    setRowCount(static_cast<int>(std::max<std::size_t>(rows.size(), 1)));
    for (int row = 0; row < rowCount(); ++row) {
        // Rows past the entries, which is only the single row of an empty list, get a default
        // ListRow, whose fields overwrite whatever that row showed.
        const ListRow entry =
            static_cast<std::size_t>(row) < rows.size() ? rows[static_cast<std::size_t>(row)] : ListRow{};
        // A one-column grid shows only the entry's text; a wider grid puts the code in column 0
        // and the text in column 1, and leaves any further column untouched.
        if (columnCount() == 1) {
            SetText(row, 0, QString::fromStdString(entry.Text));
        } else {
            SetText(row, 0, QString::fromStdString(entry.Code));
            SetText(row, 1, QString::fromStdString(entry.Text));
        }
    }
}

int GroupCaptionHeight() {
    return Scaled(CaptionBar);
}

QWidget* FramedGroup(QWidget* parent, const QString& caption, const QRect& bounds) {
    auto* frame = new QFrame(parent);
    frame->setGeometry(bounds);
    frame->setObjectName(QStringLiteral("group"));
    frame->setStyleSheet(QStringLiteral("QFrame#group { border: 2px solid %1; }").arg(Css(CaptionGrey)));
    auto* bar = new QLabel(caption, frame);
    // The bar is inset two pixels on every side so it sits inside the two-pixel border, which
    // makes its width the frame's less four.
    bar->setGeometry(2, 2, bounds.width() - 4, GroupCaptionHeight());
    bar->setStyleSheet(CaptionBarStyle());
    return frame;
}

} // namespace velmotra
