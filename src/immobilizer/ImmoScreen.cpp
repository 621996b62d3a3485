/*
 * Keeps in memory what an immobilizer window would show, so a console or a test can read it back
 * from any thread. Every write and read takes the one mutex, and readers return copies. Rows or
 * lists that were never written read as "---", an empty list or a count of 0. The start step and
 * each list rebuild are counted. The optional hooks run after the lock is released, so a hook may
 * call the readers.
 */
#include "ImmoScreen.h"

#include "core/CopyUnder.h"

namespace velmotra {

void ImmoScreen::Started(const std::string& portStatus) {
    // The base's start step runs first; panel 1 then gets the connecting text that the window's
    // start step shows.
    RunScreen::Started(portStatus);
    {
        std::lock_guard lock(mutex_);
        Set(1, "Соединение с блоком ...");
        ++starts_;
    }
    if (OnStarted) OnStarted();
}

void ImmoScreen::SetParam(int row, const std::string& text) {
    std::lock_guard lock(mutex_);
    params_[row] = text;
}

void ImmoScreen::ShowList(ImmoList list, std::span<const ListRow> rows) {
    {
        std::lock_guard lock(mutex_);
        lists_[list].assign(rows.begin(), rows.end());
        // Counts each rebuild, including rebuilds with the same rows, so a caller can wait for a
        // fresh list.
        ++shows_[list];
    }
    if (OnList) OnList(list);
}

void ImmoScreen::SetInputState(const std::string& text) {
    std::lock_guard lock(mutex_);
    input_ = text;
}

std::string ImmoScreen::Param(int row) const {
    std::lock_guard lock(mutex_);
    const auto found = params_.find(row);
    return found == params_.end() ? "---" : found->second;
}

std::map<int, std::string> ImmoScreen::Params() const {
    return CopyUnder(mutex_, params_);
}

std::vector<ListRow> ImmoScreen::List(ImmoList list) const {
    std::lock_guard lock(mutex_);
    const auto found = lists_.find(list);
    return found == lists_.end() ? std::vector<ListRow>{} : found->second;
}

int ImmoScreen::Shows(ImmoList list) const {
    std::lock_guard lock(mutex_);
    const auto found = shows_.find(list);
    return found == shows_.end() ? 0 : found->second;
}

std::string ImmoScreen::Input() const {
    return CopyUnder(mutex_, input_);
}

int ImmoScreen::Starts() const {
    return CopyUnder(mutex_, starts_);
}

} // namespace velmotra
