#pragma once

#include "AcceptStep.h"
#include "LinkThread.h"

#include <cstdint>
#include <span>

namespace velmotra {

class TCOMPortFunc;
class TErrorECU;
class TraceLog;

// A unit's decoder. Every answer's examination is the link's accept step, then the unit's decoding of what
// the step accepted. Its client calls it once the worker has handed the answer over (ResponseReady) and
// before it hands the buffers back (ResponseProcessed); started as a thread of its own, it is that client
// itself: it waits until communication has been started (StartCommDone), then examines every answer.
class AnswerCheckThread : public LinkThread {
public:
    AnswerCheckThread(TCOMPortFunc& link, TErrorECU& errors, TraceLog& log, AcceptRules rules,
                      AnswerRemarks remarks);
    ~AnswerCheckThread() override;

    // One answer's examination, of the answer in the link's buffers, in the calling thread.
    virtual void Examine() { Check(); }
    // Ends the thread wherever it waits, and waits for it.
    void End();

protected:
    void Execute() final;
    TCOMPortFunc& Link() { return link_; }
    // The accept step, then DecodeAnswer or Refused with what it made of the answer.
    void Check();
    // The same for an answer that only some of the unit's addresses may give.
    void Check(std::span<const std::uint8_t> sources);
    // An answer the step accepted: the unit's own records.
    virtual void DecodeAnswer(const Answer& answer) = 0;
    // Any other verdict, once the step has done its part (a negative answer's text is shown already).
    virtual void Refused(const Acceptance&) {}

private:
    void Dispatch(const Acceptance& taken);

    TCOMPortFunc& link_;
    AcceptStep accept_;
};

} // namespace velmotra
