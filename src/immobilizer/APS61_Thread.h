#pragma once

#include "ImmoThread.h"

namespace velmotra {

// The APS-6.1 diagnosis: identification and key data once, the black keys also from the door module, then
// cycles of the posted command and the status record.
class APS61_Thread : public ImmoThread {
public:
    APS61_Thread(TCOMPortFunc& link, ImmoView& view, ImmoRequests& requests, TErrorECU& errors,
                 std::filesystem::path programDir);
    ~APS61_Thread() override;

protected:
    // The identification and key data, read once.
    bool AfterStart() override;
    PassOutcome Pass() override;
};

} // namespace velmotra
