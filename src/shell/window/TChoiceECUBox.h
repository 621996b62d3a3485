#pragma once

#include "widgets/ZoomDialog.h"

#include <span>
#include <vector>

class QRadioButton;
class QPushButton;

namespace velmotra {

// The unit selection dialog: the chosen unit-type number, 0 when the dialog was closed without a choice.
class TChoiceECUBox : public ZoomDialog {
public:
    explicit TChoiceECUBox(QWidget* parent);

    int UnitType() const { return unitType_; }
    // The radio button of a unit-type number, for the keyboard-less tests and the main window.
    QRadioButton* Button(int unitType) const;
    QPushButton* VazButton() const { return vaz_; }
    QPushButton* GazButton() const { return gaz_; }

protected:
    void Shown() override { unitType_ = 0; }

private:
    struct Choice {
        int UnitType;
        QRadioButton* Button;
    };
    void Choose(std::span<const int> order);

    std::vector<Choice> choices_;
    QPushButton* vaz_;
    QPushButton* gaz_;
    int unitType_ = 0;
};

} // namespace velmotra
