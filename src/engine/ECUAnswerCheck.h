#pragma once

#include "EngineRequests.h"

#include "core/Value.h"
#include "link/AnswerCheckThread.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace velmotra {

class EngineView;
struct EngineProfile;
class TCOMPortFunc;
class TErrorECU;
class TraceLog;

inline constexpr std::size_t ParamSlots = 300;

// The engine decoder: examines the answer of every exchange of an engine connection, writes its trace lines,
// keeps the link flags the polling thread reads and turns answers into the values the window shows. Ended
// by End().
class ECUAnswerCheck : public AnswerCheckThread {
public:
    ECUAnswerCheck(TCOMPortFunc& link, EngineView& view, EngineRequests& requests, TErrorECU& errors,
                   TraceLog& log, int unitType, std::string separator);
    ~ECUAnswerCheck() override;

private:
    void Refused(const Acceptance& taken) override;
    void DecodeAnswer(const Answer& answer) override;
    void DecodeRecord(std::span<const std::uint8_t> work);
    void DecodeActuator(std::span<const std::uint8_t> work, int page);
    void DecodePassport(const Answer& answer);
    void DecodeFaults(std::span<const std::uint8_t> answer);

    EngineView& view_;
    EngineRequests& requests_;
    const int unitType_;
    const EngineProfile* const profile_;
    const std::string separator_;
    std::array<Value, ParamSlots> params_;
};

} // namespace velmotra
