/*
 * Records what detection does to the main window so a test can read it back. The detection thread
 * calls the DetectionView overrides and the test thread calls the getters, with one mutex guarding
 * every field both sides touch. BeginDetection clears the lines and found marks but keeps the
 * status texts and the progress count, so Progress adds up across runs.
 */
#pragma once

#include "shell/DetectionView.h"

#include <array>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace velmotra::test {

// The main window as detection leaves it.
class RecordingDetectionView : public DetectionView {
public:
    void BeginDetection(int range) override {
        std::lock_guard lock(mutex_);
        lines_.fill("");
        found_.fill(std::nullopt);
        range_ = range;
        begun_ = true;
    }
    void EndDetection() override {
        std::lock_guard lock(mutex_);
        ended_ = true;
    }
    void StepProgress(int steps) override {
        std::lock_guard lock(mutex_);
        progress_ += steps;
    }
    void SetLine(DetectionLine line, const std::string& text) override {
        {
            std::lock_guard lock(mutex_);
            lines_[static_cast<std::size_t>(line)] = text;
        }
        // OnLine runs after the lock is released, so a callback may call Line or another getter
        // without locking the non-recursive mutex a second time.
        if (OnLine) OnLine(line, text);
    }
    void ShowFound(EquipmentRow row, bool found) override {
        std::lock_guard lock(mutex_);
        found_[static_cast<std::size_t>(row)] = found;
    }
    void SetStatus(int panel, const std::string& text) override {
        std::lock_guard lock(mutex_);
        // panel indexes a three-slot array through unchecked operator[], so it must be 0, 1 or 2.
        status_[static_cast<std::size_t>(panel)] = text;
    }

    std::string Line(DetectionLine line) const {
        std::lock_guard lock(mutex_);
        return lines_[static_cast<std::size_t>(line)];
    }
    std::optional<bool> Found(EquipmentRow row) const {
        std::lock_guard lock(mutex_);
        return found_[static_cast<std::size_t>(row)];
    }
    std::string Status(int panel) const {
        std::lock_guard lock(mutex_);
        return status_[static_cast<std::size_t>(panel)];
    }
    int Progress() const {
        std::lock_guard lock(mutex_);
        return progress_;
    }
    bool Begun() const {
        std::lock_guard lock(mutex_);
        return begun_;
    }
    bool Ended() const {
        std::lock_guard lock(mutex_);
        return ended_;
    }

    // Called in the detection thread after each line is set.
    std::function<void(DetectionLine, const std::string&)> OnLine;

private:
    mutable std::mutex mutex_;
    std::array<std::string, DetectionLineCount> lines_{};
    // An empty optional means ShowFound has not been called for that row since the last
    // BeginDetection.
    std::array<std::optional<bool>, EquipmentRowCount> found_{};
    std::array<std::string, 3> status_{};
    int range_ = 0;
    int progress_ = 0;
    bool begun_ = false;
    bool ended_ = false;
};

} // namespace velmotra::test
