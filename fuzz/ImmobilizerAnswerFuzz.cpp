// An immobilizer's answer, through every decoder of both immobilizers, each examining the answer as it came.

#include "FuzzSupport.h"

#include "core/UnitTable.h"

#include "immobilizer/ImmoAnswerCheck.h"

#include <cstddef>
#include <cstdint>
#include <span>

using namespace velmotra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span answer(data, size);
    auto& shared = fuzz::SharedLink();
    static fuzz::QuietImmoView view;
    for (const auto unit : {KindEntry(UnitKind::Aps6).Trace, KindEntry(UnitKind::Aps61).Trace}) {
        shared.Load(answer);
        AnswerLine(unit, shared.Link.ResponseBuffer);
    }
    for (const ImmoProfile* profile : {&Aps6Profile(), &Aps61Profile()}) {
        ImmoAnswerCheck check(shared.Link, view, shared.Errors, shared.Log, *profile);
        for (const auto decoder : {&ImmoAnswerCheck::Data, &ImmoAnswerCheck::Faults, &ImmoAnswerCheck::Status,
                                   &ImmoAnswerCheck::InputState}) {
            // Every decoder starts from the answer as it came.
            shared.Load(answer);
            (check.*decoder)();
        }
    }
    return 0;
}
