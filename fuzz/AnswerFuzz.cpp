// Whatever a unit answers: detection's decoding step, the trace log's answer line for every unit, the
// engine's fault list, the engine decoder of every engine type on every page, and the decoders of the
// immobilizers, the body electronics, the power steering units and the airbag unit.

#include "FuzzSupport.h"

#include "airbag/AirbagFaults.h"
#include "airbag/PBAnswerCheck.h"
#include "body/BodyFaults.h"
#include "body/BodyScreen.h"
#include "body/EPLuxAnswerCheck.h"
#include "engine/ECUAnswerCheck.h"
#include "engine/EngineCatalogue.h"
#include "engine/EngineFaults.h"
#include "immobilizer/ImmoAnswerCheck.h"
#include "link/TCOMPortFunc.h"
#include "link/TErrorECU.h"
#include "link/TraceLog.h"
#include "shell/DetectionDecoder.h"
#include "steering/EMUR2AnswerCheck.h"
#include "steering/EMURAnswerCheck.h"
#include "steering/SteeringFaults.h"
#include "steering/SteeringView.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

using namespace velmotra;

namespace {

class QuietSteeringView : public SteeringView {
public:
    void Started(const std::string&) override {}
    void Ended(const std::string&, const std::string&) override {}
    void SetStatus(int, const std::string&) override {}
    void RefreshLive(const SteeringLive&) override {}
    void ShowIdentification(int, const std::string&) override {}
    void ShowFaults(std::span<const FaultRow>) override {}
    void ShowNoFaults() override {}
};

} // namespace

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

    // The steering decoders: the EMUR's twice, so that a layout chosen by the answer also decodes it.
    for (const auto* table : {&EmurFaultTable(), &MandoFaultTable()})
        DecodeSteeringFaults(*table, std::span(data, size));
    static QuietSteeringView steeringView;
    EMURAnswerCheck emur(link, steeringView, errors, log, ".");
    EMUR2AnswerCheck mando(link, steeringView, errors, log, ".");
    for (SteeringAnswerCheck* decoder :
         {static_cast<SteeringAnswerCheck*>(&emur), static_cast<SteeringAnswerCheck*>(&emur),
          static_cast<SteeringAnswerCheck*>(&mando)}) {
        link.ResponseBuffer = answer;
        decoder->Examine();
    }

    // The body electronics decoder, with and without a configuration write waiting.
    DecodeBodyFaults(std::span(data, size), ControllerFaultTexts());
    static BodyScreen bodyScreen;
    static BodyRequests bodyRequests;
    for (const int waiting : {0, 1}) {
        // The configuration list is filled only while no write waits.
        bodyRequests.ConfigLoaded = 0;
        bodyRequests.ConfigWritePending = waiting;
        EPLuxAnswerCheck body(link, bodyScreen, bodyRequests, errors, log, ",");
        link.ResponseBuffer = answer;
        body.Examine();
    }

    // The airbag unit's decoder.
    static fuzz::QuietAirbagView airbagView;
    DecodeAirbagFaults(std::span(data, size));
    link.ResponseBuffer = answer;
    PBAnswerCheck airbag(link, airbagView, errors, log, ".");
    airbag.Examine();
    return 0;
}
