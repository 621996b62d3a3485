#pragma once

#include "link/AnswerCheckThread.h"
#include "link/TraceLog.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velmotra {

class SteeringView;
struct SteeringFaultTable;
class TCOMPortFunc;
class TErrorECU;

// The decoder of a steering unit's connection: the link's accept step with the unit's addresses and trace
// style, then the unit-specific part, which hands what it decodes to the window.
class SteeringAnswerCheck : public AnswerCheckThread {
public:
    SteeringAnswerCheck(TCOMPortFunc& link, SteeringView& view, TErrorECU& errors, TraceLog& log,
                        const AnswerStyle& trace, std::vector<std::uint8_t> sources, std::string separator);

protected:
    void DecodeFaults(const SteeringFaultTable& table, std::span<const std::uint8_t> data);

    SteeringView& view_;
    const std::string separator_;
};

} // namespace velmotra
