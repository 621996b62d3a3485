/*
 * Checks the engine catalogue against fixed expectations: which unit types have a profile, the
 * records each page polls, per-family list sizes, parameter and row texts, graph scales,
 * predefined parameter sets, actuator identifiers, the passport layout and which types share
 * storage. The list of engine types comes from the shared EngineTypeCases table and is sorted and
 * deduplicated once, at static initialisation. The Profile helper turns a failed FindEngineProfile
 * lookup into an exception, so each test can use a profile directly. Each parameterised suite
 * pairs a plain case struct with a PrintTo overload, so a failure names the unit type instead of
 * dumping raw bytes. Tests only read the catalogue through const references, so they do not depend
 * on run order.
 */
#include "EngineTypeCases.h"
#include "core/UnitTypes.h"
#include "engine/EngineCatalogue.h"
#include "engine/EngineRecords.h"
#include "engine/EngineRequests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmotra {
namespace {

// Every engine type in increasing order.
const std::vector<int> EngineTypes = [] {
    // A set both drops repeated unit types, since several cases may name the same type, and keeps
    // them ascending. The lookup test relies on that order when it compares against a scan from
    // low to high numbers.
    std::set<int> types;
    for (const auto& c : test::EngineTypeCases)
        types.insert(c.UnitType);
    // Built once by an immediately invoked lambda, so every test sees the same vector without
    // recomputing it.
    return std::vector<int>(types.begin(), types.end());
}();

// Throws instead of returning null, so a missing type shows up as a test failure with the type
// number in the message. Without it, tests that index the result would dereference a null pointer.
const EngineProfile& Profile(int unitType) {
    const EngineProfile* profile = FindEngineProfile(unitType);
    if (!profile) throw std::runtime_error("no profile for unit type " + std::to_string(unitType));
    return *profile;
}

// Counts UTF-8 code points by counting every byte that is not a continuation byte (bit pattern
// 10xxxxxx). For example, "Контрольная сумма ПЗУ" is 40 bytes (19 two-byte Cyrillic letters and 2
// spaces) but 21 code points. The length limit on short names is therefore measured in characters,
// not bytes.
std::size_t CodePoints(std::string_view text) {
    std::size_t count = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

// ---- Lookup ----

TEST(EngineCatalogueTest, HasAProfileForEveryEngineTypeAndNoOther) {
    // Collects, in increasing order, every number in a range wider than any engine type that
    // yields a profile. A profile registered under a stray number would appear here and break the
    // equality with EngineTypes.
    std::vector<int> found;
    // Both ends lie outside every known type, so the scan also proves that nothing answers just
    // below or above the known numbers.
    for (int unitType = -1; unitType <= 40; ++unitType)
        if (const EngineProfile* profile = FindEngineProfile(unitType)) {
            // A profile must carry the number it was looked up by. A table entry filed under the
            // wrong key would fail here.
            EXPECT_EQ(profile->UnitType, unitType);
            found.push_back(unitType);
        }
    // The scan order and the sorted EngineTypes are both ascending, so this equality checks the
    // set of types and their count together.
    EXPECT_EQ(found, EngineTypes);
    // A literal list that does not depend on EngineTypeCases. If that shared table lost a type,
    // the equality above would still pass, but this check would not.
    for (int unitType : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 30, 31, 32, 33})
        EXPECT_NE(FindEngineProfile(unitType), nullptr) << unitType;
    // ASSERT stops the test before the loop below can index EngineProfiles() past its end when the
    // sizes differ.
    ASSERT_EQ(EngineProfiles().size(), std::size(EngineTypes));
    // EngineProfiles() must be stored in ascending unit-type order, the same order as EngineTypes.
    for (std::size_t i = 0; i < std::size(EngineTypes); ++i)
        EXPECT_EQ(EngineProfiles()[i].UnitType, EngineTypes[i]);
}

// The caption and settings file must be the unit-type table's own strings for that number, not
// separate copies that could drift.
TEST(EngineCatalogueTest, CaptionAndSettingsFileComeFromTheUnitTypeTable) {
    for (int unitType : EngineTypes) {
        const UnitTypeEntry* entry = FindUnitType(unitType);
        // ASSERT ends the whole test at the first type the unit-type table lacks, because the
        // lines after it read through the entry pointer.
        ASSERT_NE(entry, nullptr) << unitType;
        EXPECT_EQ(Profile(unitType).Caption, entry->EngineCaption) << unitType;
        EXPECT_EQ(Profile(unitType).SettingsFile, entry->SettingsFile) << unitType;
    }
    // The expected caption begins with a blank, so any trimming of captions would fail here.
    EXPECT_EQ(Profile(14).Caption, " Диагностика ЭБУ M74 (Ителма)");
    EXPECT_EQ(Profile(11).SettingsFile, "INI/ivs51r83.ini");
}

// Every engine number of the unit-type table has a profile, and only those: a type left out of the catalogue
// would open an empty window.
TEST(EngineCatalogueTest, EveryEngineUnitTypeHasAProfile) {
    // Checks both directions at once. An engine entry without a profile fails, and so does a
    // profile for an entry of another kind.
    for (const UnitTypeEntry& entry : UnitTypeTable())
        EXPECT_EQ(FindEngineProfile(entry.UnitType) != nullptr, entry.Kind == UnitKind::Engine)
            << entry.UnitType;
}

// ---- Records and pages ----

bool Asks(std::span<const std::uint8_t> records, std::uint8_t record) {
    // A linear search is enough here, because a page polls only a few records.
    return std::find(records.begin(), records.end(), record) != records.end();
}

// The records a page asks for are those whose decodings fill its views: nothing asked goes unread, nothing
// read goes unasked, and every decoding has rows.
TEST(EngineCatalogueTest, EveryTypesPagesAskForTheRecordsTheirViewsRead) {
    // For each profile, checks every decoding and then every record that the table and graph pages
    // poll.
    for (const EngineProfile& p : EngineProfiles()) {
        SCOPED_TRACE(p.UnitType);
        // A profile with no decodings would make every flag below false and hide the reason, so
        // this stops that profile's checks up front.
        ASSERT_FALSE(p.Records.empty());
        bool params = false, adc = false, misfire = false, knock = false;
        for (const RecordDecoding& d : p.Records) {
            // Sums the rows of all parts of a decoding's layout. A decoding whose parts are all
            // empty would fill no view.
            std::size_t rows = 0;
            for (const auto& part : d.Layout.Parts)
                rows += part.size();
            EXPECT_GT(rows, 0u) << "record " << int{d.Record};
            switch (d.Target) {
            case RecordTarget::Params:
                params = true;
                // Parameter records feed both the table and the graph, so they must be polled on
                // both pages.
                EXPECT_TRUE(Asks(p.Polled.Table, d.Record) && Asks(p.Polled.Graph, d.Record));
                break;
            case RecordTarget::Adc:
                adc = true;
                // ADC values appear only on the table page, so only that page must poll them.
                EXPECT_TRUE(Asks(p.Polled.Table, d.Record));
                break;
            case RecordTarget::Misfire:
            case RecordTarget::Knock:
                (d.Target == RecordTarget::Misfire ? misfire : knock) = true;
                EXPECT_TRUE(Asks(p.Polled.Extra, d.Record));
                break;
            }
        }
        // Every type must decode at least one parameter record.
        EXPECT_TRUE(params);
        // An ADC decoding exists exactly when the profile has ADC row captions. A decoding with no
        // rows, or rows with no decoding, fails here.
        EXPECT_EQ(adc, !p.AdcRows.empty());
        // Misfire and knock decodings must both exist exactly when the type has the extra page.
        // Having only one of them fails one of these two lines.
        EXPECT_EQ(misfire, p.ExtraPage);
        EXPECT_EQ(knock, p.ExtraPage);
        // Each span is copied by value, which copies only a pointer and a length. This is the
        // reverse direction for the table and graph pages: every record polled there must have at
        // least one decoding.
        for (const auto page : {p.Polled.Table, p.Polled.Graph})
            for (std::uint8_t record : page)
                EXPECT_FALSE(RecordsFor(p, record).empty()) << "record " << int{record};
    }
}

// The record lists each page of one unit type polls, plus the two per-type special steps, compared
// by value against the profile.
struct PollCase {
    int UnitType;
    std::vector<std::uint8_t> Table, Graph, Extra;
    bool SecurityAccess, SetsTimings;
};

// Found by Google Test through argument-dependent lookup and used to label each parameterised case
// in the output.
void PrintTo(const PollCase& c, std::ostream* os) {
    *os << "unit type " << c.UnitType;
}

class PollTest : public testing::TestWithParam<PollCase> {};

TEST_P(PollTest, AsksItsFamilysRecordsWithItsSpecialSteps) {
    const PollCase& c = GetParam();
    const EngineProfile& p = Profile(c.UnitType);
    // The profile stores spans, so each one is copied into a vector to use vector equality and get
    // readable failure output.
    EXPECT_EQ(std::vector<std::uint8_t>(p.Polled.Table.begin(), p.Polled.Table.end()), c.Table);
    EXPECT_EQ(std::vector<std::uint8_t>(p.Polled.Graph.begin(), p.Polled.Graph.end()), c.Graph);
    EXPECT_EQ(std::vector<std::uint8_t>(p.Polled.Extra.begin(), p.Polled.Extra.end()), c.Extra);
    EXPECT_EQ(p.SecurityAccess, c.SecurityAccess);
    EXPECT_EQ(p.SetsTimings, c.SetsTimings);
}

// Most types poll records 3 and 1 on the table page. Types 31 and 32 instead poll 3, 7 and 8 and
// are the only ones listed with security access, and only types 3 and 4 set timings. Type 33 polls
// record 1 on all three pages.
INSTANTIATE_TEST_SUITE_P(Types, PollTest,
                         testing::Values(PollCase{1, {3, 1}, {1}, {2, 7}, false, false},
                                         PollCase{9, {3, 1}, {1}, {2, 7}, false, false},
                                         PollCase{3, {3, 1}, {1}, {2, 7}, false, true},
                                         PollCase{4, {3, 1}, {1}, {2, 7}, false, true},
                                         PollCase{13, {3, 1}, {1}, {2, 7}, false, false},
                                         PollCase{14, {3, 1}, {1}, {2, 7}, false, false},
                                         PollCase{30, {3, 1}, {1}, {4}, false, false},
                                         PollCase{31, {3, 7, 8}, {7, 8}, {4}, true, false},
                                         PollCase{32, {3, 7, 8}, {7, 8}, {4}, true, false},
                                         PollCase{33, {1}, {1}, {1}, false, false}));

// Unit type 30's lamp takes a value on the table page but keeps the buttons on the graph page.
TEST(EngineCatalogueTest, ASliderItemMayKeepTheButtonsOnTheGraphPage) {
    // Counts matches across all profiles, so a second item with the lamp text, or none, fails at
    // the end.
    int lamps = 0;
    for (const EngineProfile& p : EngineProfiles())
        for (int item = 0; item < static_cast<int>(p.ActuatorItems.size()); ++item) {
            // The lamp is found by its text and type, not by index, so the check still holds if
            // the item list is reordered.
            const bool lamp = p.UnitType == 30 && p.ActuatorItems[item] == "Лампа индикации неисправностей";
            // On the table page, the page-aware query must give the same answer as the page-less
            // one for every item of every type.
            EXPECT_EQ(IsSliderItem(p, item, PageTable), IsSliderItem(p, item)) << p.UnitType << " " << item;
            // On the graph page, the answer is the same except for the one lamp item, which loses
            // its slider there.
            EXPECT_EQ(IsSliderItem(p, item, PageGraph), IsSliderItem(p, item) && !lamp)
                << p.UnitType << " " << item;
            if (lamp) {
                // The lamp must be a slider item overall. Otherwise the graph-page exception would
                // be empty.
                EXPECT_TRUE(IsSliderItem(p, item));
                ++lamps;
            }
        }
    EXPECT_EQ(lamps, 1);
}

// ---- The family table ----

struct CountCase {
    int UnitType;
    std::size_t Params, CheckList, GraphList, AdcRows, Actuators;
    int DropDownRows;
    bool ExtraPage;
    std::size_t MisfireRows, KnockRows;
    std::uint8_t Address;
};

void PrintTo(const CountCase& c, std::ostream* os) {
    *os << "unit type " << c.UnitType;
}

class FamilyCountTest : public testing::TestWithParam<CountCase> {};

TEST_P(FamilyCountTest, MatchesTheFamilyTable) {
    const CountCase& c = GetParam();
    const EngineProfile& p = Profile(c.UnitType);
    EXPECT_EQ(p.ParamNames.size(), c.Params);
    // One graph scale per parameter, so the scale list must be as long as the name list.
    EXPECT_EQ(p.GraphScales.size(), c.Params);
    // The check list and graph list may be shorter than the parameter list. Type 33 has 72
    // parameters but 70 check-list items, and type 1 has 34 parameters but 33 graph-list items.
    EXPECT_EQ(p.CheckListItems.size(), c.CheckList);
    EXPECT_EQ(p.GraphListItems.size(), c.GraphList);
    EXPECT_EQ(p.AdcRows.size(), c.AdcRows);
    EXPECT_EQ(p.ActuatorItems.size(), c.Actuators);
    // The drop-down row count need not equal the actuator count: types 3 and 4 have 12 actuators
    // and 10 rows.
    EXPECT_EQ(p.ActuatorDropDownRows, c.DropDownRows);
    EXPECT_EQ(p.ExtraPage, c.ExtraPage);
    EXPECT_EQ(p.MisfireRows.size(), c.MisfireRows);
    EXPECT_EQ(p.KnockRows.size(), c.KnockRows);
    EXPECT_EQ(p.DiagAddress, c.Address);
}

// Types grouped under one comment share a profile or a family and so have equal rows. Type 9
// differs from the other E2 types in every count, and types 3 and 4 are the only ones at address
// 0x11. Misfire and knock row counts are non-zero only where the extra page is true.
INSTANTIATE_TEST_SUITE_P(Types, FamilyCountTest,
                         testing::Values(
                             // R83
                             CountCase{1, 34, 34, 33, 6, 10, 10, false, 0, 0, 0x10},
                             CountCase{7, 34, 34, 33, 6, 10, 10, false, 0, 0, 0x10},
                             CountCase{11, 34, 34, 33, 6, 10, 10, false, 0, 0, 0x10},
                             // E2 and E2 extended
                             CountCase{2, 36, 36, 35, 6, 13, 13, false, 0, 0, 0x10},
                             CountCase{8, 36, 36, 35, 6, 13, 13, false, 0, 0, 0x10},
                             CountCase{12, 36, 36, 35, 6, 13, 13, false, 0, 0, 0x10},
                             CountCase{9, 38, 38, 36, 7, 13, 13, false, 0, 0, 0x10},
                             // MP7.0 at its own address
                             CountCase{3, 34, 34, 34, 6, 12, 10, false, 0, 0, 0x11},
                             CountCase{4, 96, 96, 94, 8, 12, 10, false, 0, 0, 0x11},
                             // M7.9.7, M73
                             CountCase{5, 59, 59, 52, 11, 17, 17, false, 0, 0, 0x10},
                             CountCase{6, 68, 68, 61, 11, 17, 17, false, 0, 0, 0x10},
                             CountCase{13, 68, 68, 61, 11, 17, 17, false, 0, 0, 0x10},
                             // ME17.9.7, M74
                             CountCase{10, 67, 67, 65, 13, 15, 15, true, 24, 10, 0x10},
                             CountCase{14, 67, 67, 65, 13, 15, 15, true, 24, 10, 0x10},
                             // ME17.9.7 GAZ
                             CountCase{33, 72, 70, 70, 11, 15, 15, true, 12, 12, 0x10},
                             // Mikas 11
                             CountCase{30, 36, 36, 34, 8, 16, 16, true, 16, 20, 0x10},
                             CountCase{31, 46, 46, 44, 10, 13, 13, true, 16, 20, 0x10},
                             CountCase{32, 61, 61, 59, 18, 15, 15, true, 16, 20, 0x10}));

// ---- Texts ----

struct NameCase {
    int UnitType;
    std::size_t Number;
    const char* Name;
    const char* Short; // nullptr: not in the check list
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << "unit type " << c.UnitType << " parameter " << c.Number;
}

class ParamNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(ParamNameTest, IsTheFamilysText) {
    const NameCase& c = GetParam();
    const EngineProfile& p = Profile(c.UnitType);
    // ASSERT keeps the index below the list size before the name is read.
    ASSERT_LT(c.Number, p.ParamNames.size());
    EXPECT_EQ(p.ParamNames[c.Number], c.Name);
    // When a short name is given, the check-list entry at the same index must be that text.
    // Check-list position and parameter number are the same.
    if (c.Short) {
        ASSERT_LT(c.Number, p.CheckListItems.size());
        EXPECT_EQ(p.CheckListItems[c.Number], c.Short);
    } else {
        // With no short name, the check list must stop at or before this number. Type 33's check
        // list has 70 items, so parameter 71 is left out.
        EXPECT_LE(p.CheckListItems.size(), c.Number);
    }
}

// The first and last parameters of each family, plus values around places where families differ.
// Texts are compared exactly, byte for byte, so expected strings must match the catalogue
// character for character.
INSTANTIATE_TEST_SUITE_P(
    FirstAndLast, ParamNameTest,
    testing::Values(
        NameCase{1, 0, "Температура охлаждающей жидкости (°С)", "Температура охл. жидкости"},
        NameCase{7, 4, "Скорость вращения двигателя на холостом ходу (об/мин)", "Скорость вр. двиг. на х/х"},
        NameCase{11, 19, "Признак обгащения по мощности", "Признак обогащ. по мощности"},
        NameCase{1, 25, "Признак повторного замера параметров холостого хода",
                 "Призн. повт. замера парам. х/х"},
        NameCase{1, 33, "Контрольная сумма ПЗУ", "Контрольная сумма ПЗУ"},
        NameCase{2, 0, "Температура охлаждающей жидкости (°С)", "Температура охл. жидкости"},
        NameCase{2, 1, "Соотношение воздух/топливо", "Соотношение воздух/топливо"},
        NameCase{8, 2, "Положение дроссельной заслонки (%)", "Пол. дроссельной заслонки"},
        // E2 has the oxygen sensor before the injection values and no flag for bit 0 of the second flag byte.
        NameCase{12, 15, "Длительность импульса впрыска (мсек)", "Длительность имп. впрыска"},
        NameCase{2, 21, "Признак холостого хода", "Признак холостого хода"},
        NameCase{2, 28, "Признак наличия х/х в прошлом цикле вычислений", "Наличие х/х в прош. цикле выч."},
        NameCase{2, 34, "Текущее состояние датчика кислорода", "Текущее состояние ДК"},
        NameCase{12, 35, "Контрольная сумма ПЗУ", "Контрольная сумма ПЗУ"},
        NameCase{9, 35, "Температура воздуха на впуске", "Темп. воздуха на впуске"},
        NameCase{9, 36, "Число ошибок", "Число ошибок"},
        NameCase{9, 37, "Контрольная сумма ПЗУ", "Контрольная сумма ПЗУ"},
        NameCase{3, 0, "Количество ошибок", "Количество ошибок"},
        NameCase{4, 1, "Напр. датчика массового расхода воздуха (В)", "Напр. датчика расх. воздуха"},
        NameCase{4, 2, "Переменная нагрузки (мс)", "Переменная нагрузки"},
        NameCase{3, 8, "Скорость автомобиля {км/час)", "Скорость автомобиля"},
        NameCase{3, 26, "Cигнал VFZ Состояние сигнала датчика скорости", "Сост. сигн. датчика скорости"},
        NameCase{3, 33, "Флаг прогрева датчика кислорода", "Флаг прогрева ДК"},
        NameCase{4, 94, "Адаптация зубчатого колеса выполнена для диапазона оборотов 4",
                 "Адапт. зуб. колеса, диап. 4"},
        NameCase{4, 95, "Пусковая характеристика", "Пусковая характеристика"},
        NameCase{5, 0, "Количество ошибок", "Количество ошибок"},
        NameCase{5, 1, "Температура охлаждающей жидкости при пуске (°С)", "Темп. охл. жидк. при пуске"},
        NameCase{13, 2, "Температура охлаждающей жидкости (°С)", "Температура охл. жидкости"},
        NameCase{5, 52, "Контрольная сумма", "Контрольная сумма"},
        NameCase{5, 58, "Проверка нагревателя датчика кислорода завершена", "Пров. нагревателя ДК завершена"},
        NameCase{6, 52, "Плохая дорога для диагностики пропусков зажигания",
                 "Плохая дорога для диагн. проп."},
        NameCase{6, 61, "Контрольная сумма", "Контрольная сумма"},
        NameCase{13, 67, "Проверка нагревателя датчика кислорода завершена",
                 "Пров. нагревателя ДК завершена"},
        NameCase{10, 0, "Количество ошибок", "Количество ошибок"},
        NameCase{14, 1, "Напряжение батареи (В)", "Напряжение батареи"},
        NameCase{10, 65, "Время работы (мин)", "Время работы"},
        NameCase{14, 66, "Контрольная сумма ПЗУ", "Контрольная сумма ПЗУ"},
        NameCase{33, 0, "Обороты двигателя (об/мин)", "Обороты двигателя"},
        NameCase{33, 2, "Ошибка рег. оборотов ХХ (об/мин)", "Ошибка рег. оборотов ХХ"},
        NameCase{33, 69, "Давление хладагента кондиционера выше средн.", "Давл. хладагента выше средн."},
        NameCase{33, 71, "Статус лампы перегрева", nullptr},
        NameCase{30, 0, "Частота вращения коленчатого вала (об/мин)", "Частота вращения коленвала"},
        NameCase{31, 1, "Температура охлаждающей жидкости (°C)", "Температура охл. жидкости"},
        NameCase{32, 2, "Температура воздуха на впуске (°C)", "Темп. воздуха на впуске"},
        NameCase{30, 34, "Контрольная сумма ПЗУ", "Контрольная сумма ПЗУ"},
        NameCase{30, 35, "Количество сохраненных устойчивых неисправностей", "Кол-во сохр. неисправностей"},
        NameCase{31, 34, "Запрос кондиционера", "Запрос кондиционера"},
        NameCase{31, 45, "Количество сохраненных устойчивых неисправностей", "Кол-во сохр. неисправностей"},
        NameCase{32, 44, "Уставка инд. момента электропривода дросселя (Нм)",
                 "Уставка момента эл.пр. дросс."},
        NameCase{32, 59, "Контрольная сумма ПЗУ", "Контрольная сумма ПЗУ"},
        NameCase{32, 60, "Количество сохраненных устойчивых неисправностей", "Кол-во сохр. неисправностей"}));

// Short names are shown in selection lists, so each must be non-empty, at most 30 characters and
// unique within its type.
TEST(EngineCatalogueTest, ShortNamesFitTheSelectionLists) {
    for (const EngineProfile& p : EngineProfiles()) {
        // String views into catalogue storage are enough for duplicate detection, because that
        // storage outlives the loop.
        std::set<std::string_view> seen;
        for (std::string_view item : p.CheckListItems) {
            EXPECT_FALSE(item.empty()) << p.UnitType;
            EXPECT_LE(CodePoints(item), 30u) << p.UnitType << ": " << item;
            EXPECT_TRUE(seen.insert(item).second) << p.UnitType << ": twice " << item;
        }
        // The graph list must be a prefix of the check list. Indexing the check list at i relies
        // on the graph list being no longer, which holds for every row of the family table.
        for (std::size_t i = 0; i < p.GraphListItems.size(); ++i)
            EXPECT_EQ(p.GraphListItems[i], p.CheckListItems[i]) << p.UnitType << " item " << i;
        for (std::string_view name : p.ParamNames)
            EXPECT_FALSE(name.empty()) << p.UnitType;
    }
}

// Expected row captions of a type's three grids. An empty list skips that grid.
struct RowsCase {
    int UnitType;
    std::vector<std::string> Adc;     // first and last, or every row
    std::vector<std::string> Misfire; // idem
    std::vector<std::string> Knock;   // idem
};

void PrintTo(const RowsCase& c, std::ostream* os) {
    *os << "unit type " << c.UnitType;
}

// A two-element expectation is the list's first and last row.
void ExpectRows(std::span<const std::string_view> rows, const std::vector<std::string>& expected) {
    // An empty expectation means this grid is not checked for this case.
    if (expected.empty()) return;
    // ASSERT inside a void helper returns only from the helper, so the caller goes on to check the
    // next grid.
    ASSERT_FALSE(rows.empty());
    // A two-element expectation is checked against the grid's first and last rows when the grid
    // has any other length. Type 8's six ADC rows are checked only at their ends. If the grid
    // really has two rows, both lists are compared in full.
    if (expected.size() == 2 && rows.size() != 2) {
        EXPECT_EQ(rows.front(), expected.front());
        EXPECT_EQ(rows.back(), expected.back());
        return;
    }
    // Otherwise the whole list must match, both the rows and their count.
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.end()), expected);
}

