// A power steering unit's answer: the fault lists of both kinds, the EMUR's decoder twice (so that a layout
// the answer chooses also decodes it) and the other kind's decoder.

#include "FuzzSupport.h"

#include "core/UnitTable.h"

#include "steering/EMUR2AnswerCheck.h"
#include "steering/EMURAnswerCheck.h"
#include "steering/SteeringFaults.h"

#include <cstddef>
#include <cstdint>
#include <span>

using namespace velmotra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span answer(data, size);
    for (const auto* table : {&EmurFaultTable(), &MandoFaultTable()})
        DecodeSteeringFaults(*table, answer);

    auto& shared = fuzz::SharedLink();
    static fuzz::QuietSteeringView view;
    for (const auto unit : {KindEntry(UnitKind::Emur).Trace, KindEntry(UnitKind::Mando).Trace}) {
        shared.Load(answer);
        AnswerLine(unit, shared.Link.ResponseBuffer);
    }
    EMURAnswerCheck emur(shared.Link, view, shared.Errors, shared.Log, ".");
    EMUR2AnswerCheck mando(shared.Link, view, shared.Errors, shared.Log, ".");
    for (SteeringAnswerCheck* decoder :
         {static_cast<SteeringAnswerCheck*>(&emur), static_cast<SteeringAnswerCheck*>(&emur),
          static_cast<SteeringAnswerCheck*>(&mando)}) {
        // Every decoder starts from the answer as it came.
        shared.Load(answer);
        decoder->Examine();
    }
    return 0;
}
