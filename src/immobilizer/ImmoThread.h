#pragma once

#include "ImmoAnswerCheck.h"
#include "ImmoRequests.h"

#include "core/UnitPolling.h"

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <span>

namespace velmotra {

class TErrorECU;

// What both immobilizers share on the polling road: their profile, their window's requests and views, and
// their decoder, which runs in this thread and shows what it finds through synchronous view calls. Each
// exchange names the decoders its answer goes to. Each unit adds its identification reads and its cycle.
class ImmoThread : public UnitPolling {
public:
    ~ImmoThread() override;

protected:
    ImmoThread(TCOMPortFunc& link, ImmoView& view, ImmoRequests& requests, TErrorECU& errors,
               std::filesystem::path programDir, const ImmoProfile& profile);

    using Decoder = void (ImmoAnswerCheck::*)();
    enum class Decode { WhenAnswered, Always };

    // One exchange whose answer the decoders examine (QuietRequest or ShownRequest). True when the unit
    // answered.
    bool Step(std::uint8_t target, std::initializer_list<std::uint8_t> data,
              std::initializer_list<Decoder> decoders, const Timing& timing,
              Decode decode = Decode::WhenAnswered);

    ImmoView& view_;
    ImmoRequests& requests_;
    const ImmoProfile& profile_;

private:
    void Prepare() override;
    void DecodeInline(bool answered) override;

    ImmoAnswerCheck decoder_;
    // The decoders of the step under way.
    std::span<const Decoder> decoders_;
    Decode decode_ = Decode::WhenAnswered;
};

} // namespace velmotra
