#pragma once

#include "SteeringThread.h"

namespace velmotra {

// The EMUR's polling thread: the unit at 0x30, or at 0x60 when 0x30 does not answer; pages of live data,
// faults and the unit's passport.
class EMURThread : public SteeringThread {
public:
    EMURThread(TCOMPortFunc& link, SteeringView& view, SteeringRequests& requests, TErrorECU& errors,
               std::filesystem::path programDir, std::string separator = ".");
    ~EMURThread() override;

protected:
    std::unique_ptr<AnswerCheckThread> MakeDecoder(TraceLog& log) override;
    PassOutcome Pass() override;
};

} // namespace velmotra
