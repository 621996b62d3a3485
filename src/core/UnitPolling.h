#pragma once

#include "link/AnswerCheckThread.h"
#include "link/LinkThread.h"
#include "link/PassTally.h"
#include "link/TraceLog.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>

namespace velmotra {

class RunView;
class TCOMPortFunc;

// The polling thread of a unit that has a decoder thread: the connection's road from opening the port to
// its completion step, which every such unit takes alike. A unit adds its decoder and one pass over its
// window's current page.
class UnitPolling : public LinkThread {
public:
    struct Setup {
        std::uint8_t Address;     // the unit's K-line address
        std::string LogName;      // the trace file under LOG
        std::string InitDoneText; // written to the log once communication has started
    };

    UnitPolling(TCOMPortFunc& link, RunView& view, std::filesystem::path programDir, Setup setup);
    ~UnitPolling() override;

    // Polling passes run so far (the console stops after a number of them).
    std::atomic<int> Passes{0};
    // Stop after this many passes; -1 runs until stopped.
    std::atomic<int> MaxPasses{-1};
    // Which passes were answered, and whether the link was lost.
    PassTally Tally;

protected:
    // The decoder thread of this run, not yet started; it examines every answer.
    virtual std::unique_ptr<AnswerCheckThread> MakeDecoder(TraceLog& log) = 0;
    // One pass over the window's current page; false ends the run.
    virtual bool Pass() = 0;

    // One request on the road every request takes: sent, its exchange and its decoding waited for. An
    // answered one shows "Данные получены", logs its time and is paced to the request interval. True when
    // it was answered.
    bool Send(std::span<const std::uint8_t> data);
    bool Send(std::initializer_list<std::uint8_t> data) { return Send(std::span(data.begin(), data.size())); }

    TCOMPortFunc& Link() { return link_; }
    RunView& View() { return view_; }

private:
    void Execute() final;
    void Finish() final;
    // After an unanswered exchange: TesterPresent until the unit answers again, or the run ends.
    bool CheckLink();
    void EndDecoder();

    TCOMPortFunc& link_;
    RunView& view_;
    const std::filesystem::path programDir_;
    const Setup setup_;
    TraceLog log_;
    std::unique_ptr<AnswerCheckThread> decoder_;
};

} // namespace velmotra
