#include "EngineRecords.h"

#include "LayoutsM797.h"
#include "LayoutsME1797.h"
#include "LayoutsMP70.h"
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
};

} // namespace

std::optional<RecordDecoding> RecordFor(int unitType, std::uint8_t record) {
    if (unitType < 0 || unitType >= 64) return std::nullopt;
    for (const auto& entry : Records)
        if (entry.Record == record && (entry.ForTypes >> unitType & 1))
            return RecordDecoding{entry.Target, entry.Layout()};
    return std::nullopt;
}

} // namespace velmotra
