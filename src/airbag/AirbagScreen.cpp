/*
 * Keeps the airbag window's latest texts and fault rows under one mutex, with counts of refreshes
 * and grid clears, and hands out copies to readers on other threads.
 */
#include "AirbagScreen.h"

#include "core/CopyUnder.h"

namespace velmotra {

void AirbagScreen::Refresh(const AirbagTexts& texts) {
    {
        std::lock_guard lock(mutex_);
        texts_ = texts;
        ++refreshes_;
    }
    if (OnRefresh) OnRefresh();
}

void AirbagScreen::ShowFaults(std::span<const FaultRow> rows) {
    std::lock_guard lock(mutex_);
    faults_.assign(rows.begin(), rows.end());
    // Exactly one default-constructed row counts as a clear, whichever answer produced it.
    if (rows.size() == 1 && rows[0] == FaultRow{}) ++clears_;
}

AirbagTexts AirbagScreen::Texts() const {
    return CopyUnder(mutex_, texts_);
}

std::vector<FaultRow> AirbagScreen::Faults() const {
    return CopyUnder(mutex_, faults_);
}

int AirbagScreen::Refreshes() const {
    return CopyUnder(mutex_, refreshes_);
}

int AirbagScreen::Clears() const {
    return CopyUnder(mutex_, clears_);
}

} // namespace velmotra