class RowCaptionTest : public testing::TestWithParam<RowsCase> {};

// Leading blanks are part of the captions. Type 9's last ADC row starts with a blank but its first
// does not, and type 10's rows all start with one.
TEST_P(RowCaptionTest, KeepTheirLeadingBlanks) {
    const EngineProfile& p = Profile(GetParam().UnitType);
    ExpectRows(p.AdcRows, GetParam().Adc);
    ExpectRows(p.MisfireRows, GetParam().Misfire);
    ExpectRows(p.KnockRows, GetParam().Knock);
}

// Types 7 and 4 list all of their ADC rows, and type 10 lists all 24 misfire and 10 knock rows,
// matching the family table. The other types are checked only at their ends.
INSTANTIATE_TEST_SUITE_P(
    Grids, RowCaptionTest,
    testing::Values(
        RowsCase{7,
                 {"Канал детонации (В)", "Датчик темп. охл. жидкости (В)", "Датчик массового расх. возд. (В)",
                  "Напряжение бортсети (В)", "Потенциометр коррекции СО (В)",
                  "Датчик положения дросселя (В)"}},
        RowsCase{8, {"Канала детонации (В)", "Датчик положения дросселя (В)"}},
        RowsCase{9, {"Канала детонации (В)", " Датчик темп. воздуха на впуске (В)"}},
        RowsCase{3, {"Бортовое напряжение (В)", "Датчик детонации (В)"}},
        RowsCase{4,
                 {"Бортовое напряжение (В)", "Датчик темп. охл. жидкости (В)",
                  "Датчик массового расх. возд. (В)", "Датчик полож. дросс. заслонки (В)",
                  "Датчик кислорода (В)", "Датчик кислорода 2 (В)", "Датчик детонации (В)",
                  "Датчик ускорения (В)"}},
        RowsCase{13, {"Напряжение бортовой сети (В)", "Сопр. ДК после нейтрализатора (Ом)"}},
        RowsCase{10,
                 {" Бортовое напряжение (В)", " Датчик детонации (В)"},
                 {" Параметр адаптации демпфера в диапазоне 1",
                  " Параметр адаптации демпфера в диапазоне 2",
                  " Параметр адаптации демпфера в диапазоне 3",
                  " Параметр адаптации демпфера в диапазоне 4",
                  " Счетчик пропусков воспламенения для цилиндра 1",
                  " Счетчик пропусков воспламенения для цилиндра 2",
                  " Счетчик пропусков воспламенения для цилиндра 3",
                  " Счетчик пропусков воспламенения для цилиндра 4",
                  " Суммарный счетчик пропусков воспламенения",
                  " Запрет распознавания, обороты меньше минимальных",
                  " Запрет распознавания, обороты больше максимальных",
                  " Запрет распознавания, изменение нагрузки",
                  " Запрет распознавания, изменение динамики двигателя",
                  " Запрет распознавания, нагрузка меньше порога",
                  " Условия отключения топливоподачи",
                  " Распознавание пропусков воспламенения приостановлено",
                  " Обучение в диапазоне 1 завершено",
                  " Обучение в диапазоне 2 завершено",
                  " Обучение в диапазоне 3 завершено",
                  " Обучение в диапазоне 4 завершено",
                  " Счетчик пропусков в цилиндре 1 за текущую поездку",
                  " Счетчик пропусков в цилиндре 2 за текущую поездку",
                  " Счетчик пропусков в цилиндре 3 за текущую поездку",
                  " Счетчик пропусков в цилиндре 4 за текущую поездку"},
                 {" Отн. уровень регулировки по детонации в цил. 1",
                  " Отн. уровень регулировки по детонации в цил. 2",
                  " Отн. уровень регулировки по детонации в цил. 3",
                  " Отн. уровень регулировки по детонации в цил. 4",
                  " Отскок УОЗ при детонации для цилиндра 1", " Отскок УОЗ при детонации для цилиндра 2",
                  " Отскок УОЗ при детонации для цилиндра 3", " Отскок УОЗ при детонации для цилиндра 4",
                  " Базовый угол опережения зажигания", " Максимальная задержка УОЗ"}},
        RowsCase{33,
                 {"Бортовое напряжение (В)", "Изменение сигнала ДК2"},
                 {" Счетчик пропусков, влияющих на токсичность цил.1", " Общий счетчик пропусков цил.2"},
                 {" Коррекция УОЗ цил.1", " Интегрированный сигнал датчика детонации 2 (В)"}},
        RowsCase{30,
                 {"Бортовое напряжение (В)", "Внутр. сопр. лямбда-зонда до нейтр. (Ом)"},
                 {" Адаптивный коэффициент 1 скорости вращения коленвала",
                  " Выключение цилиндра 2 по пропускам воспламенения"},
                 {" Счетчик циклов уровня разрушения нейтрализатора",
                  " Счетчик пропусков предыдущей поездки цил. 2"}},
        RowsCase{31, {"Бортовое напряжение (В)", "Внутр. сопр. л-зонда после нейтр. (Ом)"}},
        RowsCase{32, {"Бортовое напряжение (В)", "Полож. обесточенного эл.пр. дросселя (%)"}}));

