#pragma once

#include "AirbagTexts.h"

#include "link/AnswerCheckThread.h"

#include <string>

namespace velmotra {

class AirbagView;
class TErrorECU;
class TraceLog;

inline constexpr std::uint8_t AirbagAddress = 0x2C;

// The airbag decoder: examines the answer of every exchange of an airbag connection, writes its trace
// lines, keeps the link flags the polling thread reads, and turns the unit's records and fault lists into
// the texts the window shows, whatever page is current.
class PBAnswerCheck : public AnswerCheckThread {
public:
    PBAnswerCheck(TCOMPortFunc& link, AirbagView& view, TErrorECU& errors, TraceLog& log,
                  std::string separator);

private:
    void DecodeAnswer(const Answer& answer) override;

    AirbagView& view_;
    const std::string separator_;
    AirbagTexts texts_;
};

} // namespace velmotra
