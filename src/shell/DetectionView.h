#pragma once

#include "core/UnitTable.h"

#include <string>

namespace velmotra {

// The main window's result lines that detection fills.
enum class DetectionLine {
    Car,
    Model,
    EngineType,
    EngineSerial,
    Firmware,
    ImmobilizerType,
    ImmobilizerState,
    BodyType,
    BodyId,
    ClimateType,
    ClimateDetail,
    SteeringType,
    SteeringDetail,
    AbsType,
    AbsDetail,
    AirbagType,
    AirbagDetail,
};
inline constexpr int DetectionLineCount = 17;

// What detection shows. Every call returns once the front end has carried it out.
class DetectionView {
public:
    virtual ~DetectionView() = default;

    // The start step: result lines emptied, icons hidden, the notice and a progress bar of 0..range shown,
    // the stop button in place of the detect button, the first and third status panels cleared.
    virtual void BeginDetection(int progressRange) = 0;
    // The end step: progress and notice hidden, the detect button back, the other buttons enabled.
    virtual void EndDetection() = 0;
    virtual void StepProgress(int steps) = 0;
    virtual void SetLine(DetectionLine line, const std::string& text) = 0;
    // Shows the row's "found" or "not found" icon and hides the other.
    virtual void ShowFound(EquipmentRow row, bool found) = 0;
    virtual void SetStatus(int panel, const std::string& text) = 0;
};

} // namespace velmotra
