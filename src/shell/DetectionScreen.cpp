/*
 * Keeps detection's results in memory behind one mutex: the DetectionView calls from the detection
 * thread write lines, icons, status panels and the progress count, and the getters hand copies out
 * to any other thread. BeginDetection resets lines, icons and panels 0 and 2 and sets the begun
 * flag, while EndDetection only sets the ended flag. SetLine is the one writer that also calls
 * back, and it does so after the lock is released.
 */
#include "DetectionScreen.h"

#include "core/CopyUnder.h"

namespace velmotra {

void DetectionScreen::BeginDetection(int progressRange) {
    std::lock_guard lock(mutex_);
    // Every line goes back to empty and every icon to neither shown, as the view's start step
    // asks; panel 1 is left as it was.
    lines_.fill("");
    found_.fill(std::nullopt);
    status_[0].clear();
    status_[2].clear();
    range_ = progressRange;
    begun_ = true;
}

void DetectionScreen::EndDetection() {
    std::lock_guard lock(mutex_);
    ended_ = true;
}

void DetectionScreen::StepProgress(int steps) {
    std::lock_guard lock(mutex_);
    progress_ += steps;
}

void DetectionScreen::SetLine(DetectionLine line, const std::string& text) {
    {
        std::lock_guard lock(mutex_);
        lines_[static_cast<std::size_t>(line)] = text;
    }
    // The callback runs after the lock is released, so a handler may call Line or another getter
    // without blocking on the non-recursive mutex.
    if (OnLine) OnLine(line, text);
}

void DetectionScreen::ShowFound(EquipmentRow row, bool found) {
    std::lock_guard lock(mutex_);
    found_[static_cast<std::size_t>(row)] = found;
}

void DetectionScreen::SetStatus(int panel, const std::string& text) {
    std::lock_guard lock(mutex_);
    // A panel number outside the three-entry array, such as -1 or 3, changes nothing and raises no
    // error.
    if (panel >= 0 && panel < static_cast<int>(status_.size()))
        status_[static_cast<std::size_t>(panel)] = text;
}

std::string DetectionScreen::Line(DetectionLine line) const {
    std::lock_guard lock(mutex_);
    return lines_[static_cast<std::size_t>(line)];
}

std::optional<bool> DetectionScreen::Found(EquipmentRow row) const {
    std::lock_guard lock(mutex_);
    return found_[static_cast<std::size_t>(row)];
}

std::string DetectionScreen::Status(int panel) const {
    std::lock_guard lock(mutex_);
    // Reading an out-of-range panel gives an empty string, matching what SetStatus ignores.
    return panel >= 0 && panel < static_cast<int>(status_.size()) ? status_[static_cast<std::size_t>(panel)]
                                                                  : std::string();
}

std::array<std::string, 3> DetectionScreen::Panels() const {
    return CopyUnder(mutex_, status_);
}

int DetectionScreen::Progress() const {
    return CopyUnder(mutex_, progress_);
}

bool DetectionScreen::Begun() const {
    return CopyUnder(mutex_, begun_);
}

bool DetectionScreen::Ended() const {
    return CopyUnder(mutex_, ended_);
}

} // namespace velmotra
