#include "EngineRecords.h"

#include "LayoutsM797.h"
#include "LayoutsME1797.h"
#include "LayoutsMP70.h"
#include "LayoutsMikasGaz.h"
#include "LayoutsR83E2.h"

#include <initializer_list>

namespace velmotra {

namespace {

// A set of engine types as bits of their numbers.
constexpr std::uint64_t Types(std::initializer_list<int> types) {
    std::uint64_t set = 0;
    for (int t : types)
        set |= std::uint64_t{1} << t;
    return set;
}

struct RecordEntry {
    std::uint8_t Record;
    std::uint64_t ForTypes;
    RecordTarget Target;
    RecordLayout (*Layout)();
};

constexpr RecordEntry Records[] = {
    {0x01, Types({1, 7, 11}), RecordTarget::Params, R83LiveLayout},
    {0x01, Types({2, 8, 12}), RecordTarget::Params, [] { return E2LiveLayout(false); }},
    {0x01, Types({9}), RecordTarget::Params, [] { return E2LiveLayout(true); }},
    {0x03, Types({1, 2, 7, 8, 11, 12}), RecordTarget::Adc, [] { return R83E2AdcLayout(false); }},
    {0x03, Types({9}), RecordTarget::Adc, [] { return R83E2AdcLayout(true); }},
    {0x01, Types({5}), RecordTarget::Params, [] { return M797LiveLayout(false); }},
    {0x01, Types({6, 13}), RecordTarget::Params, [] { return M797LiveLayout(true); }},
    {0x03, Types({5, 6, 13}), RecordTarget::Adc, M797AdcLayout},
    {0x01, Types({3}), RecordTarget::Params, [] { return MP70LiveLayout(false); }},
    {0x01, Types({4}), RecordTarget::Params, [] { return MP70LiveLayout(true); }},
    {0x03, Types({3}), RecordTarget::Adc, [] { return MP70AdcLayout(false); }},
    {0x03, Types({4}), RecordTarget::Adc, [] { return MP70AdcLayout(true); }},
    {0x01, Types({10, 14}), RecordTarget::Params, ME1797LiveLayout},
    {0x03, Types({10, 14}), RecordTarget::Adc, ME1797AdcLayout},
    {0x02, Types({10, 14}), RecordTarget::Misfire, ME1797MisfireLayout},
    {0x07, Types({10, 14}), RecordTarget::Knock, ME1797KnockLayout},
    {0x01, Types({30}), RecordTarget::Params, [] { return MikasMainLayout(30); }},
    {0x07, Types({31}), RecordTarget::Params, [] { return MikasMainLayout(31); }},
    {0x07, Types({32}), RecordTarget::Params, [] { return MikasMainLayout(32); }},
    {0x08, Types({31}), RecordTarget::Params, [] { return MikasSecondLayout(31); }},
    {0x08, Types({32}), RecordTarget::Params, [] { return MikasSecondLayout(32); }},
    {0x03, Types({30}), RecordTarget::Adc, [] { return MikasAdcLayout(30); }},
    {0x03, Types({31}), RecordTarget::Adc, [] { return MikasAdcLayout(31); }},
    {0x03, Types({32}), RecordTarget::Adc, [] { return MikasAdcLayout(32); }},
    // The extra page's two grids: the left one takes the misfire grid's place, the right one the knock
    // grid's.
    {0x04, Types({30, 31, 32}), RecordTarget::Misfire, MikasExtraLeftLayout},
    {0x04, Types({30, 31, 32}), RecordTarget::Knock, MikasExtraRightLayout},
    // One answer of the GAZ unit fills the parameters, the ADC grid and both grids of the extra page.
    {0x01, Types({33}), RecordTarget::Params, GazLiveLayout},
    {0x01, Types({33}), RecordTarget::Adc, GazAdcLayout},
    {0x01, Types({33}), RecordTarget::Misfire, GazMisfireLayout},
    {0x01, Types({33}), RecordTarget::Knock, GazKnockLayout},
};

} // namespace

std::vector<RecordDecoding> RecordsFor(int unitType, std::uint8_t record) {
    std::vector<RecordDecoding> found;
    if (unitType < 0 || unitType >= 64) return found;
    for (const auto& entry : Records)
        if (entry.Record == record && (entry.ForTypes >> unitType & 1))
            found.push_back({entry.Target, entry.Layout()});
    return found;
}

} // namespace velmotra