// Types with an extra page have one of two captions depending on family. Types without one have an
// empty caption.
TEST(EngineCatalogueTest, ExtraPageCaptionNamesTheRightHandGrid) {
    for (int unitType : {10, 14, 33})
        EXPECT_EQ(Profile(unitType).ExtraCaption, " Параметры детонации") << unitType;
    for (int unitType : {30, 31, 32})
        EXPECT_EQ(Profile(unitType).ExtraCaption, " Пропуски воспламенения (продолжение)") << unitType;
    for (int unitType : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13})
        EXPECT_TRUE(Profile(unitType).ExtraCaption.empty()) << unitType;
}

// Misfire rows in firing order on the Mikas page.
TEST(EngineCatalogueTest, MikasMisfireRowsFollowTheFiringOrder) {
    // The four detection rows from index 8 run through cylinders 1, 3, 4, 2 rather than in numeric
    // order.
    const EngineProfile& p = Profile(31);
    EXPECT_EQ(p.MisfireRows[7], " Разрешение диагностики пропусков воспламенения");
    EXPECT_EQ(p.MisfireRows[8], " Обнаружен пропуск воспламенения в цилиндре 1");
    EXPECT_EQ(p.MisfireRows[9], " Обнаружен пропуск воспламенения в цилиндре 3");
    EXPECT_EQ(p.MisfireRows[10], " Обнаружен пропуск воспламенения в цилиндре 4");
    EXPECT_EQ(p.MisfireRows[11], " Обнаружен пропуск воспламенения в цилиндре 2");
    EXPECT_EQ(p.MisfireRows[12], " Выключение цилиндра 1 по пропускам воспламенения");
    // Type 33 also lists cylinder 3 second in its misfire grid. Its twelfth knock row is the same
    // text that the grid test expects as its last row.
    EXPECT_EQ(Profile(33).MisfireRows[1], " Счетчик пропусков, влияющих на токсичность цил.3");
    EXPECT_EQ(Profile(33).KnockRows[11], " Интегрированный сигнал датчика детонации 2 (В)");
}

