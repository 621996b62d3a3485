/*
 * Records every call the immobilizer threads make on the view, under one mutex, so a test thread
 * can read what was last shown. Each writer updates maps keyed by panel, row or list. Each reader
 * returns a copy under the lock, with a default when nothing was written: "---" for a parameter
 * row, an empty list or status, or zero shows. Started and ShowList call their hooks only after
 * the lock is released. A hook may therefore call the readers without deadlocking on the
 * non-recursive mutex.
 */
#pragma once

#include "immobilizer/ImmoView.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace velmotra::test {

// Keeps what the immobilizer threads showed, for the tests to read.
class RecordingImmoView : public ImmoView {
public:
    // Counts the start and presets both status panels. The hook is called after the inner scope
    // has released the lock, because OnStarted may read back through the getters.
    void Started(const std::string& portStatus) override {
        {
            std::lock_guard lock(mutex_);
            ++starts_;
            status_[0] = portStatus;
            status_[1] = "Соединение с блоком ...";
        }
        if (OnStarted) OnStarted();
    }
    // Sets ended_ for good; nothing here clears it, so Ended() stays true after a later Started.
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
    void SetParam(int row, const std::string& text) override {
        std::lock_guard lock(mutex_);
        params_[row] = text;
    }
    // Replaces, rather than appends to, the rows kept for that list. The separate count lets a
    // test tell a repeated show with identical rows from a single one.
    void ShowList(ImmoList list, std::span<const ListRow> rows) override {
        {
            std::lock_guard lock(mutex_);
            lists_[list].assign(rows.begin(), rows.end());
            ++shows_[list];
        }
        if (OnList) OnList(list);
    }
    void SetInputState(const std::string& text) override {
        std::lock_guard lock(mutex_);
        input_ = text;
    }

    // An unset row reads "---", the same text the input state starts with.
    std::string Param(int row) const {
        std::lock_guard lock(mutex_);
        const auto found = params_.find(row);
        return found == params_.end() ? "---" : found->second;
    }
    // Returns a copy, so the caller can keep reading after the lock is released while the thread
    // writes on.
    std::map<int, std::string> Params() const {
        std::lock_guard lock(mutex_);
        return params_;
    }
    // A list never shown comes back empty, not as a missing entry.
    std::vector<ListRow> List(ImmoList list) const {
        std::lock_guard lock(mutex_);
        const auto found = lists_.find(list);
        return found == lists_.end() ? std::vector<ListRow>{} : found->second;
    }
    int Shows(ImmoList list) const {
        std::lock_guard lock(mutex_);
        const auto found = shows_.find(list);
        return found == shows_.end() ? 0 : found->second;
    }
    std::string Status(int panel) const {
        std::lock_guard lock(mutex_);
        const auto found = status_.find(panel);
        return found == status_.end() ? "" : found->second;
    }
    std::string Input() const {
        std::lock_guard lock(mutex_);
        return input_;
    }
    int Starts() const {
        std::lock_guard lock(mutex_);
        return starts_;
    }
    bool Ended() const {
        std::lock_guard lock(mutex_);
        return ended_;
    }

    // Called from the thread, outside the lock, after the start view and after each list.
    std::function<void()> OnStarted;
    std::function<void(ImmoList)> OnList;

private:
    // Mutable so the const readers can lock it.
    mutable std::mutex mutex_;
    std::map<int, std::string> params_;
    std::map<ImmoList, std::vector<ListRow>> lists_;
    std::map<ImmoList, int> shows_;
    std::map<int, std::string> status_;
    // Stays "---" until the thread first calls SetInputState.
    std::string input_ = "---";
    int starts_ = 0;
    bool ended_ = false;
};

} // namespace velmotra::test
