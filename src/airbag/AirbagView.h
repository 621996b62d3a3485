#pragma once

#include "AirbagTexts.h"

#include "core/FaultRows.h"
#include "core/RunView.h"

#include <span>

namespace velmotra {

// What the airbag threads show besides the run itself. Every call returns once the front end has carried it
// out; texts are copied, never kept by reference.
class AirbagView : public RunView {
public:
    // The refresh step after each decoded live record: the front end shows what its current page shows.
    virtual void Refresh(const AirbagTexts& texts) = 0;
    // The fault grid: its rows of code and description (one blank row once emptied for a clear command).
    virtual void ShowFaults(std::span<const FaultRow> rows) = 0;
};

} // namespace velmotra
