#pragma once

#include "ECUAnswerCheck.h"
#include "EngineRequests.h"

#include "link/LinkThread.h"
#include "link/PassTally.h"
#include "link/TraceLog.h"

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>

namespace velmotra {

class EngineView;
struct EngineProfile;
class TCOMPortFunc;
class TErrorECU;

// The engine polling thread: one diagnostic connection with the chosen engine unit. It sends what the
// window's current page needs, paced to the request interval, and carries out the commands the window
// posts; the decoder thread it starts decodes every answer.
class ECU_Thread : public LinkThread {
public:
    ECU_Thread(TCOMPortFunc& link, EngineView& view, EngineRequests& requests, TErrorECU& errors,
               std::filesystem::path programDir, int unitType, std::string separator = ".");
    ~ECU_Thread() override;

    // Polling passes run so far (the console stops after a number of them).
    std::atomic<int> Passes{0};
    // Stop after this many passes; -1 runs until stopped.
    std::atomic<int> MaxPasses{-1};
    // Which passes were answered, and whether the link was lost.
    PassTally Tally;

protected:
    void Execute() override;
    void Finish() override;

private:
    enum class Kind { TableCycle, GraphCycle, Single };

    // One request on the road every request takes; true when it was answered.
    bool Send(std::initializer_list<std::uint8_t> data, Kind kind, bool last = false);
    bool Send(std::span<const std::uint8_t> data, Kind kind, bool last);
    void Pace(std::int64_t totalMs, Kind kind);
    bool Pass();
    bool CheckLink();
    bool SecurityAccess();
    void Timing();
    void HandBack();
    void Actuators(bool table);
    void LivePage(bool table);
    void FaultsPage();
    void PassportPage();
    void ExtraPage();
    void EndDecoder();

    TCOMPortFunc& link_;
    EngineView& view_;
    EngineRequests& requests_;
    TErrorECU& errors_;
    const std::filesystem::path programDir_;
    const int unitType_;
    const EngineProfile* const profile_;
    const std::uint8_t address_;
    const std::string separator_;
    TraceLog log_;
    std::unique_ptr<ECUAnswerCheck> decoder_;
    std::int64_t cycleTotal_ = 0;
};

} // namespace velmotra
