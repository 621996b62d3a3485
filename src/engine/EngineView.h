#pragma once

#include "EngineFaults.h"
#include "core/RunView.h"
#include "core/Value.h"

#include <span>
#include <string>

namespace velmotra {

// The grids the engine decoder fills besides the parameter texts.
enum class EngineGrid { Adc, Misfire, Knock };
enum class PassportGrid { Ecu, Vehicle, Equipment };

// What the engine threads show. Every call returns once the front end has carried it out; texts are
// copied, never kept by reference.
class EngineView : public RunView {
public:
    // The parameter values of a decoded live record, by parameter number.
    virtual void RefreshLive(std::span<const Value> params) = 0;
    // Column 1 of a grid of the ADC or extra page, from row 0.
    virtual void FillGrid(EngineGrid grid, std::span<const std::string> texts) = 0;
    virtual void SetPassport(PassportGrid grid, int row, const std::string& text) = 0;
    // The fault grid: its rows of code and description (one blank row once emptied for a clear command).
    virtual void ShowFaults(std::span<const FaultRow> rows) = 0;
    // The actuator state label of a page (table or graph), and its slider when the answer carries a value.
    virtual void ShowActuator(int page, const std::string& label, int sliderValue, bool hasValue) = 0;
};

} // namespace velmotra
