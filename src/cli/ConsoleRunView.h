#pragma once

#include <array>
#include <cstddef>
#include <mutex>
#include <string>

namespace velmotra::cli {

// A unit window's status panels on the console, for the unit's view View. The thread's calls may come
// from any thread: the panels, and whatever the unit's view keeps of its page, are guarded by one lock.
template <class View, std::size_t Panels = 4> class ConsoleRunView : public View {
public:
    void Started(const std::string& portStatus) override { SetStatus(0, portStatus); }
    void Ended(const std::string& portStatus, const std::string& exchangeStatus) override {
        std::lock_guard lock(mutex_);
        Set(0, portStatus);
        Set(1, exchangeStatus);
    }
    void SetStatus(int panel, const std::string& text) override {
        std::lock_guard lock(mutex_);
        Set(panel, text);
    }

protected:
    mutable std::mutex mutex_;
    std::array<std::string, Panels> status_{};

private:
    void Set(int panel, const std::string& text) {
        if (panel >= 0 && panel < static_cast<int>(Panels)) status_[static_cast<std::size_t>(panel)] = text;
    }
};

} // namespace velmotra::cli
