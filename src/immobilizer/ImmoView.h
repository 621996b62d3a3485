#pragma once

#include "core/RunView.h"
#include <span>
#include <string>

namespace velmotra {

// The lists an immobilizer window shows besides its parameter grid.
enum class ImmoList { Stored, Current, State, Faults };

// One row of a list: the code column and the text column (a one-column list uses Text only).
struct ListRow {
    std::string Code;
    std::string Text;

    bool operator==(const ListRow&) const = default;
};

// What the immobilizer threads show. Every call returns once the front end has carried it out; texts are
// copied, never kept by reference.
class ImmoView : public RunView {
public:
    // Column 1 of a row of the parameter grid.
    virtual void SetParam(int row, const std::string& text) = 0;
    // A list rebuilt whole: its rows from row 0.
    virtual void ShowList(ImmoList list, std::span<const ListRow> rows) = 0;
    // The label beside the input list.
    virtual void SetInputState(const std::string& text) = 0;
};

} // namespace velmotra
