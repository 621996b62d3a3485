#pragma once

#include "DetectionView.h"

#include <array>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace velmotra {

// The main window's result lines, icons and panels as detection leaves them, kept in memory rather than
// drawn: the console's view of a detection, and the tests'. Calls may come from any thread.
class DetectionScreen : public DetectionView {
public:
    void BeginDetection(int progressRange) override;
    void EndDetection() override;
    void StepProgress(int steps) override;
    void SetLine(DetectionLine line, const std::string& text) override;
    void ShowFound(EquipmentRow row, bool found) override;
    void SetStatus(int panel, const std::string& text) override;

    std::string Line(DetectionLine line) const;
    // The row's icon: found, not found, or neither shown.
    std::optional<bool> Found(EquipmentRow row) const;
    std::string Status(int panel) const;
    std::array<std::string, 3> Panels() const;
    int Progress() const;
    bool Begun() const;
    bool Ended() const;

    // Called in the detection thread after each line is set, outside the lock.
    std::function<void(DetectionLine, const std::string&)> OnLine;

private:
    mutable std::mutex mutex_;
    std::array<std::string, DetectionLineCount> lines_{};
    std::array<std::optional<bool>, EquipmentRowCount> found_{};
    std::array<std::string, 3> status_{};
    int range_ = 0;
    int progress_ = 0;
    bool begun_ = false;
    bool ended_ = false;
};

} // namespace velmotra
