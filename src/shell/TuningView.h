#pragma once

namespace velmotra {

// The dialog that started a pulse-width tuning: the settings dialog or the first-start dialog.
class TuningView {
public:
    virtual ~TuningView() = default;
    // Buttons out of the way, a progress bar of 0..range shown.
    virtual void BeginTuning(int range) = 0;
    virtual void StepTuning() = 0;
    // found: a width was accepted; width is it.
    virtual void EndTuning(bool found, int width) = 0;
};

} // namespace velmotra
