/*
 * Records each call the airbag threads make on an AirbagView, so tests can read it back from their
 * own thread. A single mutex guards all recorded state, since the view is called from the polling
 * thread while the test reads it, and each getter returns a copy taken under that lock. Refresh
 * also runs the optional OnRefresh hook once the lock is released.
 */
#pragma once

#include "airbag/AirbagView.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace velmotra::test {

// Keeps what the airbag threads showed, for the tests to read.
class RecordingAirbagView : public AirbagView {
public:
    void Started(const std::string& portStatus) override { SetStatus(0, portStatus); }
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
    void Refresh(const AirbagTexts& texts) override {
        {
            std::lock_guard lock(mutex_);
            texts_ = texts;
            ++refreshes_;
        }
        // The lock is released before the hook because the hook may call the getters below, and
        // std::mutex is not recursive.
        if (OnRefresh) OnRefresh();
    }
    void ShowFaults(std::span<const FaultRow> rows) override {
        std::lock_guard lock(mutex_);
        faults_.assign(rows.begin(), rows.end());
        // A single default FaultRow counts as the grid being cleared.
        if (rows.size() == 1 && rows[0] == FaultRow{}) ++clears_;
    }

    AirbagTexts Texts() const {
        std::lock_guard lock(mutex_);
        return texts_;
    }
    std::vector<FaultRow> Faults() const {
        std::lock_guard lock(mutex_);
        return faults_;
    }
    std::string Status(int panel) const {
        std::lock_guard lock(mutex_);
        const auto it = status_.find(panel);
        // An unset panel reads as an empty string.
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

    std::function<void()> OnRefresh;

private:
    mutable std::mutex mutex_;
    bool ended_ = false;
    std::map<int, std::string> status_;
    AirbagTexts texts_;
    std::vector<FaultRow> faults_;
    int refreshes_ = 0;
    int clears_ = 0;
};

} // namespace velmotra::test
