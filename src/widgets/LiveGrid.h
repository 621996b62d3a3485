#pragma once

#include <QFont>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace velmotra {

// A two-column grid of names and live values as the diagnostic windows draw them: names black on grey,
// values lime on black in the digit font. Once the grid has drawn its focused cell it is "armed", and from
// then on the selected row stands out: its name bold on yellow, its value yellow.
class LiveGrid : public QTableWidget {
public:
    LiveGrid(const QFont& nameFont, const QFont& valueFont, QWidget* parent);

    // Rows of `names` with empty values; the row count follows.
    void SetNames(const QStringList& names);
    void SetValue(int row, const QString& text);
    QString Value(int row) const;
    QString Name(int row) const;

    bool HighlightArmed() const { return armed_; }
    void SetHighlightArmed(bool armed) { armed_ = armed; }

private:
    class Painter;
    bool armed_ = false;
};

// The static grids (fault list, passport): black text on the window's grey, each column its own font. A text
// too wide for the first column widens it at the second's expense, so a code or a name is never cut.
class StaticGrid : public QTableWidget {
public:
    StaticGrid(const QFont& first, const QFont& second, QWidget* parent);
    void SetText(int row, int column, const QString& text);
    QString Text(int row, int column) const;
    // The width a cell of the first column needs to show text whole.
    int FirstColumnWidthFor(const QString& text) const;

private:
    QFont first_;
};

} // namespace velmotra
