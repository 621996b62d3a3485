#pragma once

#include "core/FaultRows.h"
#include "core/RunView.h"
#include "core/Value.h"

#include <cstdint>
#include <span>
#include <string>

namespace velmotra {

// One decoded live-data answer of a steering unit, as its window's display update takes it.
struct SteeringLive {
    std::span<const Value> Values;               // P1..P15 of the EMUR, M1..M6 of the Mando
    std::span<const std::string> Identification; // the EMUR's six stored identification texts
    std::uint8_t ModeFlags = 0;
    std::uint8_t EquipmentFlags = 0;
};

// What the steering units' threads show. Every call returns once the front end has carried it out; texts
// are copied, never kept by reference.
class SteeringView : public RunView {
public:
    // The display update after a live-data answer.
    virtual void RefreshLive(const SteeringLive& live) = 0;
    // One identification label of the Mando window.
    virtual void ShowIdentification(int label, const std::string& text) = 0;
    // The fault list: its rows (one blank row once emptied for a clear command).
    virtual void ShowFaults(std::span<const FaultRow> rows) = 0;
    // A fault answer with no entries: "Ошибок нет" into the code cell of row 0, the rest left as it is.
    virtual void ShowNoFaults() = 0;
};

} // namespace velmotra
