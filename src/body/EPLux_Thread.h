#pragma once

#include "BodyRequests.h"
#include "EPLuxAnswerCheck.h"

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

class BodyView;
class TCOMPortFunc;
class TErrorECU;

// The body electronics polling thread: one connection, started at 0xC0, with the body controller and the
// door module behind it. Each cycle reads what the active window shows (the fault lists while the fault
// window is active, the states otherwise) and carries out what the windows asked for.
class EPLux_Thread : public LinkThread {
public:
    EPLux_Thread(TCOMPortFunc& link, BodyView& view, BodyRequests& requests, TErrorECU& errors,
                 std::filesystem::path programDir, std::string separator = ".");
    ~EPLux_Thread() override;

    // Cycles run so far (the console stops after a number of them).
    std::atomic<int> Passes{0};
    // Stop after this many cycles; -1 runs until stopped.
    std::atomic<int> MaxPasses{-1};
    // Which cycles were answered, and whether the link was lost.
    PassTally Tally;

protected:
    void Execute() override;
    void Finish() override;

private:
    // The ordinary request: timed, logged with its exchange time and paced to the request interval. True
    // when it was answered.
    bool Timed(std::uint8_t target, std::span<const std::uint8_t> data);
    bool Timed(std::uint8_t target, std::initializer_list<std::uint8_t> data) {
        return Timed(target, std::span(data.begin(), data.size()));
    }
    // A write, clear or reset: neither timed nor paced.
    void Untimed(std::uint8_t target, std::span<const std::uint8_t> data);
    void Untimed(std::uint8_t target, std::initializer_list<std::uint8_t> data) {
        Untimed(target, std::span(data.begin(), data.size()));
    }
    void Cycle();
    void FaultCycle();
    void NormalCycle();
    void WriteConfig();
    void EndDecoder();

    TCOMPortFunc& link_;
    BodyView& view_;
    BodyRequests& requests_;
    TErrorECU& errors_;
    const std::filesystem::path programDir_;
    const std::string separator_;
    TraceLog log_;
    std::unique_ptr<EPLuxAnswerCheck> decoder_;
    // Where StopCommunication goes: the unit of the last status or fault read.
    std::uint8_t lastTarget_ = 0;
};

} // namespace velmotra
