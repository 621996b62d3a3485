/*
 * Keeps the body windows' state as plain data behind mutex_. The polling thread writes it, and a
 * console or test reads whole copies through Snapshot. Each setter locks, checks the index where
 * one is given and writes one part of State. Started and Ended mark the limits of a run. The
 * fault-list calls replace, patch or reset the three lists.
 */
#include "BodyScreen.h"

#include "core/CopyUnder.h"

namespace velmotra {

namespace {

// Writes only to an index inside the array; out-of-range rows and panels are ignored, so a wrong
// index from a record table cannot write past the end.
template <typename Array> void Put(Array& array, int index, const std::string& text) {
    if (index >= 0 && static_cast<std::size_t>(index) < array.size())
        array[static_cast<std::size_t>(index)] = text;
}

} // namespace

std::vector<FaultRow> EmptyFaultList(BodyFaultList list, bool created) {
    // The LIN list is made with three rows; emptying leaves one row in each list.
    return std::vector<FaultRow>(created && list == BodyFaultList::Lin ? LinRowCount : 1);
}

// Every text starts as the Unknown placeholder and every fault list in its created shape;
// Indicators stay nullopt until a record shows or hides one.
BodyScreen::BodyScreen() {
    state_.Labels.fill(std::string(Unknown));
    state_.Params.fill(std::string(Unknown));
    state_.Software.fill(std::string(Unknown));
    state_.Config.fill(std::string(Unknown));
    for (int list = 0; list < BodyFaultListCount; ++list)
        state_.Faults[static_cast<std::size_t>(list)] =
            EmptyFaultList(static_cast<BodyFaultList>(list), true);
}

BodyScreen::State BodyScreen::Snapshot() const {
    return CopyUnder(mutex_, state_);
}

void BodyScreen::Started(const std::string& portStatus) {
    std::lock_guard lock(mutex_);
    state_.Started = true;
    // Only the first StateLabelsReset (7) labels go back to "---", so the door labels at the end
    // of BodyLabel keep their values. The software rows and the configuration list are not
    // touched.
    std::fill_n(state_.Labels.begin(), StateLabelsReset, std::string(Unknown));
    state_.Params.fill(std::string(Unknown));
    state_.Status[0] = portStatus;
    state_.Status[1] = "Соединение с блоком ...";
}

void BodyScreen::Ended(const std::string& portStatus, const std::string& exchangeStatus) {
    std::lock_guard lock(mutex_);
    // Status panel 2 keeps its text; only the port and exchange panels change.
    state_.Ended = true;
    state_.Status[0] = portStatus;
    state_.Status[1] = exchangeStatus;
}

void BodyScreen::SetStatus(int panel, const std::string& text) {
    std::lock_guard lock(mutex_);
    Put(state_.Status, panel, text);
}

void BodyScreen::InWindowThread(const std::function<void()>& step) {
    // This is a separate mutex from mutex_: the step can call the setters, which lock mutex_,
    // without deadlocking, while a step from another thread waits.
    std::lock_guard lock(stepMutex_);
    step();
}

void BodyScreen::ShowIndicator(BodyIndicator indicator, bool shown) {
    std::lock_guard lock(mutex_);
    // No bounds check: the index comes from the BodyIndicator enum and must stay below
    // BodyIndicatorCount.
    state_.Indicators[static_cast<std::size_t>(indicator)] = shown;
}

void BodyScreen::SetStateLabel(int row, const std::string& text) {
    std::lock_guard lock(mutex_);
    Put(state_.Labels, row, text);
}

void BodyScreen::SetParam(int row, const std::string& text) {
    std::lock_guard lock(mutex_);
    Put(state_.Params, row, text);
}

void BodyScreen::SetSoftware(int row, const std::string& text) {
    std::lock_guard lock(mutex_);
    Put(state_.Software, row, text);
}

void BodyScreen::SetConfig(int item, const std::string& text) {
    std::lock_guard lock(mutex_);
    // Item is 1-based, so item 1 lands in Config[0]; items outside 1..ConfigItemCount are dropped
    // without setting WriteEnabled.
    if (item < 1 || static_cast<std::size_t>(item) > ConfigItemCount) return;
    // Filling the list counts as a change as much as the user's choice does.
    state_.Config[static_cast<std::size_t>(item - 1)] = text;
    state_.WriteEnabled = true;
}

ConfigValues BodyScreen::Config() {
    std::lock_guard lock(mutex_);
    return state_.Config;
}

void BodyScreen::ConfigWritten() {
    std::lock_guard lock(mutex_);
    state_.WriteEnabled = false;
    ++state_.ConfigWrites;
}

void BodyScreen::ShowFaults(BodyFaultList list, std::span<const FaultRow> rows) {
    std::lock_guard lock(mutex_);
    // Replaces the whole list with a copy of rows; an empty span leaves the list empty.
    state_.Faults[static_cast<std::size_t>(list)].assign(rows.begin(), rows.end());
}

void BodyScreen::SetFaultCell(BodyFaultList list, int row, int column, const std::string& text) {
    // Negative rows, and columns other than 0 (code) and 1 (description), are ignored before the
    // lock is taken.
    if (row < 0 || column < 0 || column > 1) return;
    std::lock_guard lock(mutex_);
    auto& rows = state_.Faults[static_cast<std::size_t>(list)];
    // Writing past the end grows the list with default rows: writing row 4 of a one-row list
    // leaves rows 1 to 3 blank.
    if (static_cast<std::size_t>(row) >= rows.size()) rows.resize(static_cast<std::size_t>(row) + 1);
    (column == 0 ? rows[static_cast<std::size_t>(row)].Code
                 : rows[static_cast<std::size_t>(row)].Description) = text;
}

void BodyScreen::EmptyFaultLists() {
    std::lock_guard lock(mutex_);
    for (int list = 0; list < BodyFaultListCount; ++list)
        state_.Faults[static_cast<std::size_t>(list)] =
            EmptyFaultList(static_cast<BodyFaultList>(list), false);
    ++state_.FaultListsEmptied;
}

} // namespace velmotra
