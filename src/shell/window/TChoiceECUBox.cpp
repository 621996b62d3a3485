#include "TChoiceECUBox.h"

#include "widgets/WindowFrame.h"

#include <QButtonGroup>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace velmotra {

namespace {

// The entries of the unit selection dialog, column by column: the unit-type number (0 for an entry that
// cannot be chosen) and the caption.
struct ChoiceEntry {
    int Column; // 0 engine, 1 equipment
    int UnitType;
    const char* Caption;
};

constexpr ChoiceEntry VazEntries[] = {
    {0, 1, "Bosch М1.5.4 R83"},
    {0, 2, "Bosch М1.5.4 E2"},
    {0, 3, "Bosch МP 7.0 E2"},
    {0, 4, "Bosch МP 7.0 E3"},
    {0, 5, "Bosch М7.9.7 E2"},
    {0, 6, "Bosch М7.9.7 E3"},
    {0, 10, "Bosch МE17.9.7"},
    {0, 7, "Январь 5.1 R83"},
    {0, 8, "Январь 5.1 E2"},
    {0, 9, "Январь 7.2 E2"},
    {0, 11, "Ителма VS5.1 R83"},
    {0, 12, "Ителма VS5.1 E2"},
    {0, 13, "Ителма/Автел M73 E3"},
    {0, 14, "Ителма M74"},
    {1, 0, "АПС 4"},
    {1, 15, "АПС 6"},
    {1, 16, "АПС 6.1"},
    {1, 0, "Электропакет Приора"},
    {1, 0, "Электропакет КАЛИНА НОРМА"},
    {1, 19, "Электропакет КАЛИНА ЛЮКС"},
    {1, 0, "САУО 2110"},
    {1, 0, "САУО/САУКУ 2170"},
    {1, 0, "САУО/САУКУ Panasonic"},
    {1, 0, "АБС Bosсh 5.3 и Bosсh 8.1"},
    {1, 24, "ЭМУР Калуга/Махачкала"},
    {1, 25, "ЭМУР MANDO"},
    {1, 26, "СНБП (подушки безопасности)"},
};

constexpr ChoiceEntry GazEntries[] = {
    {0, 0, "Микас 7.1"},        {0, 0, "Микас 7.6"},     {0, 0, "Микас 10.3"},
    {0, 30, "Микас 11E2, VS8"}, {0, 31, "Микас 11MT"},   {0, 32, "Микас 11ET"},
    {0, 33, "ME 17.9.7"},       {1, 0, "АБС Bosсh 5.3"}, {1, 0, "АБС Bosсh 8.0"},
};

// The order in which each group's button tests its radio buttons.
const std::vector<int> VazOrder{1, 2, 3, 4, 5, 6, 10, 7, 8, 9, 11, 12, 13, 14, 15, 16, 19, 24, 25, 26};
const std::vector<int> GazOrder{33, 30, 31, 32};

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
        {" Группа ВАЗ ",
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
        {" Группа ГАЗ, УАЗ ",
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
            auto* button = new QRadioButton(QString::fromUtf8(entry.Caption), box);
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
    connect(vaz_, &QPushButton::clicked, this, [this] { Choose(VazOrder); });
    connect(gaz_, &QPushButton::clicked, this, [this] { Choose(GazOrder); });
}

QRadioButton* TChoiceECUBox::Button(int unitType) const {
    for (const auto& choice : choices_)
        if (choice.UnitType == unitType) return choice.Button;
    return nullptr;
}

void TChoiceECUBox::Choose(const std::vector<int>& order) {
    for (int unitType : order) {
        if (QRadioButton* button = Button(unitType); button && button->isChecked()) {
            unitType_ = unitType;
            accept();
            return;
        }
    }
}

} // namespace velmotra
