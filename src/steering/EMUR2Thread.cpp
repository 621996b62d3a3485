/*
 * Polls the Mando steering unit: once after the start it asks for records 90 and 80. Then each
 * pass requests live record C2 on the parameters page or the faults (13 FF 00) on the faults page.
 * The decoder that MakeDecoder builds reads the answers.
 */
#include "EMUR2Thread.h"

#include "EMUR2AnswerCheck.h"

namespace velmotra {

EMUR2Thread::EMUR2Thread(TCOMPortFunc& link, SteeringView& view, SteeringRequests& requests,
                         TErrorECU& errors, std::filesystem::path programDir, std::string separator)
    : SteeringThread(link, view, requests, errors, std::move(programDir), std::move(separator),
                     UnitKind::Mando) {}

EMUR2Thread::~EMUR2Thread() {
    // Stops and joins the thread before this object's members are destroyed.
    StopAndJoin();
}

std::unique_ptr<AnswerCheckThread> EMUR2Thread::MakeDecoder(TraceLog& log) {
    return std::make_unique<EMUR2AnswerCheck>(Link(), view_, errors_, log, separator_);
}

bool EMUR2Thread::AfterStart() {
    Send({0x21, 0x90}, SampleRequest);
    Send({0x21, 0x80}, SampleRequest);
    return true;
}

UnitPolling::PassOutcome EMUR2Thread::Pass() {
    bool polled = false;
    if (requests_.Page == SteeringPageParams) {
        Send({0x21, 0xC2}, SampleRequest);
        polled = true;
    }
    if (requests_.Page == SteeringPageFaults) {
        FaultsPage({0x13, 0xFF, 0x00});
        polled = true;
    }
    // On any other page nothing is sent and the pass counts as idle.
    return polled ? PassOutcome::Polled : PassOutcome::Idle;
}

} // namespace velmotra
