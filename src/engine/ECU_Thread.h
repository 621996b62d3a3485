#pragma once

#include "EngineRequests.h"

#include "core/UnitPolling.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace velmotra {

class EngineView;
struct EngineProfile;
class TErrorECU;

// The engine polling thread: one diagnostic connection with the chosen engine unit. It sends what the
// window's current page needs, paced to the request interval, and carries out the commands the window
// posts; the decoder thread it starts decodes every answer.
class ECU_Thread : public UnitPolling {
public:
    ECU_Thread(TCOMPortFunc& link, EngineView& view, EngineRequests& requests, TErrorECU& errors,
               std::filesystem::path programDir, int unitType, std::string separator = ".");
    ~ECU_Thread() override;

protected:
    std::unique_ptr<AnswerCheckThread> MakeDecoder(TraceLog& log) override;
    // The access and timing procedures start afresh with every connection.
    bool AfterStart() override;
    PassOutcome Pass() override;
    void CyclePeriod(double seconds) override;

private:
    bool SecurityAccess();
    void ChangeTimings();
    void HandBack();
    void Actuators(bool table);
    void LivePage(bool table);
    void FaultsPage();
    void PassportPage();
    void ExtraPage();
    // One live page's records in order, the last one closing the cycle.
    void AskRecords(std::span<const std::uint8_t> records, const Timing& step, const Timing& end);

    EngineView& view_;
    EngineRequests& requests_;
    TErrorECU& errors_;
    const int unitType_;
    const EngineProfile* const profile_;
    const std::string separator_;
};

} // namespace velmotra
