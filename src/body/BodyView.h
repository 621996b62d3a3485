#pragma once

#include "core/FaultRows.h"
#include "core/RunView.h"

#include <array>
#include <span>
#include <string>

namespace velmotra {

// The indicator images over the picture of the door module and the key fob; shown means lit (the button is
// pressed). block and Image5 lie one on the other at the window-lock button: lit and unlit.
enum class BodyIndicator {
    PLup,
    PLdown,
    PPup,
    PPdown,
    ZLup,
    ZLdown,
    ZPup,
    ZPdown,
    LGlass,
    RGlass,
    up,
    down,
    left,
    right,
    key,
    Image1,
    Image2,
    Image3,
    Image4,
    block,
    Image5,
};
inline constexpr int BodyIndicatorCount = static_cast<int>(BodyIndicator::Image5) + 1;

// The fault window's lists.
enum class BodyFaultList { Controller, DoorModule, Lin };
inline constexpr int BodyFaultListCount = 3;

inline constexpr std::size_t ConfigItemCount = 8;
using ConfigValues = std::array<std::string, ConfigItemCount>;

// What the body electronics threads show. Every call returns once the front end has carried it out; texts
// are copied, never kept by reference. The answers are decoded in the windows' own thread (InWindowThread),
// where every call below that the decoder makes is carried out at once.
class BodyView : public RunView {
public:
    virtual void ShowIndicator(BodyIndicator indicator, bool shown) = 0;
    // The state labels beside the picture, top to bottom.
    virtual void SetStateLabel(int row, const std::string& text) = 0;
    virtual void SetParam(int row, const std::string& text) = 0;
    virtual void SetSoftware(int row, const std::string& text) = 0;
    // Item 1 to 8 of the configuration list; a change of a value enables the write button.
    virtual void SetConfig(int item, const std::string& text) = 0;
    // The configuration list's values as they stand, item 1 first.
    virtual ConfigValues Config() = 0;
    // The write is done: its button is disabled.
    virtual void ConfigWritten() = 0;

    // A fault list's rows as a whole.
    virtual void ShowFaults(BodyFaultList list, std::span<const FaultRow> rows) = 0;
    // One cell of a fault list (column 0 the code, 1 the text); a row past the list's end is added.
    virtual void SetFaultCell(BodyFaultList list, int row, int column, const std::string& text) = 0;
    // Every list down to one blank row, before a fault command goes out.
    virtual void EmptyFaultLists() = 0;
};

} // namespace velmotra