// ---- Graph scales ----

struct ScaleCase {
    int UnitType;
    std::size_t Number;
    GraphScale Scale;
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << "unit type " << c.UnitType << " parameter " << c.Number;
}

class GraphScaleTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(GraphScaleTest, IsTheTellingRow) {
    const EngineProfile& p = Profile(GetParam().UnitType);
    // ASSERT keeps the index inside the scale list before it is read.
    ASSERT_LT(GetParam().Number, p.GraphScales.size());
    EXPECT_EQ(p.GraphScales[GetParam().Number], GetParam().Scale);
}

// A few scales per family. The same scale {-48, 144, 40, 0, 0} is expected at index 1 of type 5, 2
// of type 6 and 3 of type 13, so matching is by index and not by the parameter's text.
INSTANTIATE_TEST_SUITE_P(
    Telling, GraphScaleTest,
    testing::Values(ScaleCase{1, 0, {-40, 160, 40, 0, 0}}, ScaleCase{7, 1, {-0.5, 0.5, 0.2, 2, 0}},
                    ScaleCase{11, 7, {0.5, 1.5, 0.25, 2, 0}}, ScaleCase{1, 10, {5, 19, 3, 1, 0}},
                    ScaleCase{1, 14, {0, 800, 200, 0, 0}}, ScaleCase{1, 16, {0, 60, 15, 0, 0}},
                    ScaleCase{1, 8, {-20, 60, 20, 0, 0}}, ScaleCase{2, 1, {7, 22, 2, 1, 0}},
                    ScaleCase{9, 8, {-60, 60, 20, 0, 0}}, ScaleCase{5, 1, {-48, 144, 40, 0, 0}},
                    ScaleCase{6, 2, {-48, 144, 40, 0, 0}}, ScaleCase{13, 3, {-48, 144, 40, 0, 0}},
                    ScaleCase{5, 26, {0, 65535, 15000, 0, 0}}, ScaleCase{6, 30, {0, 65535, 15000, 0, 0}},
                    ScaleCase{10, 1, {5, 20, 5, 1, 0}}, ScaleCase{14, 1, {5, 20, 5, 1, 0}},
                    ScaleCase{30, 0, {0, 10000, 2000, 0, 0}}, ScaleCase{32, 0, {0, 10000, 2000, 0, 0}}));

