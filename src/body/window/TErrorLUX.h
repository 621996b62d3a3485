#pragma once

#include "body/BodyRequests.h"
#include "body/BodyView.h"

#include "widgets/ZoomDialog.h"

#include <array>
#include <span>

class QPushButton;

namespace velmotra {

class Grid;

// The fault window of the body electronics: the faults of the body controller and of the door module, the
// LIN bus error, and the clearing and reset commands. While it is the active window the polling thread
// reads its lists instead of the states.
class TErrorLUX : public ZoomDialog {
public:
    TErrorLUX(BodyRequests& requests, QWidget* parent);

    void ShowFaults(BodyFaultList list, std::span<const FaultRow> rows);
    void SetFaultCell(BodyFaultList list, int row, int column, const std::string& text);
    void EmptyFaultLists();

    Grid* List(BodyFaultList list) const { return lists_[static_cast<std::size_t>(list)]; }
    // The buttons of commands 1 to 6.
    QPushButton* Button(int command) const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Fill(BodyFaultList list, std::span<const FaultRow> rows);

    BodyRequests& requests_;
    std::array<Grid*, BodyFaultListCount> lists_{};
    std::array<QPushButton*, 6> buttons_{};
};

} // namespace velmotra
