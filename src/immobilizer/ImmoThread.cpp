/*
 * Sets up the immobilizer polling on the shared polling road: one unit address, the unit kind's
 * log name, a 200 ms settle time and decoding in the polling thread. Each Step stores what its
 * answer is read as in expect_ before sending. The decoder made by MakeDecoder holds a reference
 * to that same field, so it always sees the current exchange's expectation.
 */
#include "ImmoThread.h"

namespace velmotra {

ImmoThread::ImmoThread(TCOMPortFunc& link, ImmoView& view, ImmoRequests& requests, TErrorECU& errors,
                       std::filesystem::path programDir, const ImmoProfile& profile)
    : UnitPolling(link, view, std::move(programDir),
                  {.Addresses = {ImmoAddress},
                   .LogName = std::string(KindEntry(profile.Kind).LogName),
                   .LogHeader = false,
                   .SettleMs = 200,
                   .Decoder = Decoding::PollingThread,
                   .Requests = ShownRequest,
                   .LinkCheck = std::nullopt,
                   .SendsStop = false}),
      view_(view), requests_(requests), profile_(profile), errors_(errors) {}

ImmoThread::~ImmoThread() {
    // Stops and joins the thread before this object's members, which the thread and its decoder
    // use, are destroyed.
    StopAndJoin();
}

void ImmoThread::Prepare() {
    // Commands given while no diagnosis ran are dropped.
    requests_.ImmoCommand = 0;
    requests_.ImmoOffCommand = 0;
}

std::unique_ptr<AnswerCheckThread> ImmoThread::MakeDecoder(TraceLog& log) {
    return std::make_unique<ImmoAnswerCheck>(Link(), view_, errors_, log, profile_, expect_);
}

bool ImmoThread::Step(std::uint8_t target, std::initializer_list<std::uint8_t> data, const ImmoExpect& expect,
                      const Timing& timing) {
    // Must come before SendTo, because the decoder reads expect_ by reference while this
    // exchange's answer is examined.
    expect_ = expect;
    return SendTo(target, data, timing);
}

} // namespace velmotra
