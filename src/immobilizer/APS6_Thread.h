#pragma once

#include "ImmoThread.h"

namespace velmotra {

// The APS-6 diagnosis: identification and key data once, then cycles of the posted commands, the chosen
// input's state, the fault record and the state byte.
class APS6_Thread : public ImmoThread {
public:
    APS6_Thread(TCOMPortFunc& link, ImmoView& view, ImmoRequests& requests, TErrorECU& errors,
                std::filesystem::path programDir);
    ~APS6_Thread() override;

protected:
    // The identification and key data, read once.
    bool AfterStart() override;
    PassOutcome Pass() override;

private:
    void SwitchOn();
    void SwitchOff();
};

} // namespace velmotra
