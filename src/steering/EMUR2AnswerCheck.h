#pragma once

#include "SteeringAnswerCheck.h"
#include "SteeringLayouts.h"

#include <array>

namespace velmotra {

// The Mando unit's decoder: one live-data layout, two identification records, its own fault answer.
class EMUR2AnswerCheck : public SteeringAnswerCheck {
public:
    EMUR2AnswerCheck(TCOMPortFunc& link, SteeringView& view, TErrorECU& errors, TraceLog& log,
                     std::string separator);
    ~EMUR2AnswerCheck() override;

protected:
    void DecodeAnswer(const Answer& answer) override;

private:
    std::array<Value, MandoValueCount> values_{};
};

} // namespace velmotra
