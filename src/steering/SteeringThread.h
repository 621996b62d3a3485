#pragma once

#include "SteeringAnswerCheck.h"
#include "SteeringRequests.h"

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
#include <vector>

namespace velmotra {

class SteeringView;
class TCOMPortFunc;
class TErrorECU;

// What sets one steering unit's diagnosis apart from the other's at its start and end.
struct SteeringUnitSetup {
    std::vector<std::uint8_t> Addresses; // tried in turn; the last one tried is the unit's address
    std::string LogName;                 // in the program's LOG folder
};

// The polling thread of a steering unit: opens the link, starts communication, polls what the window's page
// needs paced to the request interval, carries out the fault page's commands, restores a lost link with
// testerPresent and ends the connection. The decoder thread it starts decodes every answer.
class SteeringThread : public LinkThread {
public:
    SteeringThread(TCOMPortFunc& link, SteeringView& view, SteeringRequests& requests, TErrorECU& errors,
                   std::filesystem::path programDir, std::string separator, SteeringUnitSetup setup);
    ~SteeringThread() override;

    // Polling passes run so far (the console stops after a number of them).
    std::atomic<int> Passes{0};
    // Stop after this many passes; -1 runs until stopped.
    std::atomic<int> MaxPasses{-1};
    // Which passes were answered, and whether the link was lost.
    PassTally Tally;
    // The address communication was started with last.
    std::uint8_t Address() const { return address_.load(); }

protected:
    void Execute() override;
    void Finish() override;

    virtual std::unique_ptr<SteeringAnswerCheck> MakeDecoder(TraceLog& log) = 0;
    // What the unit reads once after communication started.
    virtual void AfterStart() {}
    // One pass's requests for the page shown; false when the page sends nothing.
    virtual bool PollPage(int page) = 0;

    // One request on the road every request takes; true when it was answered. A sample exchange also
    // measures the interval between two live samples.
    bool Exchange(std::initializer_list<std::uint8_t> data, bool sample = false);
    // The fault read, then the command the window posted.
    void FaultsPage(std::initializer_list<std::uint8_t> read);

    TCOMPortFunc& link_;
    SteeringView& view_;
    SteeringRequests& requests_;
    TErrorECU& errors_;
    const std::string separator_;

private:
    bool CheckLink();
    void EndDecoder();

    const std::filesystem::path programDir_;
    const SteeringUnitSetup setup_;
    std::atomic<std::uint8_t> address_{0};
    TraceLog log_;
    std::unique_ptr<SteeringAnswerCheck> decoder_;
};

} // namespace velmotra
