// Whatever a unit answers: detection's decoding step, the trace log's answer line for every unit, the
// engine's fault list, the engine decoder of every engine type on every page, and the immobilizers'
// decoders.

#include "FuzzSupport.h"

#include "engine/ECUAnswerCheck.h"
#include "engine/EngineCatalogue.h"
#include "engine/EngineFaults.h"
#include "immobilizer/ImmoAnswerCheck.h"
#include "link/TCOMPortFunc.h"
#include "link/TErrorECU.h"
#include "link/TraceLog.h"
#include "shell/DetectionDecoder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

using namespace velmotra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static SettingsInEffect settings;
    static fuzz::QuietNotifier notifier;
    static TCOMPortFunc link(settings, notifier);
    static fuzz::QuietDetectionView view;
    static TraceLog log;
    static TErrorECU errors;
    for (const int unitType : {1, 10, 33})
        DecodeFaultAnswer(std::span(data, size), unitType);
    if (size < 2) return 0;
    link.FrameBuffer.fill(0);
    link.FrameBuffer[1] = data[0];
    link.FrameBuffer[3] = data[1];
    link.FrameLength = 6;
    link.ResponseBuffer.fill(0);
    std::copy_n(data + 2, std::min(size - 2, link.ResponseBuffer.size()), link.ResponseBuffer.begin());
    for (int unit = 0; unit <= static_cast<int>(LogUnit::Airbag); ++unit)
        AnswerLine(static_cast<LogUnit>(unit), link.ResponseBuffer);
    DecodeDetectionAnswer(link, view, log, errors);

    static fuzz::QuietEngineView engineView;
    static EngineRequests requests;
    const auto answer = link.ResponseBuffer;
    for (const auto& profile : EngineProfiles()) {
        ECUAnswerCheck decoder(link, engineView, requests, errors, log, profile.UnitType, ".");
        for (int page = PageTable; page <= PageExtra; ++page) {
            requests.Page = page;
            // The decoder drops pending frames in place; every examination starts from the answer as it came.
            link.ResponseBuffer = answer;
            decoder.Examine();
        }
    }

    // Both immobilizers' decoders, each examining the answer as it came.
    static fuzz::QuietImmoView immoView;
    for (const ImmoProfile* profile : {&Aps6Profile(), &Aps61Profile()}) {
        ImmoAnswerCheck check(link, immoView, errors, log, *profile);
        for (const auto decoder : {&ImmoAnswerCheck::Data, &ImmoAnswerCheck::Faults, &ImmoAnswerCheck::Status,
                                   &ImmoAnswerCheck::InputState}) {
            link.ResponseBuffer = answer;
            (check.*decoder)();
        }
    }
    return 0;
}