// Inclusive index runs of the parameters that are flags. A run like {23, 23} marks a single
// parameter.
struct FlagRange {
    int UnitType;
    std::vector<std::pair<std::size_t, std::size_t>> Ranges; // first and last number of a run of flags
};

void PrintTo(const FlagRange& c, std::ostream* os) {
    *os << "unit type " << c.UnitType;
}

class FlagScaleTest : public testing::TestWithParam<FlagRange> {};

// The yes/no values are drawn as steps between the two states, and nothing else is.
TEST_P(FlagScaleTest, EveryFlagAndOnlyFlagsGetTheFlagScale) {
    const EngineProfile& p = Profile(GetParam().UnitType);
    // A mask with one entry per scale, so parameters outside every run stay unmarked.
    std::vector<bool> flag(p.GraphScales.size(), false);
    for (const auto& [first, last] : GetParam().Ranges)
        for (std::size_t n = first; n <= last; ++n) {
            // ASSERT ends the test if a run reaches past the scale list, before the mask is
            // written out of range.
            ASSERT_LT(n, flag.size());
            flag[n] = true;
        }
    for (std::size_t n = 0; n < flag.size(); ++n) {
        if (flag[n]) {
            // A flag must have the shared FlagScale exactly, not just its flag marker.
            EXPECT_EQ(p.GraphScales[n], FlagScale) << "parameter " << n << " " << p.ParamNames[n];
        } else {
            // Any other parameter must have a zero flag marker. Flag ranges given to a value, or
            // values drawn as flags, fail here.
            EXPECT_EQ(p.GraphScales[n].IsFlag, 0) << "parameter " << n << " " << p.ParamNames[n];
        }
    }
}

