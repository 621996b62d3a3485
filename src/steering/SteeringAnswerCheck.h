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

// The decoder of a steering unit's connection: examines the answer of every exchange, writes its trace
// lines, keeps the link flag the polling thread reads, and hands what the unit-specific part decodes to
// the window.
class SteeringAnswerCheck : public AnswerCheckThread {
public:
    SteeringAnswerCheck(TCOMPortFunc& link, SteeringView& view, TErrorECU& errors, TraceLog& log,
                        LogUnit unit, std::vector<std::uint8_t> sources, std::string separator);

    // One cycle's examination of the link's ResponseBuffer; the thread runs it for every answer.
    void Examine() override;

protected:
    // Every accepted answer's format byte, before its data are decoded.
    virtual void FormatSeen(std::uint8_t) {}
    // An accepted answer's data bytes (service id first, no more than the answer holds) other than the
    // link's own answers (testerPresent, negative responses).
    virtual void Decode(std::span<const std::uint8_t> data) = 0;
    void DecodeFaults(const SteeringFaultTable& table, std::span<const std::uint8_t> data);

    SteeringView& view_;
    const std::string separator_;

private:
    TErrorECU& errors_;
    TraceLog& log_;
    const LogUnit unit_;
    const std::vector<std::uint8_t> sources_;
};

} // namespace velmotra
