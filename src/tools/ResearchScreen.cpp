/*
 * Each setter locks mutex_ and changes one member. Each getter returns a copy made under the same
 * mutex through CopyUnder. A reader on another thread therefore gets a consistent snapshot while
 * the thread keeps adding lines.
 */
#include "ResearchScreen.h"

#include "core/CopyUnder.h"

namespace velmotra {

void ResearchScreen::AddLine(const std::string& text) {
    std::lock_guard lock(mutex_);
    lines_.push_back(text);
}

void ResearchScreen::SetLine(int index, const std::string& text) {
    std::lock_guard lock(mutex_);
    // An index outside the current lines is ignored rather than added, so lines must exist through
    // AddLine first.
    if (index >= 0 && static_cast<std::size_t>(index) < lines_.size())
        lines_[static_cast<std::size_t>(index)] = text;
}

void ResearchScreen::ClearLines() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

void ResearchScreen::ScanProgress(int done, int total) {
    std::lock_guard lock(mutex_);
    progress_ = {done, total};
}

void ResearchScreen::StepValue(std::uint8_t value) {
    std::lock_guard lock(mutex_);
    stepValues_.push_back(value);
}

std::vector<std::string> ResearchScreen::Lines() const {
    return CopyUnder(mutex_, lines_);
}

std::pair<int, int> ResearchScreen::Progress() const {
    return CopyUnder(mutex_, progress_);
}

std::vector<std::uint8_t> ResearchScreen::StepValues() const {
    return CopyUnder(mutex_, stepValues_);
}

} // namespace velmotra
