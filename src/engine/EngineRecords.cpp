#include "EngineRecords.h"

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
