/*
 * Keeps in memory what the engine threads last sent to the view and hands copies back through
 * getters. Each setter overwrites the field for the key it is given under a lock_guard on mutex_;
 * the getters either lock the same mutex or pass it to CopyUnder. A getter returns an empty
 * string, empty vector or empty optional for anything never set. RefreshLive also counts records
 * and then runs OnRefresh, and ShowFaults counts clears.
 */
#include "EngineScreen.h"

#include "core/CopyUnder.h"

namespace velmotra {

void EngineScreen::RefreshLive(std::span<const Value> params) {
    {
        std::lock_guard lock(mutex_);
        params_.assign(params.begin(), params.end());
        ++refreshes_;
    }
    // The callback runs after the lock's scope has closed, so a callback that calls the getters,
    // which take the same mutex, never waits on a lock its own thread holds.
    if (OnRefresh) OnRefresh();
}

void EngineScreen::FillGrid(EngineGrid grid, std::span<const std::string> texts) {
    std::lock_guard lock(mutex_);
    grids_[grid].assign(texts.begin(), texts.end());
}

void EngineScreen::SetPassport(PassportGrid grid, int row, const std::string& text) {
    std::lock_guard lock(mutex_);
    passport_[{grid, row}] = text;
}

void EngineScreen::ShowFaults(std::span<const FaultRow> rows) {
    std::lock_guard lock(mutex_);
    faults_.assign(rows.begin(), rows.end());
    // Only the single blank row a clear command leaves is counted; an empty list, two rows, or one
    // row with a code do not raise the count.
    if (rows.size() == 1 && rows[0] == FaultRow{}) ++clears_;
}

void EngineScreen::ShowActuator(int page, const std::string& label, int sliderValue, bool hasValue) {
    std::lock_guard lock(mutex_);
    actuator_[page] = label;
    lastActuator_ = label;
    // An answer without a value changes only the label, so the page keeps the slider of its last
    // answer that carried one.
    if (hasValue) slider_[page] = sliderValue;
}

std::vector<Value> EngineScreen::Params() const {
    return CopyUnder(mutex_, params_);
}

std::string EngineScreen::Param(int number) const {
    std::lock_guard lock(mutex_);
    // A negative number, or one at or past the size of the last record, gives an empty text, the
    // same as before the first record.
    return number >= 0 && static_cast<std::size_t>(number) < params_.size()
               ? params_[static_cast<std::size_t>(number)].Text
               : "";
}

std::optional<double> EngineScreen::ParamNumber(int number) const {
    std::lock_guard lock(mutex_);
    return number >= 0 && static_cast<std::size_t>(number) < params_.size()
               ? params_[static_cast<std::size_t>(number)].Number
               : std::nullopt;
}

std::vector<std::string> EngineScreen::Grid(EngineGrid grid) const {
    std::lock_guard lock(mutex_);
    const auto it = grids_.find(grid);
    return it == grids_.end() ? std::vector<std::string>{} : it->second;
}

std::optional<std::string> EngineScreen::PassportRow(PassportGrid grid, int row) const {
    std::lock_guard lock(mutex_);
    const auto it = passport_.find({grid, row});
    // nullopt tells a row never filled apart from one filled with an empty text, which Passport
    // cannot do.
    return it == passport_.end() ? std::nullopt : std::optional(it->second);
}

std::vector<FaultRow> EngineScreen::Faults() const {
    return CopyUnder(mutex_, faults_);
}

std::string EngineScreen::Actuator(int page) const {
    std::lock_guard lock(mutex_);
    const auto it = actuator_.find(page);
    return it == actuator_.end() ? "" : it->second;
}

std::optional<std::string> EngineScreen::LastActuator() const {
    return CopyUnder(mutex_, lastActuator_);
}

std::optional<int> EngineScreen::Slider(int page) const {
    std::lock_guard lock(mutex_);
    const auto it = slider_.find(page);
    return it == slider_.end() ? std::nullopt : std::optional(it->second);
}

int EngineScreen::Refreshes() const {
    return CopyUnder(mutex_, refreshes_);
}

int EngineScreen::Clears() const {
    return CopyUnder(mutex_, clears_);
}

} // namespace velmotra
