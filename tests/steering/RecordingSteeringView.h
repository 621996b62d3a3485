/*
 * Records every SteeringView call under one mutex, so steering threads can write while a test
 * reads. Most calls overwrite the latest state. The fault calls also append a snapshot of the
 * whole list, and RefreshLive counts itself, so tests can tell how many updates arrived. The
 * getters return copies taken under the lock.
 */
#pragma once

#include "steering/SteeringView.h"

#include <array>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace velmotra::test {

// Keeps what the steering threads showed, for the tests to read once the threads have ended.
class RecordingSteeringView : public SteeringView {
public:
    void Started(const std::string& portStatus) override {
        std::lock_guard lock(mutex_);
        started_ = true;
        // Started sets panel 0 only; Ended also sets panel 1.
        status_[0] = portStatus;
    }
    void Ended(const std::string& portStatus, const std::string& exchangeStatus) override {
        std::lock_guard lock(mutex_);
        ended_ = true;
        status_[0] = portStatus;
        status_[1] = exchangeStatus;
    }
    void SetStatus(int panel, const std::string& text) override {
        std::lock_guard lock(mutex_);
        // Panels outside 0 to 3 are dropped without notice; labels below work the same way.
        if (panel >= 0 && panel < 4) status_[static_cast<std::size_t>(panel)] = text;
    }
    void RefreshLive(const SteeringLive& live) override {
        std::lock_guard lock(mutex_);
        values_.assign(live.Values.begin(), live.Values.end());
        identification_.assign(live.Identification.begin(), live.Identification.end());
        modeFlags_ = live.ModeFlags;
        equipmentFlags_ = live.EquipmentFlags;
        // Counts calls, so a test can see whether a decoder pushed live data at all.
        ++refreshes_;
    }
    void ShowIdentification(int label, const std::string& text) override {
        std::lock_guard lock(mutex_);
        if (label >= 0 && label < 4) labels_[static_cast<std::size_t>(label)] = text;
    }
    void ShowFaults(std::span<const FaultRow> rows) override {
        std::lock_guard lock(mutex_);
        faults_.assign(rows.begin(), rows.end());
        faultUpdates_.push_back(faults_);
    }
    void ShowNoFaults() override {
        std::lock_guard lock(mutex_);
        // Only the first row's code changes. An earlier list's other rows and its first
        // description stay, and an empty list first gets one blank row to hold the text.
        if (faults_.empty()) faults_.emplace_back();
        faults_[0].Code = NoFaultsText;
        faultUpdates_.push_back(faults_);
    }

    std::vector<std::string> Values() const {
        std::lock_guard lock(mutex_);
        return TextsOf(values_);
    }
    std::string Value(std::size_t i) const {
        std::lock_guard lock(mutex_);
        // An index past the values gives an empty text; Number below gives no number.
        return i < values_.size() ? values_[i].Text : std::string();
    }
    std::optional<double> Number(std::size_t i) const {
        std::lock_guard lock(mutex_);
        return i < values_.size() ? values_[i].Number : std::nullopt;
    }
    std::vector<std::string> Identification() const { return Locked(identification_); }
    // Label and Status index their arrays without a check, so callers must pass 0 to 3.
    std::string Label(std::size_t i) const { return Locked(labels_)[i]; }
    std::uint8_t ModeFlags() const { return Locked(modeFlags_); }
    std::uint8_t EquipmentFlags() const { return Locked(equipmentFlags_); }
    int Refreshes() const { return Locked(refreshes_); }
    std::vector<FaultRow> Faults() const { return Locked(faults_); }
    std::vector<std::vector<FaultRow>> FaultUpdates() const { return Locked(faultUpdates_); }
    std::string Status(int panel) const { return Locked(status_)[static_cast<std::size_t>(panel)]; }
    bool WasStarted() const { return Locked(started_); }
    bool WasEnded() const { return Locked(ended_); }

private:
    // Copies under the lock so a reader never sees a half-written value.
    template <class T> T Locked(const T& value) const {
        std::lock_guard lock(mutex_);
        return value;
    }

    // mutable so the const getters can lock it.
    mutable std::mutex mutex_;
    bool started_ = false;
    bool ended_ = false;
    std::array<std::string, 4> status_{};
    std::vector<velmotra::Value> values_;
    std::vector<std::string> identification_;
    std::array<std::string, 4> labels_{};
    std::uint8_t modeFlags_ = 0;
    std::uint8_t equipmentFlags_ = 0;
    int refreshes_ = 0;
    std::vector<FaultRow> faults_;
    std::vector<std::vector<FaultRow>> faultUpdates_;
};

} // namespace velmotra::test
