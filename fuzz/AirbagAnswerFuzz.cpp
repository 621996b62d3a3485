// The airbag unit's answer: its fault list and its decoder.

#include "FuzzSupport.h"

#include "core/UnitTable.h"

#include "airbag/AirbagFaults.h"
#include "airbag/PBAnswerCheck.h"

#include <cstddef>
#include <cstdint>
#include <span>

using namespace velmotra;

// Each input is treated as the airbag unit's answer: decoded as a fault list, then loaded into the
// shared link, written as the airbag trace line, and examined by the airbag answer checker, whose
// view persists across inputs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span answer(data, size);
    DecodeAirbagFaults(answer);

    auto& shared = fuzz::SharedLink();
    shared.Load(answer);
    AnswerLine(KindEntry(UnitKind::Airbag).Trace, shared.Link.ResponseBuffer);
    static fuzz::QuietAirbagView view;
    PBAnswerCheck airbag(shared.Link, view, shared.Errors, shared.Log, ".");
    airbag.Examine();
    return 0;
}
