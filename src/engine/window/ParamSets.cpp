/*
 * Converts a parameter set to and from the comma text kept in the settings file, and applies the
 * check list's ticks to a user set. Parsing copes with hand-edited text by dropping bad, duplicate
 * or out-of-range numbers instead of failing.
 */
#include "ParamSets.h"

#include <algorithm>
#include <charconv>

namespace velmotra {

namespace {

constexpr std::size_t SetTextLength = 500;

} // namespace

std::string SetText(const ParamSet& set) {
    if (set.empty()) return {};
    std::string text = std::to_string(set.size()) + ',';
    for (const int member : set)
        text += std::to_string(member) + ',';
    return text;
}

ParamSet ParseSetText(std::string_view text, int paramCount) {
    text = text.substr(0, std::min(text.size(), SetTextLength));
    std::vector<int> numbers;
    std::size_t at = 0;
    while (at < text.size()) {
        // An empty field, or anything other than a whole number up to the next comma, ends the
        // parse, and the numbers read so far are kept.
        const std::size_t comma = std::min(text.find(',', at), text.size());
        int value = 0;
        const char* first = text.data() + at;
        const char* last = text.data() + comma;
        const auto [end, ec] = std::from_chars(first, last, value);
        if (ec != std::errc() || end != last) break;
        numbers.push_back(value);
        at = comma + 1;
    }
    ParamSet set;
    if (numbers.empty()) return set;
    // The leading count is capped by the numbers actually present. "3,0,4,12," yields 0, 4 and 12,
    // "5,1,2," yields just 1 and 2, and a negative count yields the empty set.
    const std::size_t count =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(numbers[0], 0)), numbers.size() - 1);
    for (std::size_t i = 1; i <= count; ++i) {
        const int member = numbers[i];
        if (member >= 0 && member < paramCount && std::ranges::find(set, member) == set.end())
            set.push_back(member);
    }
    return set;
}

SetEdit EditUserSet(ParamSet set, const std::vector<bool>& ticked, std::size_t limit) {
    SetEdit edit;
    for (std::size_t i = 0; i < ticked.size(); ++i) {
        const int item = static_cast<int>(i);
        const auto found = std::ranges::find(set, item);
        if (ticked[i] && found == set.end()) {
            // Hitting the limit ends the walk, so items after this one are neither added nor
            // removed.
            if (set.size() >= limit) {
                edit.LimitHit = true;
                break;
            }
            set.push_back(item);
        } else if (!ticked[i] && found != set.end()) {
            set.erase(found);
        }
    }
    edit.Set = std::move(set);
    return edit;
}

} // namespace velmotra
