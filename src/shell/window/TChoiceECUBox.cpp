/*
 * Builds the unit selection dialog from the Columns table. For each car group it makes a group box
 * holding one exclusive radio group, an engine column, an equipment column and a choose button.
 * Entries with a unit-type number become enabled radios and are recorded in choices_. Zero entries
 * become disabled radios captioned from the column's Unavailable list. Each choose button walks
 * its group's test order and accepts the dialog with the number of the first checked radio, which
 * UnitType then returns.
 */
#include "TChoiceECUBox.h"

#include "widgets/Look.h"

#include "core/UnitTypes.h"
#include "widgets/WindowFrame.h"

#include <QButtonGroup>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <initializer_list>
#include <string_view>

namespace velmotra {

namespace {

// A column of the unit selection dialog, top to bottom: the unit-type numbers, whose captions are their
// radio captions in the unit-type table, and 0 for each entry that cannot be chosen, which takes the next of
// the column's own captions.
struct ChoiceColumn {
    UnitGroup Group;
    int Column; // 0 engine, 1 equipment
    // Each zero here takes the next Unavailable caption in turn, so a column needs at least as
    // many captions as zeros. Every column below has exactly as many.
    std::initializer_list<int> UnitTypes;
    std::initializer_list<const char*> Unavailable;
};

// Rows keep table order within a column. The Column field, not the row's place in this table,
// decides which column a row lands in.
const ChoiceColumn Columns[] = {
    {UnitGroup::Vaz, 0, {1, 2, 3, 4, 5, 6, 10, 7, 8, 9, 11, 12, 13, 14}, {}},
    {UnitGroup::Vaz,
     1,
     {0, 15, 16, 0, 0, 19, 0, 0, 0, 0, 24, 25, 26},
     {"АПС 4", "Электропакет Приора", "Электропакет КАЛИНА НОРМА", "САУО 2110", "САУО/САУКУ 2170",
      "САУО/САУКУ Panasonic", "АБС Bosсh 5.3 и Bosсh 8.1"}},
    {UnitGroup::Gaz, 0, {0, 0, 0, 30, 31, 32, 33}, {"Микас 7.1", "Микас 7.6", "Микас 10.3"}},
    {UnitGroup::Gaz, 1, {0, 0}, {"АБС Bosсh 5.3", "АБС Bosсh 8.0"}},
};

// Uses the explicit length, so the view need not end in a null character.
QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

TChoiceECUBox::TChoiceECUBox(QWidget* parent) : ZoomDialog(parent) {
    FrameWindow(this, QStringLiteral(" Выбор блока для диагностики"), 532, 425);

    // Each group is its own radio group; its columns wrap after a number of rows.
    struct Group {
        UnitGroup Of;
        int Checked;
        QRect Bounds;
        int RowHeight;
        int RowsPerColumn;
        int ColumnX[2]; // where the engine and equipment columns start
        int WrapWidth;  // from one wrapped engine column to the next
        QRect ButtonBounds;
        const char* Button;
    };
    // Only the Gaz group has a wrap width: its seven engine entries fall into three-row columns,
    // while the fourteen Vaz engine entries fit in one fourteen-row column.
    const Group groups[] = {
        {UnitGroup::Vaz,
         1,
         QRect(8, 4, 516, 318),
         19,
         14,
         {14, 268},
         0,
         QRect(300, 284, 150, 28),
         "Диагностика"},
        {UnitGroup::Gaz,
         33,
         QRect(8, 326, 516, 94),
         18,
         3,
         {14, 398},
         128,
         QRect(398, 70, 110, 20),
         "Диагностика "},
    };
    const QFont bold = Bold(font());
    for (const auto& g : groups) {
        auto* box = new QGroupBox(Utf8(UnitGroupCaption(g.Of)), this);
        box->setGeometry(g.Bounds);
        auto* radios = new QButtonGroup(box);
        const char* headings[] = {"Двигатель", "Оборудование"};
        for (int column = 0; column < 2; ++column) {
            auto* heading = new QLabel(QString::fromUtf8(headings[column]), box);
            heading->setFont(bold);
            heading->setGeometry(g.ColumnX[column], 16, 200, 16);
        }
        // The row counter restarts for each column, so the engine and equipment columns of a group
        // both begin at the top line.
        for (const ChoiceColumn& column : Columns) {
            if (column.Group != g.Of) continue;
            const char* const* unavailable = column.Unavailable.begin();
            int row = 0;
            for (const int unitType : column.UnitTypes) {
                const QString caption =
                    Utf8(unitType ? FindUnitType(unitType)->RadioCaption : *unavailable++);
                auto* button = new QRadioButton(caption, box);
                const int wrap = column.Column == 0 ? row / g.RowsPerColumn : 0;
                const int line = column.Column == 0 ? row % g.RowsPerColumn : row;
                ++row;
                // With no wrap width, as for Vaz, each radio is 240 wide. With Gaz's 128 it is
                // 124, which leaves 4 pixels between wrapped columns.
                button->setGeometry(g.ColumnX[column.Column] + wrap * g.WrapWidth, 34 + line * g.RowHeight,
                                    g.WrapWidth ? g.WrapWidth - 4 : 240, g.RowHeight);
                button->setEnabled(unitType != 0);
                // One entry per group matches Checked (1 for Vaz, 33 for Gaz), so each group opens
                // with a selection.
                button->setChecked(unitType == g.Checked);
                radios->addButton(button);
                // Disabled rows are not recorded, so Button gives nullptr for 0.
                if (unitType) choices_.push_back({unitType, button});
            }
        }
        auto* choose = new QPushButton(QString::fromUtf8(g.Button), box);
        choose->setGeometry(g.ButtonBounds);
        (g.Of == UnitGroup::Vaz ? vaz_ : gaz_) = choose;
    }
    // Each button searches only its own group's test order, so a checked radio in the other group
    // is never taken.
    connect(vaz_, &QPushButton::clicked, this, [this] { Choose(UnitGroupTestOrder(UnitGroup::Vaz)); });
    connect(gaz_, &QPushButton::clicked, this, [this] { Choose(UnitGroupTestOrder(UnitGroup::Gaz)); });
}

// Linear search over choices_. Unknown numbers and unavailable rows give nullptr.
QRadioButton* TChoiceECUBox::Button(int unitType) const {
    for (const auto& choice : choices_)
        if (choice.UnitType == unitType) return choice.Button;
    return nullptr;
}

// Accepts with the first number in order whose radio is checked. If none is checked, the dialog
// stays open and unitType_ keeps its value, which Shown resets to 0.
void TChoiceECUBox::Choose(std::span<const int> order) {
    for (int unitType : order) {
        if (QRadioButton* button = Button(unitType); button && button->isChecked()) {
            unitType_ = unitType;
            accept();
            return;
        }
    }
}

} // namespace velmotra
