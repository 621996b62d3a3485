#pragma once

#include "ImmoAnswerCheck.h"
#include "ImmoRequests.h"

#include "core/UnitPolling.h"

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>

namespace velmotra {

class TErrorECU;

// What both immobilizers share on the polling road: their profile, their window's requests and views, and
// their decoder, which the road calls in this thread; it shows what it finds through synchronous view calls.
// Each exchange names what its answer is read as. Each unit adds its identification reads and its cycle.
class ImmoThread : public UnitPolling {
public:
    ~ImmoThread() override;

protected:
    ImmoThread(TCOMPortFunc& link, ImmoView& view, ImmoRequests& requests, TErrorECU& errors,
               std::filesystem::path programDir, const ImmoProfile& profile);

    // One exchange whose answer is read as expect says (QuietRequest or ShownRequest). True when the unit
    // answered.
    bool Step(std::uint8_t target, std::initializer_list<std::uint8_t> data, const ImmoExpect& expect,
              const Timing& timing);

    ImmoView& view_;
    ImmoRequests& requests_;
    const ImmoProfile& profile_;

private:
    void Prepare() override;
    std::unique_ptr<AnswerCheckThread> MakeDecoder(TraceLog& log) override;

    TErrorECU& errors_;
    // What the exchange under way is read as.
    ImmoExpect expect_;
};

} // namespace velmotra
