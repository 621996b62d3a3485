#pragma once

#include "core/UnitTable.h"

#include <span>
#include <string_view>
#include <vector>

namespace velmotra {

// The radio-button groups of the unit selection dialog.
enum class UnitGroup { Vaz, Gaz };

// Engine types of one family share one record layout and, apart from listed differences, one profile.
enum class EngineFamily { None, R83, E2, E2Extended, MP70, M797, ME1797, ME1797Gaz, Mikas11 };

// One number of the program-wide unit-type numbering. 0 is "nothing chosen"; numbers not listed are unused.
struct UnitTypeEntry {
    int UnitType;
    std::string_view RadioName;    // the radio button's name
    std::string_view RadioCaption; // the radio button's caption
    UnitGroup Group;
    UnitKind Kind; // the window a unit-type number opens is its kind's
    std::string_view WindowClass;
    // Engine types only: the engine window's caption, its settings file relative to the program folder, and
    // the family.
    std::string_view EngineCaption{};
    std::string_view SettingsFile{};
    EngineFamily Family = EngineFamily::None;
};

// Every used number, in increasing order.
std::span<const UnitTypeEntry> UnitTypeTable();
// nullptr for 0 and for unused numbers.
const UnitTypeEntry* FindUnitType(int unitType);

// The group box caption, e.g. " Группа ВАЗ ".
std::string_view UnitGroupCaption(UnitGroup group);
// The order in which the group's "Диагностика" button tests its radio buttons; the first checked one wins.
std::span<const int> UnitGroupTestOrder(UnitGroup group);

bool IsEngineUnitType(int unitType);

// A unit kind by console name or by one of its unit-type numbers written in decimal; nullptr for anything
// else.
const UnitKindEntry* FindUnitKind(std::string_view nameOrType);
// The unit-type numbers that open a unit of this kind, in increasing order.
std::vector<int> UnitTypesOf(UnitKind kind);

} // namespace velmotra
