#pragma once

#include "AcceptStep.h"
#include "LinkThread.h"

namespace velmotra {

class TCOMPortFunc;
class TErrorECU;
class TraceLog;

// A unit's decoder thread: it waits until communication has been started (StartCommDone), then examines
// every answer the worker hands over (ResponseReady) and hands the buffers back (ResponseProcessed). The
// examination is the link's accept step, then the unit's decoding of what the step accepted.
class AnswerCheckThread : public LinkThread {
public:
    AnswerCheckThread(TCOMPortFunc& link, TErrorECU& errors, TraceLog& log, AcceptRules rules,
                      AnswerRemarks remarks);
    ~AnswerCheckThread() override;

    // One answer's examination, of the answer in the link's buffers.
    virtual void Examine() { Check(); }
    // Ends the thread wherever it waits, and waits for it.
    void End();

protected:
    void Execute() final;
    TCOMPortFunc& Link() { return link_; }
    // The accept step, then DecodeAnswer or Refused with what it made of the answer, in the calling thread.
    void Check();
    // An answer the step accepted: the unit's own records.
    virtual void DecodeAnswer(const Answer& answer) = 0;
    // Any other verdict, once the step has done its part (a negative answer's text is shown already).
    virtual void Refused(const Acceptance&) {}

private:
    TCOMPortFunc& link_;
    AcceptStep accept_;
};

} // namespace velmotra
