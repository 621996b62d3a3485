#pragma once

#include "BodyRequests.h"

#include "link/AnswerCheckThread.h"

#include <cstdint>
#include <span>
#include <string>

namespace velmotra {

class BodyView;
struct BodyField;
class TCOMPortFunc;
class TErrorECU;
class TraceLog;

// The body electronics decoder. Its polling thread calls it in the windows' thread, where it writes the
// trace lines and fills the windows.
class EPLuxAnswerCheck : public AnswerCheckThread {
public:
    EPLuxAnswerCheck(TCOMPortFunc& link, BodyView& view, BodyRequests& requests, TErrorECU& errors,
                     TraceLog& log, std::string separator);
    ~EPLuxAnswerCheck() override;

private:
    void DecodeAnswer(const Answer& answer) override;
    void Apply(std::span<const BodyField> fields, std::span<const std::uint8_t> data);
    void FillConfig(std::span<const std::uint8_t> data);
    void BlockState(std::span<const std::uint8_t> data);
    void Identification(std::uint8_t source, std::span<const std::uint8_t> data);
    void Faults(std::uint8_t source, std::span<const std::uint8_t> data);
    void Lin(std::span<const std::uint8_t> data);

    BodyView& view_;
    BodyRequests& requests_;
    const std::string separator_;
};

} // namespace velmotra
