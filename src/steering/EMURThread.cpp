/*
 * Runs the EMUR's polling passes: each pass sends the requests of the page the window has chosen,
 * and the answers go to the EMURAnswerCheck it makes as the decoder.
 */
#include "EMURThread.h"

#include "EMURAnswerCheck.h"

namespace velmotra {

EMURThread::EMURThread(TCOMPortFunc& link, SteeringView& view, SteeringRequests& requests, TErrorECU& errors,
                       std::filesystem::path programDir, std::string separator)
    : SteeringThread(link, view, requests, errors, std::move(programDir), std::move(separator),
                     UnitKind::Emur) {}

EMURThread::~EMURThread() {
    // Joined here as well as in the base, so the thread cannot call Pass once the derived part is
    // destroyed.
    StopAndJoin();
}

std::unique_ptr<AnswerCheckThread> EMURThread::MakeDecoder(TraceLog& log) {
    return std::make_unique<EMURAnswerCheck>(Link(), view_, errors_, log, separator_);
}

UnitPolling::PassOutcome EMURThread::Pass() {
    // The page is read afresh before each step, so a page change takes effect within the pass.
    bool polled = false;
    if (requests_.Page == SteeringPageParams) {
        Send({0x21, 0x01}, SampleRequest);
        polled = true;
    }
    if (requests_.Page == SteeringPageFaults) {
        FaultsPage({0x18, 0xFF, 0x00});
        polled = true;
    }
    if (requests_.Page == SteeringPagePassport) {
        // The live request follows, because its answer carries the check sums and equipment flags
        // that the passport page shows.
        Send({0x1A, 0x80});
        Send({0x21, 0x01});
        polled = true;
    }
    // A page value matching none of the three, such as 3, sends nothing and reports Idle.
    return polled ? PassOutcome::Polled : PassOutcome::Idle;
}

} // namespace velmotra
