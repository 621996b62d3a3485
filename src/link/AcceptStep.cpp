/*
 * Turns the link's response buffer into an Acceptance for a unit's decoder. Accept checks the
 * addressing, copies the data into its own zero-padded work area, and traces the exchange unless
 * the unit traces that request itself. It then sorts a whole frame by its service id.
 */
#include "AcceptStep.h"

#include "Frame.h"
#include "TCOMPortFunc.h"
#include "TErrorECU.h"

#include <algorithm>

namespace velmotra {

AcceptStep::AcceptStep(TCOMPortFunc& link, TErrorECU& errors, TraceLog& log, AcceptRules rules,
                       AnswerRemarks remarks)
    : link_(link), errors_(errors), log_(log), rules_(std::move(rules)), remarks_(std::move(remarks)) {}

bool AcceptStep::Traced() const {
    // Byte 3 of the sent frame is matched against the requests listed in Untraced.
    return std::find(rules_.Untraced.begin(), rules_.Untraced.end(), link_.FrameBuffer[3]) ==
           rules_.Untraced.end();
}

Acceptance AcceptStep::Accept(std::span<const std::uint8_t> sources) {
    const auto& buffer = link_.ResponseBuffer;
    Acceptance taken;
    // A wrong target or source leaves the verdict Foreign, with nothing held or traced.
    if (buffer[1] != TesterAddress || std::find(sources.begin(), sources.end(), buffer[2]) == sources.end())
        return taken;
    // A format byte of 0x80 moves the data's start from 3 to 4.
    const std::size_t start = buffer[0] == 0x80 ? 4 : 3;
    // The length is clamped to what remains after start, so a stated length larger than the buffer
    // stops at its end.
    work_.Hold(std::span(buffer).subspan(start, std::min(AnswerDataLength(buffer), buffer.size() - start)));
    if (Traced()) WriteExchange(log_, rules_.Trace, link_);
    if (!link_.AnswerWhole()) {
        taken.Verdict = AnswerVerdict::Cut;
        return taken;
    }

    auto& answer = taken.Answer;
    answer = {buffer[0], buffer[2], work_.Area[0], work_.Data(), work_.Work()};
    if (answer.Data.empty()) {
        taken.Verdict = AnswerVerdict::Empty;
    } else if (answer.Sid == SidNegative) {
        taken.Verdict = AnswerVerdict::Negative;
        if (const auto code = taken.Code()) remarks_(errors_.Lookup(*code));
    } else if (answer.Sid == rules_.Confirmation) {
        taken.Verdict = AnswerVerdict::Confirms;
        // A confirmation also marks the link's communication as established.
        link_.CommEstablished = 1;
    } else {
        taken.Verdict = AnswerVerdict::Accepted;
    }
    return taken;
}

} // namespace velmotra
