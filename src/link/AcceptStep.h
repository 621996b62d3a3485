#pragma once

#include "Answer.h"
#include "AnswerWork.h"
#include "TraceLog.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace velmotra {

class TCOMPortFunc;
class TErrorECU;

inline constexpr std::uint8_t SidTesterPresentAnswer = 0x7E;

// What sets one unit's acceptance apart from another's: data, not code.
struct AcceptRules {
    AnswerStyle Trace;                 // how the unit's trace lines look
    std::vector<std::uint8_t> Sources; // the unit's addresses: answers from any other are not the unit's
    // The link's own answer that tells the unit is there.
    std::uint8_t Confirmation = SidTesterPresentAnswer;
    // Requests whose exchanges the unit's client traces itself.
    std::vector<std::uint8_t> Untraced = {};
};

// Where a unit shows what the link has to say of an answer: a negative answer's text.
using AnswerRemarks = std::function<void(const std::string& text)>;

template <class View> AnswerRemarks RemarksOn(View& view, int panel) {
    return [&view, panel](const std::string& text) { view.SetStatus(panel, text); };
}

// The one step between the link's buffers and a unit's decoder. It takes the answer only when it is
// addressed to the tester from one of the unit's addresses, traces the exchange, refuses a frame cut short,
// shows a negative answer's text and marks the link confirmed; only then is an answer the decoder's.
// Response-pending frames are the transport's to remove while it waits for the real answer; one still at
// the front is a negative answer like any other. Whatever came, nothing is read past the buffers.
class AcceptStep {
public:
    AcceptStep(TCOMPortFunc& link, TErrorECU& errors, TraceLog& log, AcceptRules rules,
               AnswerRemarks remarks);

    // The answer in the link's buffers, from one of the unit's addresses; take it once per exchange.
    Acceptance Accept() { return Accept(rules_.Sources); }
    // The same, from one of these addresses.
    Acceptance Accept(std::span<const std::uint8_t> sources);

private:
    bool Traced() const;

    TCOMPortFunc& link_;
    TErrorECU& errors_;
    TraceLog& log_;
    const AcceptRules rules_;
    const AnswerRemarks remarks_;
    AnswerWork work_;
};

} // namespace velmotra
