#pragma once

#include "ResearchView.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace velmotra {

// The research window's text pane, kept in memory rather than drawn: the console's view of a research run
// or an address scan, and the tests'. Calls may come from any thread.
class ResearchScreen : public ResearchView {
public:
    void AddLine(const std::string& text) override;
    void SetLine(int index, const std::string& text) override;
    void ClearLines() override;
    void ScanProgress(int done, int total) override;
    void StepValue(std::uint8_t value) override;

    std::vector<std::string> Lines() const;
    // The scan's progress: done and total.
    std::pair<int, int> Progress() const;
    // Every value of the stepped byte, in the order sent.
    std::vector<std::uint8_t> StepValues() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::pair<int, int> progress_{};
    std::vector<std::uint8_t> stepValues_;
};

} // namespace velmotra
