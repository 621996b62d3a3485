#include "TChoiceECUBox.h"

#include "core/UnitTypes.h"
#include "widgets/WindowFrame.h"

#include <QButtonGroup>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace velmotra {

namespace {

// The entries of the unit selection dialog, column by column: the unit-type number, whose caption is its
// radio caption in the unit-type table, or 0 and the caption of an entry that cannot be chosen.
struct ChoiceEntry {
    int Column; // 0 engine, 1 equipment
    int UnitType;
    const char* Caption = nullptr;
};

constexpr ChoiceEntry VazEntries[] = {
    {0, 1},
    {0, 2},
    {0, 3},
    {0, 4},
    {0, 5},
    {0, 6},
    {0, 10},
    {0, 7},
    {0, 8},
    {0, 9},
    {0, 11},
    {0, 12},
    {0, 13},
    {0, 14},
    {1, 0, "АПС 4"},
    {1, 15},
    {1, 16},
    {1, 0, "Электропакет Приора"},
    {1, 0, "Электропакет КАЛИНА НОРМА"},
    {1, 19},
    {1, 0, "САУО 2110"},
    {1, 0, "САУО/САУКУ 2170"},
    {1, 0, "САУО/САУКУ Panasonic"},
    {1, 0, "АБС Bosсh 5.3 и Bosсh 8.1"},
    {1, 24},
    {1, 25},
    {1, 26},
};

constexpr ChoiceEntry GazEntries[] = {
    {0, 0, "Микас 7.1"},
    {0, 0, "Микас 7.6"},
    {0, 0, "Микас 10.3"},
    {0, 30},
    {0, 31},
    {0, 32},
    {0, 33},
    {1, 0, "АБС Bosсh 5.3"},
    {1, 0, "АБС Bosсh 8.0"},
};

QString CaptionOf(const ChoiceEntry& entry) {
    if (entry.Caption) return QString::fromUtf8(entry.Caption);
    const std::string_view caption = FindUnitType(entry.UnitType)->RadioCaption;
    return QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
}

} // namespace

TChoiceECUBox::TChoiceECUBox(QWidget* parent) : ZoomDialog(parent) {
    FrameWindow(this, QStringLiteral(" Выбор блока для диагностики"), 532, 425);

    // Each group is its own radio group; its columns wrap after a number of rows.
    struct Group {
        const char* Caption;
        const ChoiceEntry* Entries;
        std::size_t Count;
        int Checked;
        QRect Bounds;
        int RowHeight;
        int RowsPerColumn;
        int ColumnX[2]; // where the engine and equipment columns start
        int WrapWidth;  // from one wrapped engine column to the next
        QRect ButtonBounds;
        const char* Button;
    };
    const Group groups[] = {
        {UnitGroupCaption(UnitGroup::Vaz).data(),
         VazEntries,
         std::size(VazEntries),
         1,
         QRect(8, 4, 516, 318),
         19,
         14,
         {14, 268},
         0,
         QRect(300, 284, 150, 28),
         "Диагностика"},
        {UnitGroupCaption(UnitGroup::Gaz).data(),
         GazEntries,
         std::size(GazEntries),
         33,
         QRect(8, 326, 516, 94),
         18,
         3,
         {14, 398},
         128,
         QRect(398, 70, 110, 20),
         "Диагностика "},
    };
    QFont bold = font();
    bold.setBold(true);
    for (const auto& g : groups) {
        auto* box = new QGroupBox(QString::fromUtf8(g.Caption), this);
        box->setGeometry(g.Bounds);
        auto* radios = new QButtonGroup(box);
        const char* headings[] = {"Двигатель", "Оборудование"};
        for (int column = 0; column < 2; ++column) {
            auto* heading = new QLabel(QString::fromUtf8(headings[column]), box);
            heading->setFont(bold);
            heading->setGeometry(g.ColumnX[column], 16, 200, 16);
        }
        int rows[2] = {0, 0};
        for (std::size_t i = 0; i < g.Count; ++i) {
            const ChoiceEntry& entry = g.Entries[i];
            auto* button = new QRadioButton(CaptionOf(entry), box);
            const int row = rows[entry.Column]++;
            const int wrap = entry.Column == 0 ? row / g.RowsPerColumn : 0;
            const int line = entry.Column == 0 ? row % g.RowsPerColumn : row;
            button->setGeometry(g.ColumnX[entry.Column] + wrap * g.WrapWidth, 34 + line * g.RowHeight,
                                g.WrapWidth ? g.WrapWidth - 4 : 240, g.RowHeight);
            button->setEnabled(entry.UnitType != 0);
            button->setChecked(entry.UnitType == g.Checked);
            radios->addButton(button);
            if (entry.UnitType) choices_.push_back({entry.UnitType, button});
        }
        auto* choose = new QPushButton(QString::fromUtf8(g.Button), box);
        choose->setGeometry(g.ButtonBounds);
        (g.Entries == VazEntries ? vaz_ : gaz_) = choose;
    }
    connect(vaz_, &QPushButton::clicked, this, [this] { Choose(UnitGroupTestOrder(UnitGroup::Vaz)); });
    connect(gaz_, &QPushButton::clicked, this, [this] { Choose(UnitGroupTestOrder(UnitGroup::Gaz)); });
}

QRadioButton* TChoiceECUBox::Button(int unitType) const {
    for (const auto& choice : choices_)
        if (choice.UnitType == unitType) return choice.Button;
    return nullptr;
}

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
