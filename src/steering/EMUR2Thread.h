#pragma once

#include "SteeringThread.h"

namespace velmotra {

// The Mando unit's polling thread: the unit at 0x04 only; its identification read once after the start,
// then pages of live data and faults.
class EMUR2Thread : public SteeringThread {
public:
    EMUR2Thread(TCOMPortFunc& link, SteeringView& view, SteeringRequests& requests, TErrorECU& errors,
                std::filesystem::path programDir, std::string separator = ".");
    ~EMUR2Thread() override;

protected:
    std::unique_ptr<AnswerCheckThread> MakeDecoder(TraceLog& log) override;
    bool AfterStart() override;
    PassOutcome Pass() override;
};

} // namespace velmotra
