#include "EMUR2Thread.h"

#include "EMUR2AnswerCheck.h"

namespace velmotra {

EMUR2Thread::EMUR2Thread(TCOMPortFunc& link, SteeringView& view, SteeringRequests& requests,
                         TErrorECU& errors, std::filesystem::path programDir, std::string separator)
    : SteeringThread(link, view, requests, errors, std::move(programDir), std::move(separator),
                     {{0x04}, "mando.log"}) {}

EMUR2Thread::~EMUR2Thread() {
    StopAndJoin();
}

std::unique_ptr<SteeringAnswerCheck> EMUR2Thread::MakeDecoder(TraceLog& log) {
    return std::make_unique<EMUR2AnswerCheck>(link_, view_, errors_, log, separator_);
}

void EMUR2Thread::AfterStart() {
    Exchange({0x21, 0x90}, true);
    Exchange({0x21, 0x80}, true);
}

bool EMUR2Thread::PollPage(int page) {
    bool polled = false;
    if (page == SteeringPageParams) {
        Exchange({0x21, 0xC2}, true);
        polled = true;
    }
    if (requests_.Page == SteeringPageFaults) {
        FaultsPage({0x13, 0xFF, 0x00});
        polled = true;
    }
    return polled;
}

} // namespace velmotra
