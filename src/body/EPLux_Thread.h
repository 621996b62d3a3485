#pragma once

#include "BodyRequests.h"

#include "core/UnitPolling.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace velmotra {

class BodyView;
class TErrorECU;

// The body electronics polling thread: one connection, started at 0xC0, with the body controller and the
// door module behind it. Each cycle reads what the active window shows (the fault lists while the fault
// window is active, the states otherwise) and carries out what the windows asked for.
class EPLux_Thread : public UnitPolling {
public:
    EPLux_Thread(TCOMPortFunc& link, BodyView& view, BodyRequests& requests, TErrorECU& errors,
                 std::filesystem::path programDir, std::string separator = ".");
    ~EPLux_Thread() override;

protected:
    void Prepare() override;
    std::unique_ptr<AnswerCheckThread> MakeDecoder(TraceLog& log) override;
    // The identification of the body controller and the door module, read once.
    bool AfterStart() override;
    PassOutcome Pass() override;
    // The unit of the last status or fault read.
    std::uint8_t StopTarget() const override { return lastTarget_; }

private:
    void FaultCycle();
    void NormalCycle();
    void WriteConfig();

    BodyView& view_;
    BodyRequests& requests_;
    TErrorECU& errors_;
    const std::string separator_;
    std::uint8_t lastTarget_ = 0;
};

} // namespace velmotra
