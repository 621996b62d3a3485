/*
 * Holds the program-wide table of unit-type numbers. Each number ties a radio button of the
 * selection dialog to a group, a unit kind and a window class, and an engine number also to a
 * window caption, a settings file and a family. Lookups by number scan the table linearly, and
 * UnitTypeTable and UnitTypesOf keep its increasing order. Each group has its own order for
 * testing its buttons, and FindUnitKind leads a console name or a decimal type number to the same
 * kind entry.
 */
#include "core/UnitTypes.h"

#include <algorithm>
#include <charconv>

namespace velmotra {

namespace {

// Kept in increasing UnitType order, with gaps: 17, 18, 20 to 23 and 27 to 29 are absent, so
// FindUnitType returns nullptr for them. Non-engine entries leave EngineCaption and SettingsFile
// empty and Family at None through the struct's defaults.
constexpr UnitTypeEntry Entries[] = {
    {1, "M154R83", "Bosch М1.5.4 R83", UnitGroup::Vaz, UnitKind::Engine, "TECU",
     " Диагностика ЭБУ Bosch M154 R83", "INI/m154r83.ini", EngineFamily::R83},
    {2, "M154E2", "Bosch М1.5.4 E2", UnitGroup::Vaz, UnitKind::Engine, "TECU",
     " Диагностика ЭБУ Bosch M154 E2", "INI/m154e2.ini", EngineFamily::E2},
    {3, "MP70E2", "Bosch МP 7.0 E2", UnitGroup::Vaz, UnitKind::Engine, "TECU",
     " Диагностика ЭБУ Bosch MP7.0 EURO2", "INI/mp70e2.ini", EngineFamily::MP70},
    {4, "MP70E3", "Bosch МP 7.0 E3", UnitGroup::Vaz, UnitKind::Engine, "TECU",
     " Диагностика ЭБУ Bosch MP7.0 EURO3", "INI/mp70e3.ini", EngineFamily::MP70},
    {5, "M797E2", "Bosch М7.9.7 E2", UnitGroup::Vaz, UnitKind::Engine, "TECU",
     " Диагностика ЭБУ Bosch M7.9.7 E2", "INI/m797e2.ini", EngineFamily::M797},
    {6, "M797E3", "Bosch М7.9.7 E3", UnitGroup::Vaz, UnitKind::Engine, "TECU",
     " Диагностика ЭБУ Bosch M7.9.7 E3(E4)", "INI/m797e3.ini", EngineFamily::M797},
    {7, "J51R83", "Январь 5.1 R83", UnitGroup::Vaz, UnitKind::Engine, "TECU",
     " Диагностика ЭБУ Январь 5.1 R83", "INI/j51r83.ini", EngineFamily::R83},
    {8, "J51E2", "Январь 5.1 E2", UnitGroup::Vaz, UnitKind::Engine, "TECU", " Диагностика ЭБУ Январь 5.1 E2",
     "INI/j51e2.ini", EngineFamily::E2},
    {9, "J72E2", "Январь 7.2 E2", UnitGroup::Vaz, UnitKind::Engine, "TECU", " Диагностика ЭБУ Январь 7.2 E2",
     "INI/j72e2.ini", EngineFamily::E2Extended},
    {10, "ME1797", "Bosch МE17.9.7", UnitGroup::Vaz, UnitKind::Engine, "TECU",
     " Диагностика ЭБУ Bosch ME17.9.7", "INI/me1797.ini", EngineFamily::ME1797},
    {11, "VS51R83", "Ителма VS5.1 R83", UnitGroup::Vaz, UnitKind::Engine, "TECU",
     " Диагностика ЭБУ Ителма VS5.1 R83", "INI/ivs51r83.ini", EngineFamily::R83},
    {12, "VS51E2", "Ителма VS5.1 E2", UnitGroup::Vaz, UnitKind::Engine, "TECU",
     " Диагностика ЭБУ Ителма VS5.1 E2", "INI/ivs51e2.ini", EngineFamily::E2},
    {13, "M73E3", "Ителма/Автел M73 E3", UnitGroup::Vaz, UnitKind::Engine, "TECU",
     " Диагностика ЭБУ Ителма/Автел M73 E3", "INI/m73e3.ini", EngineFamily::M797},
    {14, "M74", "Ителма M74", UnitGroup::Vaz, UnitKind::Engine, "TECU", " Диагностика ЭБУ M74 (Ителма)",
     "INI/m74.ini", EngineFamily::ME1797},
    {15, "aps6", "АПС 6", UnitGroup::Vaz, UnitKind::Aps6, "TAPS6"},
    {16, "aps61", "АПС 6.1", UnitGroup::Vaz, UnitKind::Aps61, "TAPS61"},
    {19, "EPKLux", "Электропакет КАЛИНА ЛЮКС", UnitGroup::Vaz, UnitKind::Body, "TEPLux"},
    {24, "EMUR", "ЭМУР Калуга/Махачкала", UnitGroup::Vaz, UnitKind::Emur, "TEMURForm"},
    {25, "Mando", "ЭМУР MANDO", UnitGroup::Vaz, UnitKind::Mando, "TEMUR2Form"},
    {26, "PB", "СНБП (подушки безопасности)", UnitGroup::Vaz, UnitKind::Airbag, "TPBForm"},
    {30, "M11E2", "Микас 11E2, VS8", UnitGroup::Gaz, UnitKind::Engine, "TECU",
     " Диагностика ЭБУ Микас 11Е2, VS8", "INI/m11e2.ini", EngineFamily::Mikas11},
    {31, "M11MT", "Микас 11MT", UnitGroup::Gaz, UnitKind::Engine, "TECU",
     " Диагностика ЭБУ Микас 11MT (EURO3, мех. дроссель)", "INI/m11mt.ini", EngineFamily::Mikas11},
    {32, "M11ET", "Микас 11ET", UnitGroup::Gaz, UnitKind::Engine, "TECU",
     " Диагностика ЭБУ Микас 11ET (EURO3, электр. дроссель)", "INI/m11et.ini", EngineFamily::Mikas11},
    {33, "ME1797G", "ME 17.9.7", UnitGroup::Gaz, UnitKind::Engine, "TECU",
     " Диагностика ЭБУ Bosch ME17.9.7 GAZ/UAZ", "INI/me1797g.ini", EngineFamily::ME1797Gaz},
};

// Lists every Vaz number of the table once, but 10 is tested right after 6 rather than after 9.
constexpr int VazOrder[] = {1, 2, 3, 4, 5, 6, 10, 7, 8, 9, 11, 12, 13, 14, 15, 16, 19, 24, 25, 26};
// Gaz testing starts with 33, then goes through 30 to 32.
constexpr int GazOrder[] = {33, 30, 31, 32};

} // namespace

std::span<const UnitTypeEntry> UnitTypeTable() {
    return Entries;
}

const UnitTypeEntry* FindUnitType(int unitType) {
    const auto* found = std::find_if(std::begin(Entries), std::end(Entries),
                                     [unitType](const UnitTypeEntry& e) { return e.UnitType == unitType; });
    return found == std::end(Entries) ? nullptr : found;
}

std::string_view UnitGroupCaption(UnitGroup group) {
    // Any group other than Vaz gets the Gaz caption, and likewise the Gaz test order below.
    return group == UnitGroup::Vaz ? " Группа ВАЗ " : " Группа ГАЗ, УАЗ ";
}

std::span<const int> UnitGroupTestOrder(UnitGroup group) {
    if (group == UnitGroup::Vaz) return VazOrder;
    return GazOrder;
}

// False for 0 and for unused numbers, since FindUnitType gives nullptr for them.
bool IsEngineUnitType(int unitType) {
    const UnitTypeEntry* entry = FindUnitType(unitType);
    return entry && entry->Kind == UnitKind::Engine;
}

// A string that from_chars reads completely as an int (digits, optionally led by a minus) is taken
// as a type number and is never compared with names. So "1" gives the engine entry, and "-3" or
// "17" give nullptr. Anything else falls through to the name comparison, for example "aps61",
// "+1", " 1", an empty string, or a number too large for int.
const UnitKindEntry* FindUnitKind(std::string_view nameOrType) {
    int type = 0;
    const char* end = nameOrType.data() + nameOrType.size();
    const auto [stop, ec] = std::from_chars(nameOrType.data(), end, type);
    if (ec == std::errc() && stop == end) {
        const UnitTypeEntry* entry = FindUnitType(type);
        return entry ? &KindEntry(entry->Kind) : nullptr;
    }
    for (const UnitKindEntry& entry : UnitKinds())
        if (entry.Name == nameOrType) return &entry;
    return nullptr;
}

// Scans the table in its order, so the result is increasing. Engine gives eighteen numbers (1 to
// 14 and 30 to 33), and Mando gives only 25.
std::vector<int> UnitTypesOf(UnitKind kind) {
    std::vector<int> types;
    for (const UnitTypeEntry& entry : UnitTypeTable())
        if (entry.Kind == kind) types.push_back(entry.UnitType);
    return types;
}

} // namespace velmotra
