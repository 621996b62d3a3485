#pragma once

#include "core/RequestTiming.h"

#include "link/AnswerCheckThread.h"
#include "link/LinkThread.h"
#include "link/PassTally.h"
#include "link/TraceLog.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velmotra {

class RunView;
class TCOMPortFunc;

// The polling thread of a unit: the connection's road from opening the port to its completion step, which
// every unit takes alike. What sets one unit's road apart is data in its Setup, where its answers are
// decoded among them; a unit adds its decoder, one pass over its window's current page, and the hooks of
// its own procedures.
class UnitPolling : public LinkThread {
public:
    // Where the unit's decoder examines each answer. Whichever thread it is, the handshake events hand it
    // the link's buffers when the answer is in and take them back before the next request.
    enum class Decoding : std::uint8_t {
        DecoderThread, // its own thread, started as soon as the port is open and ended with the run
        PollingThread, // this thread, between the answer and the end of its exchange
        WindowThread,  // the window's thread (RunView::InWindowThread), called from this one and waited for
                       // between the answer and the end of its exchange
    };

    struct Setup {
        // StartCommunication is tried at each in turn until one answers; that one is the unit's address.
        std::vector<std::uint8_t> Addresses{};
        // The trace file under LOG.
        std::string LogName{};
        // Written to the log once communication has started; nothing when empty.
        std::string InitDoneText{};
        // The log begins with the request and P3 intervals.
        bool LogHeader = true;
        // The pause between the start view and the wake-up.
        int SettleMs = 0;
        Decoding Decoder = Decoding::DecoderThread;
        // The unit's ordinary request, StopCommunication included.
        Timing Requests = TimedRequest;
        // After an unanswered exchange, TesterPresent timed so until the unit answers again; without it the
        // unit is polled on through a silent line.
        std::optional<Timing> LinkCheck = TimedRequest;
        // StopCommunication ends the connection.
        bool SendsStop = true;
    };

    UnitPolling(TCOMPortFunc& link, RunView& view, std::filesystem::path programDir, Setup setup);
    ~UnitPolling() override;

    // Polling passes run so far (the console stops after a number of them).
    std::atomic<int> Passes{0};
    // Stop after this many passes; -1 runs until stopped.
    std::atomic<int> MaxPasses{-1};
    // Which passes were answered, and whether the link was lost.
    PassTally Tally;
    // The address communication was started with last.
    std::uint8_t Address() const { return address_.load(); }

protected:
    enum class PassOutcome : std::uint8_t {
        Polled,  // the page's requests went out
        Idle,    // the page sends nothing: the road waits a request interval, so that it does not spin
        RunEnds, // the unit cannot go on (its access refused): the pass does not count
    };

    // Before the port is opened: requests left from before the run are dropped.
    virtual void Prepare() {}
    // The decoder of this run, not yet started: the road runs it where the Setup says.
    virtual std::unique_ptr<AnswerCheckThread> MakeDecoder(TraceLog& log) = 0;
    // What the unit reads once after communication started; false when a stop came in between.
    virtual bool AfterStart() { return true; }
    // One pass over the window's current page.
    virtual PassOutcome Pass() = 0;
    // Where StopCommunication goes.
    virtual std::uint8_t StopTarget() const { return Address(); }
    // The period of a measured cycle, in seconds, for a request that reports it.
    virtual void CyclePeriod(double /*seconds*/) {}

    // One request on the road every request takes: sent, its exchange and its decoding waited for, and
    // then shown, timed and paced as timing says. True when it was answered. A request that cannot be sent
    // means the port is gone: the run is marked lost and ends, and nothing more is sent.
    bool SendTo(std::uint8_t target, std::span<const std::uint8_t> data, const Timing& timing);
    bool SendTo(std::uint8_t target, std::span<const std::uint8_t> data) {
        return SendTo(target, data, setup_.Requests);
    }
    bool SendTo(std::uint8_t target, std::initializer_list<std::uint8_t> data, const Timing& timing) {
        return SendTo(target, std::span(data.begin(), data.size()), timing);
    }
    bool SendTo(std::uint8_t target, std::initializer_list<std::uint8_t> data) {
        return SendTo(target, std::span(data.begin(), data.size()));
    }
    // The same to the unit's address.
    bool Send(std::span<const std::uint8_t> data, const Timing& timing) {
        return SendTo(Address(), data, timing);
    }
    bool Send(std::span<const std::uint8_t> data) { return SendTo(Address(), data); }
    bool Send(std::initializer_list<std::uint8_t> data, const Timing& timing) {
        return SendTo(Address(), data, timing);
    }
    bool Send(std::initializer_list<std::uint8_t> data) { return SendTo(Address(), data); }
    // A measured cycle begins: the time of what was sent before it does not count.
    void BeginCycle() { cycleTotal_ = 0; }

    TCOMPortFunc& Link() { return link_; }
    TraceLog& Log() { return log_; }

private:
    void Execute() final;
    void Finish() final;
    bool Settled();
    void StartCommunication();
    bool Connected() const;
    void RunPasses();
    // After an unanswered exchange: TesterPresent until the unit answers again, or the run ends.
    bool CheckLink();
    // The exchange under way waited for and its answer decoded; true when it was answered.
    bool AwaitDecoded(const Timing& timing);
    // The exchange counted and, when answered, shown as timing says; true when it was answered.
    bool Counted(const Timing& timing);
    void PaceAnswer(const Timing& timing);
    void LosePort();
    void StartDecoder();
    void EndDecoder();

    TCOMPortFunc& link_;
    RunView& view_;
    const std::filesystem::path programDir_;
    const Setup setup_;
    std::atomic<std::uint8_t> address_;
    TraceLog log_;
    std::unique_ptr<AnswerCheckThread> decoder_;
    // The time of the measured cycle's requests so far.
    std::int64_t cycleTotal_ = 0;
    // A request could not be sent: the port is gone for the rest of the run.
    bool portGone_ = false;
};

} // namespace velmotra
