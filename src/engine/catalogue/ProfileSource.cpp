/*
 * Helpers that the family tables use to assemble parameter sets and lists. Run makes an inclusive
 * range of numbers, for example Run(3, 5) gives {3, 4, 5}. Each Join overload appends its pieces
 * in the order given, and the two span overloads share one template.
 */
#include "ProfileSource.h"

namespace velmotra::catalogue {

namespace {

template <typename T> std::vector<T> Concatenate(std::initializer_list<std::span<const T>> pieces) {
    std::vector<T> joined;
    for (const auto& piece : pieces)
        joined.insert(joined.end(), piece.begin(), piece.end());
    return joined;
}

} // namespace

ParamSet Run(std::int32_t first, std::int32_t last) {
    ParamSet numbers;
    // When first is greater than last, the loop never runs and the set is empty.
    for (std::int32_t n = first; n <= last; ++n)
        numbers.push_back(n);
    return numbers;
}

ParamSet Join(std::initializer_list<ParamSet> pieces) {
    ParamSet joined;
    for (const auto& piece : pieces)
        joined.insert(joined.end(), piece.begin(), piece.end());
    return joined;
}

std::vector<ParamRow> Join(std::initializer_list<std::span<const ParamRow>> pieces) {
    return Concatenate(pieces);
}

std::vector<std::string_view> Join(std::initializer_list<std::span<const std::string_view>> pieces) {
    return Concatenate(pieces);
}

} // namespace velmotra::catalogue
