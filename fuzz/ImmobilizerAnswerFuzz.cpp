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
        for (const auto read : {ImmoRead::Data, ImmoRead::Faults, ImmoRead::Status, ImmoRead::InputState}) {
            // Every reading starts from the answer as it came, answered or not.
            const ImmoExpect expect{.Read = read, .EvenUnanswered = true};
            ImmoAnswerCheck check(shared.Link, view, shared.Errors, shared.Log, *profile, expect);
            shared.Load(answer);
            check.Examine();
        }
    }
    return 0;
}
