/*
 * Records what a steering window would show, under one mutex, so that a console run or a test can
 * read it back from any thread. Each Show call stores its data, and each getter returns a copy.
 */
#include "SteeringScreen.h"

#include "core/CopyUnder.h"

#include "SteeringLayouts.h"

namespace velmotra {

void SteeringScreen::RefreshLive(const SteeringLive& live) {
    std::lock_guard lock(mutex_);
    // SteeringLive only holds spans, so the values and texts are copied rather than kept.
    values_.assign(live.Values.begin(), live.Values.end());
    identification_.assign(live.Identification.begin(), live.Identification.end());
    modeFlags_ = live.ModeFlags;
    equipmentFlags_ = live.EquipmentFlags;
    // A row is overwritten only when the flags give it a text. With flags 0x06, row 0 keeps its
    // earlier text or "---".
    for (int row = 0; row < static_cast<int>(equipment_.size()); ++row)
        if (const auto text = EquipmentText(live.EquipmentFlags, row))
            equipment_[static_cast<std::size_t>(row)] = std::string(*text);
    ++refreshes_;
}

void SteeringScreen::ShowIdentification(int label, const std::string& text) {
    std::lock_guard lock(mutex_);
    if (label >= 0 && label < static_cast<int>(labels_.size()))
        labels_[static_cast<std::size_t>(label)] = text;
}

void SteeringScreen::ShowFaults(std::span<const FaultRow> rows) {
    std::lock_guard lock(mutex_);
    faults_.assign(rows.begin(), rows.end());
    // Each update appends a full copy of the grid, so a test can check every state in order.
    faultUpdates_.push_back(faults_);
}

void SteeringScreen::ShowNoFaults() {
    std::lock_guard lock(mutex_);
    // Row 0 is made if the grid is empty. Only its code cell changes, and a description already
    // there stays.
    if (faults_.empty()) faults_.emplace_back();
    faults_.front().Code = NoFaultsText;
    faultUpdates_.push_back(faults_);
}

std::vector<Value> SteeringScreen::LiveValues() const {
    return CopyUnder(mutex_, values_);
}

std::vector<std::string> SteeringScreen::Values() const {
    std::lock_guard lock(mutex_);
    return TextsOf(values_);
}

std::string SteeringScreen::Value(std::size_t i) const {
    std::lock_guard lock(mutex_);
    // An index past the last answer's values, or any index before the first answer, gives an empty
    // string.
    return i < values_.size() ? values_[i].Text : std::string();
}

std::optional<double> SteeringScreen::Number(std::size_t i) const {
    std::lock_guard lock(mutex_);
    return i < values_.size() ? values_[i].Number : std::nullopt;
}

std::vector<std::string> SteeringScreen::Identification() const {
    return CopyUnder(mutex_, identification_);
}

std::string SteeringScreen::Label(std::size_t i) const {
    std::lock_guard lock(mutex_);
    return i < labels_.size() ? labels_[i] : std::string();
}

std::uint8_t SteeringScreen::ModeFlags() const {
    return CopyUnder(mutex_, modeFlags_);
}

std::uint8_t SteeringScreen::EquipmentFlags() const {
    return CopyUnder(mutex_, equipmentFlags_);
}

std::array<std::string, 6> SteeringScreen::Equipment() const {
    return CopyUnder(mutex_, equipment_);
}

int SteeringScreen::Refreshes() const {
    return CopyUnder(mutex_, refreshes_);
}

std::vector<FaultRow> SteeringScreen::Faults() const {
    return CopyUnder(mutex_, faults_);
}

std::vector<std::vector<FaultRow>> SteeringScreen::FaultUpdates() const {
    return CopyUnder(mutex_, faultUpdates_);
}

} // namespace velmotra
