/*
 * Checks the unit-type table against the numbers in use. The engine numbers come from the shared
 * engine type cases and the others from a fixed list. The table must list exactly their union,
 * once each and in ascending order. Every other number from -1 to 100 must give no entry and no
 * engine. A parameter table checks each listed number's routing fields. The last tests check that
 * engine-only fields appear on engine entries alone and that each group's test order covers its
 * own entries.
 */
#include "core/UnitTypes.h"

#include "engine/EngineTypeCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace velmotra {
namespace {

// The numbers of the other kinds' units; the engine's come from the engine types' cases.
constexpr int OtherUnitTypes[] = {15, 16, 19, 24, 25, 26};

// Several engine cases may share a number, so the set keeps each number once.
std::set<int> EngineNumbers() {
    std::set<int> numbers;
    for (const auto& c : test::EngineTypeCases)
        numbers.insert(c.UnitType);
    return numbers;
}

// The full set of numbers the table must hold: engine numbers plus the other kinds' numbers.
std::set<int> UsedNumbers() {
    std::set<int> numbers = EngineNumbers();
    numbers.insert(std::begin(OtherUnitTypes), std::end(OtherUnitTypes));
    return numbers;
}

// Comparing against the sorted set requires the table to be ascending with no repeats.
TEST(UnitTypesTest, ListsEveryUsedNumberOnceInOrder) {
    std::vector<int> numbers;
    for (const UnitTypeEntry& entry : UnitTypeTable())
        numbers.push_back(entry.UnitType);
    const std::set<int> used = UsedNumbers();
    EXPECT_EQ(numbers, std::vector<int>(used.begin(), used.end()));
    // This list does not come from the cases, so losing a case whose number was the only one in
    // use makes this fail.
    for (int unitType :
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 19, 24, 25, 26, 30, 31, 32, 33})
        EXPECT_TRUE(used.contains(unitType)) << unitType << ": a number in use is never dropped";
}

TEST(UnitTypesTest, UnusedNumbersHaveNoEntry) {
    const std::set<int> used = UsedNumbers();
    // The range covers -1, 0, the unused 17 to 18 and 20 to 23, and everything past 33.
    for (int unitType = -1; unitType <= 100; ++unitType) {
        if (used.contains(unitType)) continue;
        EXPECT_EQ(FindUnitType(unitType), nullptr) << unitType;
        EXPECT_FALSE(IsEngineUnitType(unitType)) << unitType;
    }
}

// Both directions are checked: every engine number is an engine, and nothing else is.
TEST(UnitTypesTest, EveryEngineTypeIsAnEngineEntryAndNoOther) {
    const std::set<int> engines = EngineNumbers();
    for (int unitType = -1; unitType <= 100; ++unitType)
        EXPECT_EQ(IsEngineUnitType(unitType), engines.contains(unitType)) << unitType;
}

struct EntryCase {
    int UnitType;
    const char* RadioName;
    const char* RadioCaption;
    UnitGroup Group;
    // Compared with the entry's Kind field.
    UnitKind Window;
    const char* WindowClass;
    const char* EngineCaption;
    const char* SettingsFile;
    EngineFamily Family;
};

void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << "unit type " << c.UnitType;
}

class UnitTypeEntryTest : public testing::TestWithParam<EntryCase> {};

