#include "AnswerCheckThread.h"

#include "TCOMPortFunc.h"

namespace velmotra {

AnswerCheckThread::AnswerCheckThread(TCOMPortFunc& link, TErrorECU& errors, TraceLog& log, AcceptRules rules,
                                     AnswerRemarks remarks)
    : link_(link), accept_(link, errors, log, std::move(rules), std::move(remarks)) {}

// Its owner ends it with End(); this only makes sure no examination outlives the object.
AnswerCheckThread::~AnswerCheckThread() {
    StopAndJoin();
}

void AnswerCheckThread::Check() {
    Dispatch(accept_.Accept());
}

void AnswerCheckThread::Check(std::span<const std::uint8_t> sources) {
    Dispatch(accept_.Accept(sources));
}

void AnswerCheckThread::Dispatch(const Acceptance& taken) {
    if (taken)
        DecodeAnswer(taken.Answer);
    else
        Refused(taken);
}

void AnswerCheckThread::Execute() {
    auto& events = link_.Events;
    while (!Terminated()) {
        events.StartCommDone.Wait();
        events.ResponseReady.Wait();
        if (Terminated()) break;
        Examine();
        events.ResponseProcessed.Set();
    }
}

void AnswerCheckThread::End() {
    Terminate();
    // The decoder may wait at either gate.
    link_.Events.StartCommDone.Set();
    link_.Events.ResponseReady.Set();
    Join();
}

} // namespace velmotra
