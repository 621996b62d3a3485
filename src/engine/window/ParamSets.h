#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmotra {

// A set of parameter numbers in display order.
using ParamSet = std::vector<int>;

// The window's sets: nine predefined ones, then the graphs page's and the table page's user sets.
inline constexpr int GraphUserSet = 9;
inline constexpr int TableUserSet = 10;
inline constexpr std::size_t GraphLimit = 8;

// A user set as the settings file keeps it: the count, then each member, every number followed by a
// comma ("3,0,4,12,"); the empty set is the empty text.
std::string SetText(const ParamSet& set);
// The set back from its text, read from at most the first 500 characters. Members outside 0..count-1 and
// anything that is not a number are left out, so a file edited by hand cannot name a missing parameter.
ParamSet ParseSetText(std::string_view text, int paramCount);

// A user set after the user ticked or unticked check-list items: walking the items in order, a ticked item
// not yet in the set is appended, an unticked one in it is removed. So the set lists the parameters in
// the order they were ticked. A tick past `limit` members stops the walk and is not added.
struct SetEdit {
    ParamSet Set;
    bool LimitHit = false;
};
SetEdit EditUserSet(ParamSet set, const std::vector<bool>& ticked, std::size_t limit);

} // namespace velmotra
