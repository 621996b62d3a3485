#pragma once

#include "LinkThread.h"

namespace velmotra {

class TCOMPortFunc;

// A unit's decoder thread: it waits until communication has been started (StartCommDone), then examines
// every answer the worker hands over (ResponseReady) and hands the buffers back (ResponseProcessed).
class AnswerCheckThread : public LinkThread {
public:
    explicit AnswerCheckThread(TCOMPortFunc& link) : link_(link) {}
    ~AnswerCheckThread() override;

    // One answer's examination, on the link's ResponseBuffer.
    virtual void Examine() = 0;
    // Ends the thread wherever it waits, and waits for it.
    void End();

protected:
    void Execute() final;
    TCOMPortFunc& Link() { return link_; }

private:
    TCOMPortFunc& link_;
};

} // namespace velmotra
