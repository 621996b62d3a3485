#include "AirbagScreen.h"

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
    if (rows.size() == 1 && rows[0] == FaultRow{}) ++clears_;
}

AirbagTexts AirbagScreen::Texts() const {
    std::lock_guard lock(mutex_);
    return texts_;
}

std::vector<FaultRow> AirbagScreen::Faults() const {
    std::lock_guard lock(mutex_);
    return faults_;
}

int AirbagScreen::Refreshes() const {
    std::lock_guard lock(mutex_);
    return refreshes_;
}

int AirbagScreen::Clears() const {
    std::lock_guard lock(mutex_);
    return clears_;
}

} // namespace velmotra
