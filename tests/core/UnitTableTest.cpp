/*
 * Checks the unit-kind table. Each entry is found again by its own kind, has a unique name, has
 * addresses, a log name ending in ".log" and a caption, and has at least one unit-type number.
 * Lookup by name or by a number's decimal text must land on the same entry. Detection rows must
 * map equipment text to kinds. CoversEveryKind, checked at compile time, must accept only an array
 * that lists each kind once in enum order.
 */
#include "core/UnitTable.h"
#include "core/UnitTypes.h"

#include "engine/EngineTypeCases.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace velmotra {
namespace {

TEST(UnitTableTest, EveryKindHasItsNameAddressLogAndCaption) {
    std::set<std::string_view> names;
    for (const UnitKindEntry& entry : UnitKinds()) {
        // Entries are compared by address, so KindEntry must return the table's own entry rather
        // than a copy.
        EXPECT_EQ(&KindEntry(entry.Kind), &entry);
        // A set insert fails on a name already seen, which catches duplicate names.
        EXPECT_TRUE(names.insert(entry.Name).second) << entry.Name;
        EXPECT_FALSE(entry.Addresses.empty()) << entry.Name;
        EXPECT_TRUE(entry.LogName.ends_with(".log")) << entry.Name;
        EXPECT_FALSE(entry.Caption.empty()) << entry.Name;
        EXPECT_FALSE(UnitTypesOf(entry.Kind).empty()) << entry.Name;
    }
    // The table holds exactly these seven names.
    EXPECT_EQ(names,
              (std::set<std::string_view>{"engine", "aps6", "aps61", "body", "emur", "mando", "airbag"}));
}

struct KindCase {
    const char* Name;
    std::vector<int> Types;
    std::vector<std::uint8_t> Addresses;
    const char* Log;
};

// The engine's numbers in increasing order, from the engine types' cases.
std::vector<int> EngineTypes() {
    // The set removes repeats and sorts, so the engine's expected list is ascending with each
    // number once.
    std::set<int> types;
    for (const auto& c : test::EngineTypeCases)
        types.insert(c.UnitType);
    return {types.begin(), types.end()};
}

TEST(UnitTableTest, KindsCarryTheirNumbersAddressesAndLogs) {
    const KindCase cases[] = {
        {"engine", EngineTypes(), {0x10, 0x11}, "ECU.log"},
        {"aps6", {15}, {0xC0}, "aps6.log"},
        {"aps61", {16}, {0xC0, 0xA1}, "aps61.log"},
        {"body", {19}, {0xC0, 0xA0, 0xA1}, "eplux.log"},
        {"emur", {24}, {0x30, 0x60}, "emur.log"},
        {"mando", {25}, {0x04}, "mando.log"},
        {"airbag", {26}, {0x2C}, "pb.log"},
    };
    for (const KindCase& c : cases) {
        const UnitKindEntry* entry = FindUnitKind(c.Name);
        ASSERT_NE(entry, nullptr) << c.Name;
        EXPECT_EQ(UnitTypesOf(entry->Kind), c.Types) << c.Name;
        EXPECT_EQ(std::vector<std::uint8_t>(entry->Addresses.begin(), entry->Addresses.end()), c.Addresses);
        EXPECT_EQ(entry->LogName, c.Log) << c.Name;
        // Each number, written as decimal text, must find the same kind as its name does.
        for (int type : c.Types)
            EXPECT_EQ(FindUnitKind(std::to_string(type)), entry) << type;
    }
}

TEST(UnitTableTest, UnknownNamesAndNumbersFindNoKind) {
    // Lookup is exact: no other case, no padding, no trailing characters, and no numbers that have
    // no unit.
    for (const char* name : {"", "nosuch", "0", "99", "15x", "-1", "Engine", " aps6"})
        EXPECT_EQ(FindUnitKind(name), nullptr) << name;
}

TEST(UnitTableTest, DetectionRowsOpenTheirKinds) {
    const auto kind = [](EquipmentRow row, std::string_view text) {
        const UnitKindEntry* entry = KindOnRow(row, text);
        // Maps "no kind" to "-", so each case compares as a plain string.
        return entry ? std::string(entry->Name) : std::string("-");
    };
    EXPECT_EQ(kind(EquipmentRow::Immobilizer, "АПС6(4)"), "aps6");
    EXPECT_EQ(kind(EquipmentRow::Immobilizer, "АПС6.1"), "aps61");
    EXPECT_EQ(kind(EquipmentRow::Immobilizer, "АПС PRIORA"), "-");
    EXPECT_EQ(kind(EquipmentRow::Body, "Калина ЛЮКС"), "body");
    EXPECT_EQ(kind(EquipmentRow::Body, "Калина НОРМА"), "-");
    EXPECT_EQ(kind(EquipmentRow::Steering, "ЭМУР MANDO (Корея)"), "mando");
    EXPECT_EQ(kind(EquipmentRow::Steering, "ЭМУР ДААЗ"), "emur");
    // Some rows pick a kind without any text: an empty steering text gives emur and an empty
    // airbag text gives airbag. An empty climate text gives nothing.
    EXPECT_EQ(kind(EquipmentRow::Steering, ""), "emur");
    EXPECT_EQ(kind(EquipmentRow::Airbag, ""), "airbag");
    EXPECT_EQ(kind(EquipmentRow::Climate, ""), "-");
    EXPECT_EQ(kind(EquipmentRow::Abs, "ABS"), "-");
}

struct Keyed {
    UnitKind Kind;
};
constexpr Keyed Whole[] = {{UnitKind::Engine}, {UnitKind::Aps6},  {UnitKind::Aps61}, {UnitKind::Body},
                           {UnitKind::Emur},   {UnitKind::Mando}, {UnitKind::Airbag}};
constexpr Keyed Short[] = {{UnitKind::Engine}, {UnitKind::Aps6}};
// Holds every kind but swaps the second and third, so it tests order rather than membership.
constexpr Keyed Swapped[] = {{UnitKind::Engine}, {UnitKind::Aps61}, {UnitKind::Aps6},  {UnitKind::Body},
                             {UnitKind::Emur},   {UnitKind::Mando}, {UnitKind::Airbag}};
static_assert(CoversEveryKind(Whole));
static_assert(!CoversEveryKind(Short));
static_assert(!CoversEveryKind(Swapped));

} // namespace
} // namespace velmotra
