#pragma once

#include "SteeringAnswerCheck.h"
#include "SteeringLayouts.h"

#include <array>
#include <optional>

namespace velmotra {

// The EMUR's decoder: live data in the layout the last format byte chose, identification and faults.
class EMURAnswerCheck : public SteeringAnswerCheck {
public:
    EMURAnswerCheck(TCOMPortFunc& link, SteeringView& view, TErrorECU& errors, TraceLog& log,
                    std::string separator);
    ~EMURAnswerCheck() override;

    std::optional<EmurLayout> Layout() const { return layout_; }

protected:
    void DecodeAnswer(const Answer& answer) override;

private:
    // None until the first answer with a layout's format byte: live data are not decoded before.
    std::optional<EmurLayout> layout_;
    std::array<Value, EmurValueCount> values_{};
    std::array<std::string, 6> identification_{};
    std::uint8_t modeFlags_ = 0;
    std::uint8_t equipmentFlags_ = 0;
};

} // namespace velmotra
