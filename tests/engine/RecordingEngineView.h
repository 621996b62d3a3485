/*
 * Records the calls an EngineView gets from the engine threads so that tests on the main thread
 * can read them back. Each override stores its arguments under one mutex, and each getter takes
 * the same mutex and returns a copy, so a test never sees a half-written update. A getter asked
 * for something never shown returns an empty string, an empty vector or nullopt rather than
 * failing.
 */
#pragma once

#include "engine/EngineView.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace velmotra::test {

// Keeps what the engine threads showed, for the tests to read.
class RecordingEngineView : public EngineView {
public:
    void Started(const std::string& portStatus) override {
        std::lock_guard lock(mutex_);
        started_ = true;
        // Panel 0 gets the port status from both Started and Ended; only Ended also writes panel
        // 1.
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
        status_[panel] = text;
    }
    void RefreshLive(std::span<const Value> params) override {
        {
            std::lock_guard lock(mutex_);
            params_.assign(params.begin(), params.end());
            ++refreshes_;
        }
        // The callback runs after the lock is dropped, so it can call the getters here without
        // deadlocking on the non-recursive mutex.
        if (OnRefresh) OnRefresh();
    }
    void FillGrid(EngineGrid grid, std::span<const std::string> texts) override {
        std::lock_guard lock(mutex_);
        grids_[grid].assign(texts.begin(), texts.end());
    }
    void SetPassport(PassportGrid grid, int row, const std::string& text) override {
        std::lock_guard lock(mutex_);
        passport_[{grid, row}] = text;
    }
    void ShowFaults(std::span<const FaultRow> rows) override {
        std::lock_guard lock(mutex_);
        faults_.assign(rows.begin(), rows.end());
        // Only a list of exactly one default-made row counts as a clear; an empty list or a filled
        // one leaves the counter as it was.
        if (rows.size() == 1 && rows[0] == FaultRow{}) ++clears_;
    }
    void ShowActuator(int page, const std::string& label, int sliderValue, bool hasValue) override {
        std::lock_guard lock(mutex_);
        actuator_[page] = label;
        // Without a value, the slider position already stored for the page is kept.
        if (hasValue) slider_[page] = sliderValue;
    }

    std::string Param(int number) const {
        std::lock_guard lock(mutex_);
        // A negative number becomes a huge unsigned index here, so it falls outside params_ and
        // yields an empty string, as a number past the end does.
        return static_cast<std::size_t>(number) < params_.size()
                   ? params_[static_cast<std::size_t>(number)].Text
                   : "";
    }
    std::optional<double> ParamNumber(int number) const {
        std::lock_guard lock(mutex_);
        return static_cast<std::size_t>(number) < params_.size()
                   ? params_[static_cast<std::size_t>(number)].Number
                   : std::nullopt;
    }
    std::vector<std::string> Grid(EngineGrid grid) const {
        std::lock_guard lock(mutex_);
        const auto it = grids_.find(grid);
        return it == grids_.end() ? std::vector<std::string>{} : it->second;
    }
    std::string Passport(PassportGrid grid, int row) const {
        std::lock_guard lock(mutex_);
        const auto it = passport_.find({grid, row});
        return it == passport_.end() ? "" : it->second;
    }
    std::vector<FaultRow> Faults() const {
        std::lock_guard lock(mutex_);
        return faults_;
    }
    std::string Actuator(int page) const {
        std::lock_guard lock(mutex_);
        const auto it = actuator_.find(page);
        return it == actuator_.end() ? "" : it->second;
    }
    std::string Status(int panel) const {
        std::lock_guard lock(mutex_);
        const auto it = status_.find(panel);
        return it == status_.end() ? "" : it->second;
    }
    int Refreshes() const {
        std::lock_guard lock(mutex_);
        return refreshes_;
    }
    int Clears() const {
        std::lock_guard lock(mutex_);
        return clears_;
    }
    bool Ended() const {
        std::lock_guard lock(mutex_);
        return ended_;
    }

    // Called on the refreshing engine thread once per RefreshLive, after the new values are
    // stored.
    std::function<void()> OnRefresh;

private:
    mutable std::mutex mutex_;
    bool started_ = false;
    bool ended_ = false;
    std::map<int, std::string> status_;
    std::vector<Value> params_;
    std::map<EngineGrid, std::vector<std::string>> grids_;
    std::map<std::pair<PassportGrid, int>, std::string> passport_;
    std::vector<FaultRow> faults_;
    std::map<int, std::string> actuator_;
    std::map<int, int> slider_;
    int refreshes_ = 0;
    int clears_ = 0;
};

} // namespace velmotra::test
