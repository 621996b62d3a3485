#pragma once

#include "core/CopyUnder.h"

#include <array>
#include <cstddef>
#include <mutex>
#include <string>

namespace velmotra {

// A unit window's status panels kept in memory rather than drawn, for the unit's view View: the base of
// the unit's screen, which the console prints and the tests read. The thread's calls may come from any
// thread: the panels, and whatever the unit's screen keeps of its page, are guarded by one lock.
template <class View, std::size_t PanelCount = 4> class RunScreen : public View {
public:
    void Started(const std::string& portStatus) override {
        std::lock_guard lock(mutex_);
        started_ = true;
        Set(0, portStatus);
    }
    void Ended(const std::string& portStatus, const std::string& exchangeStatus) override {
        std::lock_guard lock(mutex_);
        ended_ = true;
        Set(0, portStatus);
        Set(1, exchangeStatus);
    }
    void SetStatus(int panel, const std::string& text) override {
        std::lock_guard lock(mutex_);
        Set(panel, text);
    }

    std::string Status(int panel) const {
        std::lock_guard lock(mutex_);
        return panel >= 0 && panel < static_cast<int>(PanelCount) ? status_[static_cast<std::size_t>(panel)]
                                                                  : std::string();
    }
    std::array<std::string, PanelCount> Panels() const { return CopyUnder(mutex_, status_); }
    bool WasStarted() const { return CopyUnder(mutex_, started_); }
    bool WasEnded() const { return CopyUnder(mutex_, ended_); }

protected:
    // Under the lock.
    void Set(int panel, const std::string& text) {
        if (panel >= 0 && panel < static_cast<int>(PanelCount))
            status_[static_cast<std::size_t>(panel)] = text;
    }

    mutable std::mutex mutex_;

private:
    std::array<std::string, PanelCount> status_{};
    bool started_ = false;
    bool ended_ = false;
};

} // namespace velmotra
