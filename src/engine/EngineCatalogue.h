#pragma once

#include "engine/EngineProfile.h"

#include <cstdint>
#include <span>
#include <vector>

namespace velmotra {

// The profile of an engine unit type; nullptr for every other number (0, the other units, unused numbers).
const EngineProfile* FindEngineProfile(int unitType);

// Every engine profile, in unit-type order.
std::span<const EngineProfile> EngineProfiles();

// The members of predefined set `set` (0 for "Набор параметров 1") that the type has, in display order.
// Numbers past the type's parameter list are left out, so that no empty row or graph is shown for them.
std::vector<std::int32_t> SetEntries(const EngineProfile& profile, int set);

// Whether actuator list item `item` takes the value slider instead of the on/off buttons.
bool IsSliderItem(const EngineProfile& profile, int item);
// The same on one page (EnginePage): some items keep the buttons on the graph page.
bool IsSliderItem(const EngineProfile& profile, int item, int page);

} // namespace velmotra
