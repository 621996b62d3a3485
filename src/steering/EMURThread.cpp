#include "EMURThread.h"

#include "EMURAnswerCheck.h"

namespace velmotra {

EMURThread::EMURThread(TCOMPortFunc& link, SteeringView& view, SteeringRequests& requests, TErrorECU& errors,
                       std::filesystem::path programDir, std::string separator)
    : SteeringThread(link, view, requests, errors, std::move(programDir), std::move(separator),
                     {{0x30, 0x60}, "emur.log"}) {}

EMURThread::~EMURThread() {
    StopAndJoin();
}

std::unique_ptr<SteeringAnswerCheck> EMURThread::MakeDecoder(TraceLog& log) {
    return std::make_unique<EMURAnswerCheck>(link_, view_, errors_, log, separator_);
}

bool EMURThread::PollPage(int page) {
    // The page is read afresh before each step, so a page change takes effect within the pass.
    bool polled = false;
    if (page == SteeringPageParams) {
        Exchange({0x21, 0x01}, true);
        polled = true;
    }
    if (requests_.Page == SteeringPageFaults) {
        FaultsPage({0x18, 0xFF, 0x00});
        polled = true;
    }
    if (requests_.Page == SteeringPagePassport) {
        Exchange({0x1A, 0x80});
        Exchange({0x21, 0x01});
        polled = true;
    }
    return polled;
}

} // namespace velmotra
