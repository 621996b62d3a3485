#pragma once

#include "ImmoAnswerCheck.h"
#include "ImmoRequests.h"

#include "link/LinkThread.h"
#include "link/PassTally.h"
#include "link/TraceLog.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <initializer_list>

namespace velmotra {

class TCOMPortFunc;
class TErrorECU;

// What both immobilizers' polling threads do alike: open the link and the log, show the start, wake the
// unit, read its identification once, poll it in cycles until a stop, and show the end. Every exchange
// takes one step; its answer is decoded here, in this thread, and shown through synchronous view calls.
class ImmoThread : public LinkThread {
public:
    ~ImmoThread() override;

    // Polling cycles run so far (the console stops after a number of them).
    std::atomic<int> Passes{0};
    // Stop after this many cycles; -1 runs until stopped.
    std::atomic<int> MaxPasses{-1};
    // Which cycles were answered, and whether the link was lost.
    PassTally Tally;

protected:
    ImmoThread(TCOMPortFunc& link, ImmoView& view, ImmoRequests& requests, TErrorECU& errors,
               std::filesystem::path programDir, const ImmoProfile& profile);

    using Decoder = void (ImmoAnswerCheck::*)();
    enum class Shown { Quiet, Received }; // Received: "Данные получены" when an answer came
    enum class Decode { WhenAnswered, Always };

    // One exchange: the request, the wait for the answer, the decoders, the end of the exchange. True when
    // the unit answered.
    bool Step(std::uint8_t target, std::initializer_list<std::uint8_t> data,
              std::initializer_list<Decoder> decoders, Shown shown, Decode decode = Decode::WhenAnswered);
    // The reads done once after the start; false when a stop came between them.
    virtual bool Identify() = 0;
    virtual void Cycle() = 0;

    TCOMPortFunc& link_;
    ImmoView& view_;
    ImmoRequests& requests_;
    const ImmoProfile& profile_;

private:
    void Execute() override;
    void Finish() override;

    const std::filesystem::path programDir_;
    TraceLog log_;
    ImmoAnswerCheck decoder_;
    // The port went away under the run: nothing more can be sent.
    bool portGone_ = false;
};

} // namespace velmotra
