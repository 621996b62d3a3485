/*
 * Stands in for the research pane and keeps what it is told. Every call takes the one mutex, so
 * the link thread can write while the test reads copies through Lines, Progress and StepValues.
 */
#pragma once

#include "tools/ResearchView.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace velmotra::test {

class RecordingResearchView : public ResearchView {
public:
    void AddLine(const std::string& text) override {
        std::lock_guard lock(mutex_);
        lines_.push_back(text);
    }
    void SetLine(int index, const std::string& text) override {
        std::lock_guard lock(mutex_);
        // An index outside the recorded lines is ignored and does not grow the list.
        if (index >= 0 && static_cast<std::size_t>(index) < lines_.size())
            lines_[static_cast<std::size_t>(index)] = text;
    }
    void ClearLines() override {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }
    void ScanProgress(int done, int total) override {
        std::lock_guard lock(mutex_);
        // Only the latest progress report is kept.
        progress_ = {done, total};
    }
    void StepValue(std::uint8_t value) override {
        std::lock_guard lock(mutex_);
        // Every value is kept, in the order the tool announced them.
        stepValues_.push_back(value);
    }
    std::vector<std::string> Lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    std::pair<int, int> Progress() const {
        std::lock_guard lock(mutex_);
        return progress_;
    }
    std::vector<std::uint8_t> StepValues() const {
        std::lock_guard lock(mutex_);
        return stepValues_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::pair<int, int> progress_{};
    std::vector<std::uint8_t> stepValues_;
};

} // namespace velmotra::test
