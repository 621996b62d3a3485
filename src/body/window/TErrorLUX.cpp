/*
 * Builds the body fault dialog: three captioned grids, one per fault list, placed from a table of
 * design sizes and scaled, with a column of command buttons on the right. A button press only
 * stores its command code in the shared BodyRequests and performs nothing itself. The show and
 * hide handlers set and clear FaultWindowActive in the same requests. ShowFaults, SetFaultCell and
 * EmptyFaultLists write rows into the grids.
 */
#include "TErrorLUX.h"

#include "body/BodyScreen.h"
#include "body/BodyTables.h"
#include "widgets/Grid.h"
#include "widgets/Scale.h"
#include "widgets/WindowFrame.h"

#include <QLabel>
#include <QPushButton>

namespace velmotra {

namespace {

// Each list: its caption bar's top and the list's height, design sizes. The LIN list's three rows and its
// frame end inside the window's height, with the same margin as at the left.
struct ListPlace {
    int Top;
    int Height;
};
constexpr int DesignWidth = 700;
constexpr int DesignHeight = 389;
// Indexed by BodyFaultList value. Each grid starts right under its caption, so the last list's
// frame runs from 280 + 18 = 298 down to 376.
constexpr ListPlace ListPlaces[BodyFaultListCount] = {{8, 110}, {144, 110}, {280, 78}};
constexpr int ListLeft = 8;
constexpr int ListWidth = 500;
constexpr int CaptionHeight = 18;
// With the numbers above: 280 + 18 + 78 + 8 = 384 ≤ 389. Any last-list height up to 83 still
// compiles, and 84 fails.
static_assert(ListPlaces[BodyFaultListCount - 1].Top + CaptionHeight +
                  ListPlaces[BodyFaultListCount - 1].Height + ListLeft <=
              DesignHeight);

} // namespace

// requests_ is a reference, so the BodyRequests passed in must outlive this dialog.
TErrorLUX::TErrorLUX(BodyRequests& requests, QWidget* parent) : ZoomDialog(parent), requests_(requests) {
    FrameWindow(this, QStringLiteral(" Ошибки электропакета Калина ЛЮКС"), Scaled(DesignWidth),
                Scaled(DesignHeight), Backdrop::None);
    setStyleSheet(GreyBackgroundStyle(QStringLiteral("TErrorLUX")));
    PaintGrey(this);

    for (int i = 0; i < BodyFaultListCount; ++i) {
        const auto list = static_cast<BodyFaultList>(i);
        const ListPlace& place = ListPlaces[i];
        // The caption is a string_view, so its size is passed explicitly rather than relying on a
        // terminating null.
        auto* caption = new QLabel(
            QString::fromUtf8(FaultListCaption(list).data(), static_cast<int>(FaultListCaption(list).size())),
            this);
        caption->setGeometry(ScaledRect(ListLeft, place.Top, ListWidth, CaptionHeight));
        caption->setAutoFillBackground(true);
        caption->setStyleSheet(CaptionBarStyle());
        auto* grid = new Grid(this, SilverLook(false, false), {70, 410}, 0);
        grid->setGeometry(ScaledRect(ListLeft, place.Top + CaptionHeight, ListWidth, place.Height));
        grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        lists_[static_cast<std::size_t>(i)] = grid;
        // Each list starts with EmptyFaultList(list, true), while EmptyFaultLists refills them
        // with the false variant.
        Fill(list, EmptyFaultList(list, true));
    }

    // Buttons go down the right side 44 design units apart: 26, 70, 114 and so on, each 30 high. A
    // hidden command still takes its slot.
    int top = 26;
    for (const auto& command : BodyFaultCommands()) {
        auto* button = new QPushButton(
            QString::fromUtf8(command.Caption.data(), static_cast<int>(command.Caption.size())), this);
        button->setGeometry(ScaledRect(522, top, 170, 30));
        top += 44;
        // A command that is not visible is also disabled, so it cannot be triggered through the
        // widget either.
        button->setVisible(command.Visible);
        button->setEnabled(command.Visible);
        const int code = command.Command;
        // The click only records the code. A second click before the code is taken overwrites the
        // first.
        connect(button, &QPushButton::clicked, this, [this, code] { requests_.BodyFaultCommand = code; });
        // Buttons are stored by command code, so command 1 sits at index 0. Button() reads back
        // through the same mapping.
        buttons_[static_cast<std::size_t>(code - 1)] = button;
    }
}

// Returns null for codes outside 1 to 6, and also for any slot that no entry of BodyFaultCommands
// filled.
QPushButton* TErrorLUX::Button(int command) const {
    return command >= 1 && command <= static_cast<int>(buttons_.size())
               ? buttons_[static_cast<std::size_t>(command - 1)]
               : nullptr;
}

void TErrorLUX::showEvent(QShowEvent* event) {
    ZoomDialog::showEvent(event);
    // Shown modally, it is the active window as long as it is open.
    requests_.FaultWindowActive = true;
}

void TErrorLUX::hideEvent(QHideEvent* event) {
    // Cleared before the base hide handling runs.
    requests_.FaultWindowActive = false;
    ZoomDialog::hideEvent(event);
}

// The grid is first resized to exactly rows.size(), so any rows from an earlier, longer fill are
// dropped. Column 0 takes the code and column 1 the description.
void TErrorLUX::Fill(BodyFaultList list, std::span<const FaultRow> rows) {
    Grid* grid = List(list);
    grid->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t row = 0; row < rows.size(); ++row) {
        grid->SetTextGrowing(static_cast<int>(row), 0, QString::fromStdString(rows[row].Code));
        grid->SetTextGrowing(static_cast<int>(row), 1, QString::fromStdString(rows[row].Description));
    }
}

void TErrorLUX::ShowFaults(BodyFaultList list, std::span<const FaultRow> rows) {
    Fill(list, rows);
}

void TErrorLUX::SetFaultCell(BodyFaultList list, int row, int column, const std::string& text) {
    // A negative row, or any column other than 0 or 1, is ignored without effect.
    if (row < 0 || column < 0 || column > 1) return;
    List(list)->SetTextGrowing(row, column, QString::fromStdString(text));
}

void TErrorLUX::EmptyFaultLists() {
    for (int i = 0; i < BodyFaultListCount; ++i)
        Fill(static_cast<BodyFaultList>(i), EmptyFaultList(static_cast<BodyFaultList>(i), false));
}

} // namespace velmotra
