#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

namespace velmotra {

// One row of a description table: the two code bytes as one number (0x0102 for P0102) and its text. An
// empty text marks a code the unit family knows but has no description for: it still shows as a P-code.
struct FaultText {
    std::uint16_t Code;
    std::string_view Text;
};

// A description that replaces a table's own for the unit types in Types (bit n set for UnitType n).
struct FaultTypeText {
    std::uint16_t Code;
    std::uint64_t Types;
    std::string_view Text;
};

constexpr std::uint64_t UnitTypes(std::initializer_list<int> types) {
    std::uint64_t mask = 0;
    for (const int type : types)
        mask |= std::uint64_t{1} << type;
    return mask;
}

// Sorted by code, so that a lookup can search them.
std::span<const FaultText> FaultTextsA(); // R83 and E2 families
std::span<const FaultText> FaultTextsB(); // every other engine type
std::span<const FaultTypeText> FaultTypeTextsB();

} // namespace velmotra
