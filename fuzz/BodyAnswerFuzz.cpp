// The body electronics' answer: its fault lists, and its decoder with and without a configuration write
// waiting.

#include "FuzzSupport.h"

#include "core/UnitTable.h"

#include "body/BodyFaults.h"
#include "body/BodyScreen.h"
#include "body/EPLuxAnswerCheck.h"

#include <cstddef>
#include <cstdint>
#include <span>

using namespace velmotra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span answer(data, size);
    for (const auto texts : {ControllerFaultTexts(), DoorModuleFaultTexts()})
        DecodeBodyFaults(answer, texts);

    auto& shared = fuzz::SharedLink();
    shared.Load(answer);
    AnswerLine(KindEntry(UnitKind::Body).Trace, shared.Link.ResponseBuffer);
    static BodyScreen screen;
    static BodyRequests requests;
    for (const int waiting : {0, 1}) {
        // The configuration list is filled only while no write waits.
        requests.ConfigLoaded = 0;
        requests.ConfigWritePending = waiting;
        EPLuxAnswerCheck body(shared.Link, screen, requests, shared.Errors, shared.Log, ",");
        // The decoder starts from the answer as it came.
        shared.Load(answer);
        body.Examine();
    }
    return 0;
}
