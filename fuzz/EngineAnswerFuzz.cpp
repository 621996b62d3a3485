// An engine unit's answer, decoded by the engine type and on the window page the input's first two bytes
// choose: [unit type][page][answer]. A unit type with no profile picks one by its remainder, so that every
// byte value reaches some type.

#include "FuzzSupport.h"

#include "core/UnitTable.h"

#include "engine/ECUAnswerCheck.h"
#include "engine/EngineCatalogue.h"
#include "engine/EngineFaults.h"
#include "engine/EngineRequests.h"

#include <cstddef>
#include <cstdint>
#include <span>

using namespace velmotra;

namespace {

const EngineProfile& ProfileFor(std::uint8_t unitType) {
    if (const auto* profile = FindEngineProfile(unitType)) return *profile;
    const auto profiles = EngineProfiles();
    return profiles[unitType % profiles.size()];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const auto& profile = ProfileFor(data[0]);
    const std::span answer(data + 2, size - 2);
    DecodeFaultAnswer(answer, profile.UnitType);

    auto& shared = fuzz::SharedLink();
    shared.Load(answer);
    AnswerLine(KindEntry(UnitKind::Engine).Trace, shared.Link.ResponseBuffer);
    static fuzz::QuietEngineView view;
    static EngineRequests requests;
    requests.Page = data[1] % (PageExtra + 1);
    ECUAnswerCheck decoder(shared.Link, view, requests, shared.Errors, shared.Log, profile.UnitType, ".");
    decoder.Examine();
    return 0;
}