TEST_P(UnitTypeEntryTest, RoutesTheNumber) {
    const EntryCase& c = GetParam();
    const UnitTypeEntry* entry = FindUnitType(c.UnitType);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->RadioName, c.RadioName);
    EXPECT_EQ(entry->RadioCaption, c.RadioCaption);
    EXPECT_EQ(entry->Group, c.Group);
    EXPECT_EQ(entry->Kind, c.Window);
    EXPECT_EQ(entry->WindowClass, c.WindowClass);
    EXPECT_EQ(entry->EngineCaption, c.EngineCaption);
    EXPECT_EQ(entry->SettingsFile, c.SettingsFile);
    EXPECT_EQ(entry->Family, c.Family);
    // IsEngineUnitType must agree with the entry's kind for every listed number.
    EXPECT_EQ(IsEngineUnitType(c.UnitType), c.Window == UnitKind::Engine);
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, UnitTypeEntryTest,
    testing::Values(
        EntryCase{1, "M154R83", "Bosch М1.5.4 R83", UnitGroup::Vaz, UnitKind::Engine, "TECU",
                  " Диагностика ЭБУ Bosch M154 R83", "INI/m154r83.ini", EngineFamily::R83},
        EntryCase{3, "MP70E2", "Bosch МP 7.0 E2", UnitGroup::Vaz, UnitKind::Engine, "TECU",
                  " Диагностика ЭБУ Bosch MP7.0 EURO2", "INI/mp70e2.ini", EngineFamily::MP70},
        EntryCase{6, "M797E3", "Bosch М7.9.7 E3", UnitGroup::Vaz, UnitKind::Engine, "TECU",
                  " Диагностика ЭБУ Bosch M7.9.7 E3(E4)", "INI/m797e3.ini", EngineFamily::M797},
        EntryCase{9, "J72E2", "Январь 7.2 E2", UnitGroup::Vaz, UnitKind::Engine, "TECU",
                  " Диагностика ЭБУ Январь 7.2 E2", "INI/j72e2.ini", EngineFamily::E2Extended},
        EntryCase{11, "VS51R83", "Ителма VS5.1 R83", UnitGroup::Vaz, UnitKind::Engine, "TECU",
                  " Диагностика ЭБУ Ителма VS5.1 R83", "INI/ivs51r83.ini", EngineFamily::R83},
        EntryCase{14, "M74", "Ителма M74", UnitGroup::Vaz, UnitKind::Engine, "TECU",
                  " Диагностика ЭБУ M74 (Ителма)", "INI/m74.ini", EngineFamily::ME1797},
        EntryCase{15, "aps6", "АПС 6", UnitGroup::Vaz, UnitKind::Aps6, "TAPS6", "", "", EngineFamily::None},
        EntryCase{16, "aps61", "АПС 6.1", UnitGroup::Vaz, UnitKind::Aps61, "TAPS61", "", "",
                  EngineFamily::None},
        EntryCase{19, "EPKLux", "Электропакет КАЛИНА ЛЮКС", UnitGroup::Vaz, UnitKind::Body, "TEPLux", "", "",
                  EngineFamily::None},
        EntryCase{24, "EMUR", "ЭМУР Калуга/Махачкала", UnitGroup::Vaz, UnitKind::Emur, "TEMURForm", "", "",
                  EngineFamily::None},
        EntryCase{25, "Mando", "ЭМУР MANDO", UnitGroup::Vaz, UnitKind::Mando, "TEMUR2Form", "", "",
                  EngineFamily::None},
        EntryCase{26, "PB", "СНБП (подушки безопасности)", UnitGroup::Vaz, UnitKind::Airbag, "TPBForm", "",
                  "", EngineFamily::None},
        EntryCase{30, "M11E2", "Микас 11E2, VS8", UnitGroup::Gaz, UnitKind::Engine, "TECU",
                  " Диагностика ЭБУ Микас 11Е2, VS8", "INI/m11e2.ini", EngineFamily::Mikas11},
        EntryCase{32, "M11ET", "Микас 11ET", UnitGroup::Gaz, UnitKind::Engine, "TECU",
                  " Диагностика ЭБУ Микас 11ET (EURO3, электр. дроссель)", "INI/m11et.ini",
                  EngineFamily::Mikas11},
        EntryCase{33, "ME1797G", "ME 17.9.7", UnitGroup::Gaz, UnitKind::Engine, "TECU",
                  " Диагностика ЭБУ Bosch ME17.9.7 GAZ/UAZ", "INI/me1797g.ini", EngineFamily::ME1797Gaz}));

TEST(UnitTypesTest, EngineEntriesNameTheirWindowAndSettings) {
    for (const UnitTypeEntry& entry : UnitTypeTable()) {
        // Each of the three checks is an equality, so a non-engine entry must have an empty
        // caption, no INI file and Family None.
        const bool engine = entry.Kind == UnitKind::Engine;
        EXPECT_EQ(!entry.EngineCaption.empty(), engine) << entry.UnitType;
        EXPECT_EQ(entry.SettingsFile.starts_with("INI/") && entry.SettingsFile.ends_with(".ini"), engine)
            << entry.UnitType;
        EXPECT_EQ(entry.Family != EngineFamily::None, engine) << entry.UnitType;
    }
}

TEST(UnitTypesTest, EachButtonTestsExactlyItsGroupInItsOrder) {
    // The captions are compared with their leading and trailing spaces.
    EXPECT_EQ(UnitGroupCaption(UnitGroup::Vaz), " Группа ВАЗ ");
    EXPECT_EQ(UnitGroupCaption(UnitGroup::Gaz), " Группа ГАЗ, УАЗ ");
    const auto vaz = UnitGroupTestOrder(UnitGroup::Vaz);
    const auto gaz = UnitGroupTestOrder(UnitGroup::Gaz);
    // The engine types first, in their cases' order, then the other units.
    std::vector<int> vazOrder;
    std::vector<int> gazOrder;
    // Engine numbers go to their group's expected list in the order of the engine cases.
    for (const auto& c : test::EngineTypeCases) {
        const UnitTypeEntry* entry = FindUnitType(c.UnitType);
        ASSERT_NE(entry, nullptr) << c.UnitType;
        (entry->Group == UnitGroup::Vaz ? vazOrder : gazOrder).push_back(c.UnitType);
    }
    // Only the VAZ order is followed by the other units, so the GAZ order holds only engine
    // numbers.
    vazOrder.insert(vazOrder.end(), std::begin(OtherUnitTypes), std::end(OtherUnitTypes));
    EXPECT_EQ(std::vector<int>(vaz.begin(), vaz.end()), vazOrder);
    EXPECT_EQ(std::vector<int>(gaz.begin(), gaz.end()), gazOrder);
    // Each group's test order must cover exactly the table entries of that group, with no more and
    // no fewer.
    for (UnitGroup group : {UnitGroup::Vaz, UnitGroup::Gaz}) {
        std::set<int> tested;
        for (int unitType : UnitGroupTestOrder(group))
            tested.insert(unitType);
        std::set<int> members;
        for (const UnitTypeEntry& entry : UnitTypeTable())
            if (entry.Group == group) members.insert(entry.UnitType);
        EXPECT_EQ(tested, members);
    }
}

} // namespace
} // namespace velmotra