// Types 31 and 32 keep type 30's runs and lengthen the last one to 38. Type 32 adds single and
// short runs above it.
INSTANTIATE_TEST_SUITE_P(
    Families, FlagScaleTest,
    testing::Values(FlagRange{1, {{17, 32}}}, FlagRange{2, {{13, 14}, {20, 34}}},
                    FlagRange{9, {{13, 14}, {20, 34}}}, FlagRange{3, {{23, 33}}}, FlagRange{4, {{58, 95}}},
                    FlagRange{5, {{37, 51}, {53, 58}}}, FlagRange{6, {{37, 54}, {62, 67}}},
                    FlagRange{10, {{32, 64}}}, FlagRange{33, {{29, 36}, {38, 43}, {49, 55}, {62, 71}}},
                    FlagRange{30, {{14, 18}, {23, 23}, {28, 28}, {31, 33}}},
                    FlagRange{31, {{14, 18}, {23, 23}, {28, 28}, {31, 38}}},
                    FlagRange{32, {{14, 18}, {23, 23}, {28, 28}, {31, 38}, {49, 49}, {53, 57}}}));

// A graph or an axis needs a range to draw in and a grid step that fits in it.
TEST(EngineCatalogueTest, EveryDrawableParameterHasAUsableRange) {
    // Only parameters within the graph list can be drawn. Trailing parameters beyond it, such as
    // type 1's parameter 33, are exempt.
    for (const EngineProfile& p : EngineProfiles())
        for (std::size_t n = 0; n < p.GraphListItems.size(); ++n) {
            const GraphScale& s = p.GraphScales[n];
            // These four checks also apply to flag parameters, so FlagScale itself must have a
            // usable range and step.
            EXPECT_LT(s.Low, s.High) << p.UnitType << " parameter " << n;
            EXPECT_GT(s.Step, 0) << p.UnitType << " parameter " << n;
            // The grid step must fit in the range at least once. For example, {-40, 160, 40} gives
            // a range of 200 and a step of 40.
            EXPECT_LE(s.Step, s.High - s.Low) << p.UnitType << " parameter " << n;
            EXPECT_GE(s.Decimals, 0) << p.UnitType << " parameter " << n;
        }
}

// ---- Predefined sets ----

TEST(EngineCatalogueTest, R83SetsAreAsOffered) {
    // The stored sets of types 1, 7 and 11, unfiltered, one row per set. Set index 9 is outside
    // the sets, as SetCase{1, 9} shows, so nine rows cover every set.
    const std::vector<std::vector<std::int32_t>> expected = {
        {18, 2, 3, 4, 14, 5, 0},   {18, 13, 5, 8, 12, 6, 3},     {1, 14, 12, 13, 3, 7, 8},
        {14, 3, 1, 31, 32, 13, 8}, {19, 2, 3, 14, 31, 32, 8, 9}, {22, 30, 8, 14},
        {18, 2, 3, 11, 14, 5, 0},  {18, 13, 5, 8, 12, 6, 3, 15}, {1, 14, 12, 13, 3, 7, 8},
    };
    for (int unitType : {1, 7, 11})
        for (int set = 0; set < PredefinedSetCount; ++set) {
            // ParamSets holds the entries as stored, before SetEntries drops numbers the type
            // lacks.
            const auto given = Profile(unitType).ParamSets[set];
            EXPECT_EQ(std::vector<std::int32_t>(given.begin(), given.end()), expected[set])
                << unitType << " set " << set + 1;
        }
}

// Expected filtered entries of one set of one type.
struct SetCase {
    int UnitType;
    int Set; // 0 for "Набор параметров 1"
    std::vector<std::int32_t> Entries;
};

void PrintTo(const SetCase& c, std::ostream* os) {
    *os << "unit type " << c.UnitType << " set " << c.Set + 1;
}

class SetEntriesTest : public testing::TestWithParam<SetCase> {};

TEST_P(SetEntriesTest, ListsTheTypesOwnParameters) {
    // SetEntries keeps the stored order: type 32's set 7 ends with parameter 0.
    EXPECT_EQ(SetEntries(Profile(GetParam().UnitType), GetParam().Set), GetParam().Entries);
}

// Type 3's set 4 stores 34 and 35, but type 3 has only parameters 0 to 33, so its filtered set is
// empty. The same set on type 4, with 96 parameters, keeps its entries. Indices -1 and 9 are
// outside the sets and give empty results instead of failing.
INSTANTIATE_TEST_SUITE_P(
    Sets, SetEntriesTest,
    testing::Values(
        SetCase{3, 0, {0, 3, 4, 5, 6, 7, 8, 9}},
        // Set 5 of EURO2 names only numbers that type does not have.
        SetCase{3, 4, {}}, SetCase{3, 8, {26, 27, 28, 29, 30, 31, 32, 33}},
        SetCase{4, 4, {34, 35, 36, 37, 38, 39, 40, 41}}, SetCase{4, 8, {66, 67, 68, 69, 70, 71, 72, 73}},
        SetCase{2, 3, {17, 3, 33, 34, 16, 8}}, SetCase{9, 8, {17, 15, 16, 3, 7, 8}},
        SetCase{5, 1, {37, 15, 11, 12, 9, 6}}, SetCase{6, 1, {37, 55, 15, 11, 12, 9, 6}},
        SetCase{13, 5, {46, 53, 19, 56, 48, 54, 57}}, SetCase{6, 8, {60, 25, 51, 52}},
        SetCase{5, 8, {25, 51}}, SetCase{14, 7, {59, 62, 5, 25, 3, 2, 4}},
        SetCase{33, 0, {0, 1, 2, 3, 4, 5, 6}}, SetCase{33, 8, {62, 63, 64, 65, 66, 67, 68, 69}},
        SetCase{30, 3, {17, 18, 19, 20, 21, 23}}, SetCase{30, 5, {31, 32, 33, 35}}, SetCase{30, 6, {}},
        SetCase{31, 5, {31, 32, 33, 35}}, SetCase{31, 7, {40, 41, 42, 43, 44, 45}}, SetCase{31, 8, {}},
        SetCase{32, 5, {31, 32, 33, 35, 36, 37, 38, 39}}, SetCase{32, 7, {44, 45, 46, 47, 48, 49, 57, 0}},
        SetCase{32, 8, {50, 51, 52, 53, 54, 55, 56, 58}},
        // No such set.
        SetCase{1, -1, {}}, SetCase{1, 9, {}}));

TEST(EngineCatalogueTest, SetsKeepTheGivenEntryThatTheTypeLacks) {
    // The stored set keeps numbers the type lacks, and only SetEntries filters them out.
    const auto given = Profile(3).ParamSets[4];
    EXPECT_EQ(std::vector<std::int32_t>(given.begin(), given.end()), (std::vector<std::int32_t>{34, 35}));
}

TEST(EngineCatalogueTest, EverySetEntryIsAParameterOfItsType) {
    for (const EngineProfile& p : EngineProfiles())
        for (int set = 0; set < PredefinedSetCount; ++set) {
            // Stored sets must be strictly shorter than SetCopyLength.
            EXPECT_LT(p.ParamSets[set].size(), static_cast<std::size_t>(SetCopyLength));
            // After filtering, every entry must index an existing parameter of the type.
            for (std::int32_t n : SetEntries(p, set)) {
                EXPECT_GE(n, 0);
                EXPECT_LT(static_cast<std::size_t>(n), p.ParamNames.size())
                    << p.UnitType << " set " << set + 1;
            }
        }
}

