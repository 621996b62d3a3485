#pragma once

#include "AirbagView.h"
#include "core/RunScreen.h"

#include <functional>
#include <vector>

namespace velmotra {

// Everything the airbag window shows, kept in memory rather than drawn: the console's view of a run, and the
// tests'. Calls may come from any thread.
class AirbagScreen : public RunScreen<AirbagView> {
public:
    void Refresh(const AirbagTexts& texts) override;
    void ShowFaults(std::span<const FaultRow> rows) override;

    AirbagTexts Texts() const;
    std::vector<FaultRow> Faults() const;
    int Refreshes() const;
    // How often the fault grid was emptied for a clear command.
    int Clears() const;

    // Called in the caller's thread after each refresh, outside the lock.
    std::function<void()> OnRefresh;

private:
    AirbagTexts texts_;
    std::vector<FaultRow> faults_;
    int refreshes_ = 0;
    int clears_ = 0;
};

} // namespace velmotra
