#pragma once

#include "SteeringView.h"
#include "core/RunScreen.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmotra {

// Everything the steering windows show, kept in memory rather than drawn: the console's view of a run, and
// the tests'. Calls may come from any thread.
class SteeringScreen : public RunScreen<SteeringView> {
public:
    void RefreshLive(const SteeringLive& live) override;
    void ShowIdentification(int label, const std::string& text) override;
    void ShowFaults(std::span<const FaultRow> rows) override;
    void ShowNoFaults() override;

    // The live values of the last answer; none before the first.
    std::vector<velmotra::Value> LiveValues() const;
    std::vector<std::string> Values() const;
    std::string Value(std::size_t i) const;
    std::optional<double> Number(std::size_t i) const;
    std::vector<std::string> Identification() const;
    std::string Label(std::size_t i) const;
    std::uint8_t ModeFlags() const;
    std::uint8_t EquipmentFlags() const;
    // The equipment grid's texts: each kept from the last answer that gave one, "---" before.
    std::array<std::string, 6> Equipment() const;
    int Refreshes() const;
    // The fault grid: one blank row as the window is made.
    std::vector<FaultRow> Faults() const;
    // Every state the fault grid has had, one per update.
    std::vector<std::vector<FaultRow>> FaultUpdates() const;

private:
    std::vector<velmotra::Value> values_;
    std::vector<std::string> identification_;
    std::array<std::string, 4> labels_{};
    std::uint8_t modeFlags_ = 0;
    std::uint8_t equipmentFlags_ = 0;
    std::array<std::string, 6> equipment_{"---", "---", "---", "---", "---", "---"};
    int refreshes_ = 0;
    std::vector<FaultRow> faults_{FaultRow{}};
    std::vector<std::vector<FaultRow>> faultUpdates_;
};

} // namespace velmotra