// ---- Actuators ----

struct ActuatorCase {
    int UnitType;
    std::vector<std::uint8_t> Ids;
    std::vector<int> Sliders;
    const char* First;
    const char* Last;
};

void PrintTo(const ActuatorCase& c, std::ostream* os) {
    *os << "unit type " << c.UnitType;
}

class ActuatorTest : public testing::TestWithParam<ActuatorCase> {};

TEST_P(ActuatorTest, ItemsDriveTheirLocalIdentifiers) {
    const ActuatorCase& c = GetParam();
    const EngineProfile& p = Profile(c.UnitType);
    // One identifier per item. ASSERT stops before the loops compare lists of different lengths.
    ASSERT_EQ(p.ActuatorItems.size(), c.Ids.size());
    // The identifier list is walked to its own length, and positions past the item count must be
    // zero. A leftover identifier after the last item fails here.
    for (std::size_t i = 0; i < p.ActuatorIds.size(); ++i)
        EXPECT_EQ(p.ActuatorIds[i], i < c.Ids.size() ? c.Ids[i] : 0) << "item " << i;
    // Slider indices are compared in order, not as a set.
    EXPECT_EQ(std::vector<int>(p.SliderItems.begin(), p.SliderItems.end()), c.Sliders);
    // The page-less slider query must agree with membership in the expected slider list for every
    // item.
    for (std::size_t i = 0; i < p.ActuatorItems.size(); ++i)
        EXPECT_EQ(IsSliderItem(p, static_cast<int>(i)),
                  std::find(c.Sliders.begin(), c.Sliders.end(), static_cast<int>(i)) != c.Sliders.end());
    EXPECT_EQ(p.ActuatorItems.front(), c.First);
    EXPECT_EQ(p.ActuatorItems.back(), c.Last);
}

// Type 4 starts with identifier 0x58 for its first item. Types 31 and 32 have no slider items at
// all. Types 10 and 33 have equal identifier lists.
INSTANTIATE_TEST_SUITE_P(
    Families, ActuatorTest,
    testing::Values(
        ActuatorCase{1,
                     {0x01, 0x05, 0x06, 0x09, 0x0A, 0x0B, 0x0C, 0x41, 0x42, 0x61},
                     {7, 8, 9},
                     "Форсунки",
                     "Коэффициент коррекции СО"},
        ActuatorCase{9,
                     {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x41, 0x42},
                     {11, 12},
                     "Форсунка 1",
                     "Желаемые обороты ХХ"},
        ActuatorCase{4,
                     {0x58, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x09, 0x0A, 0x0D, 0x0B, 0x42},
                     {11},
                     "РДВ",
                     "Желаемые обороты ХХ"},
        ActuatorCase{13,
                     {0x01, 0x02, 0x03, 0x04, 0x05, 0x07, 0x06, 0x08, 0x09, 0x0A, 0x0D, 0x0B, 0x0C, 0x0E,
                      0x43, 0x41, 0x42},
                     {14, 15, 16},
                     "Форсунка 1",
                     "Обороты холостого хода"},
        ActuatorCase{
            10,
            {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x0A, 0x0D, 0x0B, 0x0E, 0x0C, 0x42, 0x43},
            {13, 14},
            "Форсунка 1",
            "Клапан продувки адсорбера"},
        ActuatorCase{
            33,
            {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0D, 0x0B, 0x0C, 0x42, 0x43},
            {13, 14},
            "Форсунка 1",
            "Клапан продувки адсорбера"},
        ActuatorCase{
            30,
            {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0D, 0x0B, 0x0C, 0xC0, 0x42, 0x43},
            {12, 13, 14},
            "Форсунка 1",
            "Продувка адсорбера"},
        ActuatorCase{31,
                     {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x09, 0x0A, 0x0B, 0x0C, 0xC0, 0x42, 0x43},
                     {},
                     "Форсунка 1",
                     "Продувка адсорбера"},
        ActuatorCase{
            32,
            {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x42, 0x43, 0xC1},
            {},
            "Форсунка 1",
            "Эл.привод дросселя"}));

// Single texts that differ between families and that the first and last checks above would not
// catch.
TEST(EngineCatalogueTest, ActuatorTextsAreTheUnitsOwn) {
    EXPECT_EQ(Profile(3).ActuatorItems[4], "Форсунка 4 (2ц.)");
    EXPECT_EQ(Profile(6).ActuatorItems[6], "Зажигание 3 (Кат. 2-3)");
    EXPECT_EQ(Profile(33).ActuatorItems[4], "Катушка зажигания 1(цил.1,4)");
    EXPECT_EQ(Profile(30).ActuatorItems[5], "Зажигание 2 (2-4 кат.)");
    EXPECT_EQ(Profile(31).ActuatorItems[4], "Катушки зажигания 1 и 3");
    EXPECT_EQ(Profile(14).ActuatorItems[10], "Реле компрессора кондиционера");
}

// ---- Passport page ----

struct PassportCase {
    int UnitType;
    bool Vehicle;
    bool Equipment;
    int EquipmentRows;
    int RowHeight;
    std::size_t Captions;
};

void PrintTo(const PassportCase& c, std::ostream* os) {
    *os << "unit type " << c.UnitType;
}

class PassportTest : public testing::TestWithParam<PassportCase> {};

TEST_P(PassportTest, ShowsTheTypesGrids) {
    const PassportCase& c = GetParam();
    const PassportLayout& layout = Profile(c.UnitType).Passport;
    // Every type has 8 ECU rows and 3 vehicle rows, even types that do not show the vehicle grid.
    EXPECT_EQ(layout.EcuRows.size(), 8u);
    EXPECT_EQ(layout.VehicleRows.size(), 3u);
    EXPECT_EQ(layout.VehicleGrid, c.Vehicle);
    EXPECT_EQ(layout.EquipmentGrid, c.Equipment);
    // The row count can differ from the caption count: the E2 types have 16 rows but 15 captions.
    EXPECT_EQ(layout.EquipmentRowCount, c.EquipmentRows);
    EXPECT_EQ(layout.EquipmentRowHeight, c.RowHeight);
    EXPECT_EQ(layout.EquipmentRows.size(), c.Captions);
}

// Types 3 and 4 show neither grid. Types from 5 on show only the vehicle grid and have zero
// equipment rows, height and captions.
INSTANTIATE_TEST_SUITE_P(
    Types, PassportTest,
    testing::Values(PassportCase{1, true, true, 12, 24, 12}, PassportCase{7, true, true, 12, 24, 12},
                    PassportCase{11, true, true, 12, 24, 12}, PassportCase{2, true, true, 16, 19, 15},
                    PassportCase{8, true, true, 16, 19, 15}, PassportCase{9, true, true, 16, 19, 15},
                    PassportCase{12, true, true, 16, 19, 15}, PassportCase{3, false, false, 0, 0, 0},
                    PassportCase{4, false, false, 0, 0, 0}, PassportCase{5, true, false, 0, 0, 0},
                    PassportCase{6, true, false, 0, 0, 0}, PassportCase{10, true, false, 0, 0, 0},
                    PassportCase{13, true, false, 0, 0, 0}, PassportCase{14, true, false, 0, 0, 0},
                    PassportCase{30, true, false, 0, 0, 0}, PassportCase{31, true, false, 0, 0, 0},
                    PassportCase{32, true, false, 0, 0, 0}, PassportCase{33, true, false, 0, 0, 0}));

// Passport captions keep their leading blank at both ends of each list.
TEST(EngineCatalogueTest, PassportCaptionsKeepTheirLeadingBlanks) {
    const PassportLayout& layout = Profile(2).Passport;
    EXPECT_EQ(layout.EcuRows.front(), " Модель автомобиля");
    EXPECT_EQ(layout.EcuRows.back(), " Идентификатор ПЗУ блока управления");
    EXPECT_EQ(layout.VehicleRows.front(), " Серийный номер кузова");
    EXPECT_EQ(layout.VehicleRows.back(), " Дата изготовления автомобиля");
    EXPECT_EQ(layout.EquipmentRows[0], " Наличие датчика кислорода");
    // E2's equipment row 11 is the same text as R83's last equipment row, checked on the last
    // line.
    EXPECT_EQ(layout.EquipmentRows[11], " Разрешение одновременного впрыска");
    EXPECT_EQ(layout.EquipmentRows[14], " Разрешение асинхронного впрыска при ускорении");
    EXPECT_EQ(Profile(1).Passport.EquipmentRows.back(), " Разрешение одновременного впрыска");
}

// ---- Sharing within a family ----

template <typename T> bool Same(std::span<const T> a, std::span<const T> b) {
    return a.data() == b.data() && a.size() == b.size();
}

TEST(EngineCatalogueTest, TypesOfOneProfileShareEveryList) {
    // Each group lists types that share one profile's lists. Each member, including the first, is
    // compared with the first.
    for (const auto& group : std::vector<std::vector<int>>{{1, 7, 11}, {2, 8, 12}, {6, 13}, {10, 14}}) {
        const EngineProfile& a = Profile(group.front());
        for (int unitType : group) {
            const EngineProfile& b = Profile(unitType);
            EXPECT_TRUE(Same(a.ParamNames, b.ParamNames)) << unitType;
            EXPECT_TRUE(Same(a.CheckListItems, b.CheckListItems)) << unitType;
            EXPECT_TRUE(Same(a.GraphListItems, b.GraphListItems)) << unitType;
            EXPECT_TRUE(Same(a.GraphScales, b.GraphScales)) << unitType;
            EXPECT_TRUE(Same(a.AdcRows, b.AdcRows)) << unitType;
            EXPECT_TRUE(Same(a.ActuatorItems, b.ActuatorItems)) << unitType;
            EXPECT_TRUE(Same(a.SliderItems, b.SliderItems)) << unitType;
            EXPECT_TRUE(Same(a.MisfireRows, b.MisfireRows)) << unitType;
            EXPECT_TRUE(Same(a.KnockRows, b.KnockRows)) << unitType;
            for (int set = 0; set < PredefinedSetCount; ++set)
                EXPECT_TRUE(Same(a.ParamSets[set], b.ParamSets[set])) << unitType;
            // Identifiers and address are compared by value, not by storage.
            EXPECT_EQ(a.ActuatorIds, b.ActuatorIds);
            EXPECT_EQ(a.DiagAddress, b.DiagAddress);
        }
    }
}

// A base type and a variant that copies the first SharedParams parameters and optionally the ADC
// rows and actuators.
struct SharedPart {
    int Base;
    int Variant;
    std::size_t SharedParams; // parameters 0 .. SharedParams − 1 are the same
    bool SameAdc;
    bool SameActuators;
};

void PrintTo(const SharedPart& c, std::ostream* os) {
    *os << "unit types " << c.Base << " and " << c.Variant;
}

class SharedPartTest : public testing::TestWithParam<SharedPart> {};

TEST_P(SharedPartTest, VariantsBuildOnTheirFamily) {
    const EngineProfile& base = Profile(GetParam().Base);
    const EngineProfile& variant = Profile(GetParam().Variant);
    // The first SharedParams parameters must have equal names, short names and scales by value.
    // For {2, 9, 35}, parameters 0 to 34 match, and index 35 is "Контрольная сумма ПЗУ" on the E2
    // types but "Температура воздуха на впуске" on type 9.
    for (std::size_t n = 0; n < GetParam().SharedParams; ++n) {
        EXPECT_EQ(base.ParamNames[n], variant.ParamNames[n]) << n;
        EXPECT_EQ(base.CheckListItems[n], variant.CheckListItems[n]) << n;
        EXPECT_EQ(base.GraphScales[n], variant.GraphScales[n]) << n;
    }
    if (GetParam().SameAdc) {
        // The four-iterator form of std::equal also fails if the lengths differ.
        EXPECT_TRUE(std::equal(base.AdcRows.begin(), base.AdcRows.end(), variant.AdcRows.begin(),
                               variant.AdcRows.end()));
    }
    if (GetParam().SameActuators) {
        EXPECT_TRUE(std::equal(base.ActuatorItems.begin(), base.ActuatorItems.end(),
                               variant.ActuatorItems.begin(), variant.ActuatorItems.end()));
        // Sharing actuator texts also means sharing their identifiers.
        EXPECT_EQ(base.ActuatorIds, variant.ActuatorIds);
    }
}

// The three Mikas types share only leading parameters, not ADC rows or actuators.
INSTANTIATE_TEST_SUITE_P(Families, SharedPartTest,
                         testing::Values(SharedPart{2, 9, 35, false, true}, SharedPart{3, 4, 19, false, true},
                                         SharedPart{5, 6, 52, true, true},
                                         SharedPart{30, 31, 34, false, false},
                                         SharedPart{30, 32, 34, false, false},
                                         SharedPart{31, 32, 44, false, false}));

// E2 builds on R83: the same values carry the same texts and scales.
TEST(EngineCatalogueTest, E2SharesR83sValues) {
    // Pairs of an R83 parameter number and the E2 number that holds the same value. Most shift
    // upward, for example R83 12 is E2 15, and R83 32 is E2 34.
    const EngineProfile& r83 = Profile(1);
    const EngineProfile& e2 = Profile(2);
    const std::pair<std::size_t, std::size_t> same[] = {{0, 0},   {2, 2},   {7, 7},   {11, 11}, {12, 15},
                                                        {16, 19}, {17, 20}, {24, 27}, {26, 28}, {32, 34}};
    for (const auto& [r, e] : same) {
        EXPECT_EQ(r83.ParamNames[r], e2.ParamNames[e]) << r;
        EXPECT_EQ(r83.CheckListItems[r], e2.CheckListItems[e]) << r;
        EXPECT_EQ(r83.GraphScales[r], e2.GraphScales[e]) << r;
    }
    // Parameter 8 has the same text on both types but a different scale. Matching text does not
    // imply a matching scale.
    EXPECT_EQ(r83.ParamNames[8], e2.ParamNames[8]);
    EXPECT_NE(r83.GraphScales[8], e2.GraphScales[8]);
    // Type 9's equipment captions, copied into a vector, must number 15, the same as its passport
    // case.
    const std::vector<std::string_view> equipment9(Profile(9).Passport.EquipmentRows.begin(),
                                                   Profile(9).Passport.EquipmentRows.end());
    EXPECT_EQ(equipment9.size(), 15u);
}

} // namespace
} // namespace velmotra
