/*
 * Checks the record layouts of the single-layout unit types. Each case builds a response record
 * byte by byte, decodes it through ApplyLayout into 100 value slots and compares the slot texts
 * with values worked out by hand. A table of cases pairs a unit type, record id and record length
 * with a sparse byte map; related maps are derived from one another, so a variant changes only the
 * bytes that differ. Two further tests tie the layouts to the catalogue: each record's rows must
 * fill slots 0 to n-1 once for the catalogue's row count, and only types 10 and 14 may have
 * records 0x02 and 0x07.
 */
#include "engine/EngineCatalogue.h"
#include "engine/EngineRecords.h"

#include <gtest/gtest.h>

#include <optional>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace velmotra::test {
namespace {

using ByteMap = std::map<std::size_t, std::uint8_t>;
using Expected = std::vector<std::pair<int, const char*>>;

// The one layout a Bosch record has; these families fill one view per record.
std::optional<RecordDecoding> SingleRecordFor(int type, std::uint8_t record) {
    // EXPECT_LE does not stop the test, so a type with more than one layout still yields its first
    // one here.
    const auto decodings = RecordsFor(type, record);
    EXPECT_LE(decodings.size(), 1u) << type << " record " << int{record};
    if (decodings.empty()) return std::nullopt;
    return decodings.front();
}

// A record of `size` data bytes (service and record ids included) holding the given bytes, zeros
// elsewhere, decoded by the type's layout into its slots; no slot of an unknown record is written.
std::vector<std::string> Decode(int type, std::uint8_t record, std::size_t size, const ByteMap& bytes) {
    // Every byte the map leaves out is zero, and the first two hold the response id 0x61 and the
    // record id.
    std::vector<std::uint8_t> data(size, 0);
    data[0] = 0x61;
    data[1] = record;
    // Bytes at or past size are dropped. The cut-short case reuses ME1797Bytes with size 31, so
    // bytes 31 to 59 decode as zero.
    for (const auto& [pos, value] : bytes)
        if (pos < size) data[pos] = value;
    // 100 slots cover the highest slot any case checks, 95 in the MP7.0 EURO3 case.
    std::vector<Value> values(100);
    // An unknown record leaves every slot at its default. The last argument is given as "." and
    // every expected text uses a point.
    if (const auto decoding = SingleRecordFor(type, record)) ApplyLayout(decoding->Layout, data, values, ".");
    return TextsOf(values);
}

struct Case {
    const char* What;
    int Type;
    std::uint8_t Record;
    std::size_t Size;
    // A reference: each Case must not outlive the map it names. All maps are namespace-scope
    // constants defined before Cases.
    const ByteMap& Bytes;
    Expected Texts;
};

// Every expectation below is worked out by hand from the record layouts.
const ByteMap M797Bytes{
    {2, 0x03},  {3, 0x58},  {4, 0xB8},  {5, 0x00},  {6, 0xC0},  {7, 0xFF},  {8, 0x80},  {9, 0x15},
    {10, 0x01}, {11, 0x2C}, {12, 0xF0}, {13, 0x10}, {14, 0x02}, {15, 0x00}, {16, 0x20}, {17, 0x40},
    {18, 0x00}, {19, 0xE1}, {20, 0x55}, {21, 0x1E}, {22, 0x19}, {23, 0x00}, {24, 0x80}, {25, 0x00},
    {26, 0x60}, {27, 0x80}, {28, 0x00}, {29, 0x10}, {30, 0x00}, {31, 0xFF}, {32, 0x01}, {33, 0x00},
    {34, 0xFF}, {35, 0xFF}, {38, 0xFF}, {39, 0xFF}, {48, 0xFF}, {49, 0xFF}, {50, 0xAB}, {51, 0xCD},
    {52, 0x07}, {53, 0xD0}, {54, 0x21}, {55, 0x40}, {56, 0x00}, {57, 0xFF}, {58, 0xFF}, {59, 0x40},
    {60, 0x00}, {61, 0xFF}, {62, 0xC0}, {64, 0xA5}, {65, 0x5A}, {66, 0x01},
};
// std::map::merge keeps keys that already exist, so bytes 67 to 73 are only added and byte 66 has
// to be overwritten afterwards.
const ByteMap M797Euro3Bytes = [] {
    auto bytes = M797Bytes;
    bytes.merge(ByteMap{{67, 0xFF}, {68, 0x00}, {69, 0xFF}, {70, 0x80}, {71, 0x80}, {72, 0xFF}, {73, 0xFF}});
    bytes[66] = 0x0B;
    return bytes;
}();
// Differs from the EURO3 bytes only in bytes 72 and 73 being zero. The M73 case then shows
// "-6.250" in slot 60 where EURO3 shows "6.250".
const ByteMap M73Bytes = [] {
    auto bytes = M797Euro3Bytes;
    bytes[72] = 0x00;
    bytes[73] = 0x00;
    return bytes;
}();
const ByteMap M797AdcBytes{
    {2, 0x03},  {3, 0x20},  {4, 0x80},  {5, 0x01},  {6, 0x00},  {7, 0x40},  {8, 0x00},
    {9, 0x02},  {10, 0x00}, {11, 0x00}, {12, 0x00}, {13, 0x80}, {14, 0xFF}, {15, 0xFF},
    {16, 0x00}, {17, 0x00}, {18, 0x33}, {19, 0x00}, {20, 0x96},
};

const ByteMap MP70Euro2Bytes{
    {2, 0x01},  {9, 0x80},  {10, 0x1E}, {11, 0xAA}, {12, 0xB8}, {13, 0x00}, {14, 0x10},
    {15, 0x35}, {16, 0xFF}, {17, 0x15}, {18, 0x00}, {19, 0x7D}, {20, 0x1E}, {21, 0x54},
    {22, 0x00}, {23, 0xFF}, {24, 0x55}, {25, 0x28}, {26, 0x30}, {27, 0xFF}, {28, 0x01},
    {29, 0x20}, {30, 0x00}, {31, 0x40}, {32, 0xA5}, {33, 0x40}, {34, 0x00}, {37, 0x24},
};
// Plain assignment overwrites the EURO2 values at the shared positions 28 to 34 and 37. Merge
// would have kept the old ones.
const ByteMap MP70Euro3Bytes = [] {
    auto bytes = MP70Euro2Bytes;
    const ByteMap euro3{
        {28, 0x80}, {29, 0x00}, {30, 0xFF}, {31, 0xFF}, {32, 0x5A}, {33, 0x81}, {34, 0x10}, {35, 0xFF},
        {36, 0x80}, {37, 0x09}, {38, 0x00}, {39, 0x00}, {40, 0xFF}, {41, 0x01}, {42, 0x00}, {43, 0xFF},
        {44, 0xFF}, {45, 0x58}, {46, 0x00}, {47, 0xFF}, {48, 0x14}, {49, 0x80}, {50, 0x08}, {51, 0xFF},
        {52, 0x12}, {53, 0x34}, {56, 0xFF}, {57, 0x40}, {58, 0x00}, {59, 0x01}, {60, 0xFF}, {61, 0x90},
        {62, 0x00}, {63, 0x01}, {64, 0x80}, {65, 0x00}, {66, 0xFF}, {68, 0x28}, {69, 0x00}, {70, 0x64},
        {71, 0x05}, {72, 0xFF}, {73, 0x00}, {74, 0xFF}, {75, 0xFF}, {76, 0x27}, {77, 0x10}, {78, 0x00},
        {79, 0x80}, {80, 0xFF}, {81, 0x64}, {82, 0x0A}, {83, 0xFF}, {84, 0xC3},
    };
    for (const auto& [pos, value] : euro3)
        bytes[pos] = value;
    return bytes;
}();
const ByteMap MP70AdcBytes{{2, 0xFF}, {3, 0x80}, {4, 0x00}, {5, 0x40},
                           {6, 0xFF}, {7, 0x80}, {8, 0xFF}, {9, 0x01}};

const ByteMap ME1797Bytes{
    {2, 0x00},  {3, 0x8C},  {4, 0x00},  {5, 0xB8},  {6, 0x0D},  {7, 0x20},  {8, 0x50},  {9, 0x80},
    {10, 0x01}, {11, 0xF4}, {12, 0x10}, {13, 0x00}, {14, 0xFF}, {15, 0xFF}, {16, 0x02}, {17, 0x00},
    {18, 0x00}, {19, 0x64}, {20, 0x80}, {21, 0x64}, {22, 0xC8}, {23, 0x00}, {24, 0x80}, {25, 0x00},
    {26, 0x40}, {27, 0xFF}, {28, 0x9C}, {29, 0xFF}, {30, 0xFF}, {31, 0x7F}, {32, 0x80}, {33, 0x07},
    {34, 0xD0}, {35, 0x58}, {36, 0x80}, {37, 0x00}, {38, 0xC0}, {39, 0x00}, {40, 0xF0}, {41, 0x55},
    {42, 0x7F}, {43, 0xFF}, {44, 0x00}, {45, 0x19}, {46, 0x80}, {47, 0x00}, {50, 0x58}, {51, 0x61},
    {52, 0x2A}, {53, 0xFF}, {54, 0x00}, {55, 0x20}, {56, 0xFF}, {57, 0xFF}, {58, 0x12}, {59, 0x34},
};
const ByteMap ME1797AdcBytes{
    {2, 0xFF},  {3, 0x80},  {4, 0x00},  {5, 0x4E},  {6, 0x20},  {7, 0x02},
    {8, 0x00},  {9, 0x0C},  {10, 0x00}, {11, 0x01}, {12, 0x36}, {15, 0x12},
    {16, 0x00}, {17, 0x8C}, {18, 0xFF}, {19, 0xFF}, {20, 0xFF}, {21, 0x40},
};
const ByteMap ME1797MisfireBytes{
    {19, 0x80}, {22, 0x80}, {26, 0x7F}, {27, 0xFF}, {28, 0xFF}, {29, 0xFF}, {30, 0xFF}, {31, 0xFF},
    {32, 0xFF}, {33, 0xFF}, {35, 0x05}, {36, 0xFF}, {37, 0xFF}, {40, 0x01}, {42, 0x01}, {43, 0x05},
    {44, 0x55}, {45, 0xF6}, {47, 0x01}, {49, 0x02}, {52, 0xFF}, {53, 0xFF},
};
const ByteMap ME1797KnockBytes{{18, 0xFF}, {19, 0xFF}, {20, 0x80}, {25, 0x0D},
                               {26, 0x10}, {27, 0xFF}, {31, 0x01}};

// The parameters 0 to 51 that the three M7.9.7 types share, from M797Bytes.
const Expected M797Shared{
    {0, "3"},        {1, "18.00"},  {2, "90.00"},  {3, "-48.00"}, {4, "14.15"},  {5, "318.8"},
    {6, "50.0"},     {7, "840"},    {8, "30.00"},  {9, "-12.0"},  {10, "-12.0"}, {11, "12.00"},
    {12, "24.00"},   {13, "1.00"},  {14, "3.00"},  {15, "850"},   {16, "30"},    {17, "10.00"},
    {18, "-100.00"}, {19, "0.300"}, {20, "1.000"}, {21, "1.000"}, {22, "99.6"},  {23, "5.00"},
    {24, "37718.0"}, {25, "0.0"},   {26, "65535"}, {27, "0"},     {30, "0"},     {31, "6553.5"},
    {32, "4.30"},    {33, "50.00"}, {34, "0.00"},  {35, "0.500"}, {36, "-3.0"},  {37, "да"},
    {38, "нет"},     {39, "да"},    {40, "нет"},   {41, "нет"},   {42, "да"},    {43, "нет"},
    {44, "да"},      {45, "нет"},   {46, "да"},    {47, "да"},    {48, "нет"},   {49, "да"},
    {50, "нет"},     {51, "да"},
};

// Takes the first list by value, so the shared list is copied and never changed.
Expected Join(Expected first, const Expected& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Each case gives a description, type, record id, record size in bytes, byte map and the slot
// texts to check. Slots not listed are not checked.
const Case Cases[] = {
    {"M7.9.7 EURO2 live record", 5, 0x01, 67, M797Bytes,
     Join(M797Shared,
          {{52, "ABCD"}, {53, "да"}, {54, "нет"}, {55, "да"}, {56, "нет"}, {57, "да"}, {58, "нет"}})},
    {"M7.9.7 EURO3 live record", 6, 0x01, 74, M797Euro3Bytes,
     Join(M797Shared, {{52, "да"},
                       {53, "нет"},
                       {54, "да"},
                       {55, "2550"},
                       {56, "-0.200"},
                       {57, "10.20"},
                       {58, "-1.28"},
                       {59, "0.500"},
                       {60, "6.250"},
                       {61, "ABCD"},
                       {62, "да"},
                       {63, "нет"},
                       {64, "да"},
                       {65, "нет"},
                       {66, "да"},
                       {67, "нет"}})},
    {"M73 live record", 13, 0x01, 74, M73Bytes, {{0, "3"}, {60, "-6.250"}, {61, "ABCD"}}},
    {"M7.9.7 ADC codes",
     13,
     0x03,
     21,
     M797AdcBytes,
     {{0, "14.08"},
      {1, "2.500"},
      {2, "1.250"},
      {3, "1.250"},
      {4, "2.500"},
      {5, "0.000"},
      {6, "0.625"},
      {7, "-6.250"},
      {8, "0.249"},
      {9, "1.3107E5"},
      {10, "300"}}},
    {"MP7.0 EURO2 live record",
     3,
     0x01,
     38,
     MP70Euro2Bytes,
     {{0, "1"},      {1, "2.50"},  {2, "1.50"},  {3, "16.00"}, {4, "90.0"},  {5, "108.0"},  {6, "12.0"},
      {7, "20.0"},   {8, "319"},   {9, "840"},   {10, "3.00"}, {11, "30"},   {12, "840"},   {13, "-128"},
      {14, "127"},   {15, "850"},  {16, "10.0"}, {17, "12.0"}, {18, "57.6"}, {19, "0.050"}, {20, "1.992"},
      {21, "2.000"}, {22, "25.0"}, {23, "да"},   {24, "нет"},  {25, "вкл."}, {26, "0"},     {27, "да"},
      {28, "да"},    {29, "да"},   {30, "нет"},  {31, "да"},   {32, "да"},   {33, "нет"}}},
    {"MP7.0 EURO3 live record",
     4,
     0x01,
     85,
     MP70Euro3Bytes,
     {{5, "108.0"},   {18, "57.6"},  {19, "1.00"},   {20, "-2.00"}, {21, "512.0"}, {22, "99"},
      {23, "57.6"},   {24, "0.50"},  {25, "25.6"},   {26, "49151"}, {27, "18.0"},  {28, "-48.0"},
      {29, "-4.283"}, {30, "1.0"},   {31, "1.00"},   {32, "3.9"},   {33, "124.5"}, {34, "4660"},
      {35, "0"},      {36, "622.6"}, {37, "156.25"}, {38, "0.0"},   {39, "2.4"},   {40, "-83.3"},
      {41, "0.0"},    {42, "108.0"}, {43, "107.3"},  {44, "0.0"},   {45, "3.00"},  {46, "2.0"},
      {47, "-1.0"},   {48, "156.0"}, {49, "0.0"},    {50, "2.000"}, {51, "0.625"}, {52, "-1.28"},
      {53, "0.00"},   {54, "1.27"},  {55, "-1.00"},  {56, "30"},    {57, "255"},   {58, "нет"},
      {59, "да"},     {60, "выкл."}, {61, "1"},      {62, "да"},    {63, "нет"},   {64, "вкл."},
      {65, "вкл."},   {66, "нет"},   {67, "выкл."},  {68, "выкл."}, {69, "выкл."}, {70, "нет"},
      {71, "нет"},    {95, "1"},     {72, "нет"},    {76, "Осн."},  {77, "нет"},   {79, "вкл."},
      {80, "вкл."},   {81, "нет"},   {84, "нет"},    {85, "вкл."},  {86, "вкл."},  {87, "да"},
      {88, "нет"},    {89, "нет"},   {90, "да"},     {91, "да"},    {92, "нет"},   {93, "да"},
      {94, "нет"}}},
    {"MP7.0 EURO2 ADC codes",
     3,
     0x03,
     10,
     MP70AdcBytes,
     {{0, "24.310"}, {1, "2.500"}, {2, "0.000"}, {3, "1.250"}, {4, "1.150"}, {5, "2.500"}, {6, ""}}},
    {"MP7.0 EURO3 ADC codes",
     4,
     0x03,
     10,
     MP70AdcBytes,
     {{0, "24.310"}, {4, "1.150"}, {5, "0.577"}, {6, "4.980"}, {7, "0.020"}}},
    {"ME17.9.7 live record",
     10,
     0x01,
     60,
     ME1797Bytes,
     {{0, "0"},      {1, "14.00"},  {2, "90.0"},      {3, "840"},     {4, "100.0"}, {5, "-96.0"},
      {6, "3.17"},   {7, "100.0"},  {8, "100.0"},     {9, "12.0"},    {10, "10.0"}, {11, "1.00"},
      {12, "0.50"},  {13, "1.00"},  {14, "0.00"},     {15, "1.00"},   {16, "1.00"}, {17, "-0.04"},
      {18, "2.00"},  {19, "0.031"}, {20, "0.50"},     {21, "4.30"},   {22, "18.0"}, {23, "50.00"},
      {24, "-1.00"}, {25, "-12.0"}, {26, "850"},      {27, "100.00"}, {28, "2.5"},  {29, "-100.00"},
      {30, "0.00"},  {31, "18.0"},  {32, "да"},       {33, "нет"},    {34, "да"},   {35, "да"},
      {36, "нет"},   {37, "да"},    {38, "нет"},      {39, "да"},     {40, "нет"},  {41, "да"},
      {42, "да"},    {49, "да"},    {50, "нет"},      {57, "нет"},    {58, "нет"},  {62, "нет"},
      {63, "нет"},   {64, "нет"},   {65, "3.9321E5"}, {66, "1234"}}},
    // A record cut after byte 30 shows parameters 19 to 66 from zeros.
    {"M74 live record cut short",
     14,
     0x01,
     31,
     ME1797Bytes,
     {{2, "90.0"},
      {18, "2.00"},
      {19, "0.000"},
      {22, "-48.0"},
      {25, "0.0"},
      {31, "-48.0"},
      {32, "нет"},
      {53, "нет"},
      {65, "0"},
      {66, "0000"}}},
    {"ME17.9.7 ADC codes",
     14,
     0x03,
     22,
     ME1797AdcBytes,
     {{0, "24.02"},
      {1, "2.500"},
      {2, "0.000"},
      {3, "2000.000"},
      {4, "0.625"},
      {5, "3.750"},
      {6, "0.999"},
      {7, "0.000"},
      {8, "0.450"},
      {9, "280"},
      {10, "6.375"},
      {11, "1.3107E5"},
      {12, "1.250"}}},
    {"ME17.9.7 misfire record",
     10,
     0x02,
     54,
     ME1797MisfireBytes,
     {{0, "0.0000"}, {1, "-722.8020"}, {2, "717.1770"}, {3, "-2.8125"}, {4, "5"},    {5, "65535"},
      {6, "0"},      {7, "256"},       {8, "261"},      {9, "да"},      {10, "нет"}, {11, "да"},
      {12, "нет"},   {13, "да"},       {14, "нет"},     {15, "да"},     {16, "нет"}, {17, "да"},
      {18, "да"},    {19, "нет"},      {20, "1"},       {21, "2"},      {22, "0"},   {23, "65535"}}},
    {"ME17.9.7 knock record",
     14,
     0x07,
     32,
     ME1797KnockBytes,
     {{0, "5.000"},
      {1, "2.500"},
      {2, "0.000"},
      {3, "0.001"},
      {4, "12.00"},
      {5, "191.25"},
      {6, "0.00"},
      {9, "0.75"}}},
};

TEST(BoschLayouts, RecordsShowTheirValues) {
    // Indexes up to slot 95 inside the 100 slots Decode returns; a slot past 99 would read out of
    // range.
    for (const auto& c : Cases) {
        const auto texts = Decode(c.Type, c.Record, c.Size, c.Bytes);
        for (const auto& [slot, text] : c.Texts)
            EXPECT_EQ(texts[static_cast<std::size_t>(slot)], text) << c.What << ", slot " << slot;
    }
}

// The rows of each record fill exactly the slots that the catalogue names for the type: every parameter,
// ADC, misfire and knock row once, none past the last.
TEST(BoschLayouts, EachRecordCoversItsCatalogueRows) {
    // Every type has a parameter record 0x01 and an ADC record 0x03. Types 10 and 14 also have a
    // misfire record 0x02 and a knock record 0x07.
    for (const int type : {3, 4, 5, 6, 10, 13, 14}) {
        const auto* profile = FindEngineProfile(type);
        ASSERT_TRUE(profile) << type;
        std::vector<std::pair<std::uint8_t, std::size_t>> records{{0x01, profile->ParamNames.size()},
                                                                  {0x03, profile->AdcRows.size()}};
        if (type == 10 || type == 14) {
            records.emplace_back(0x02, profile->MisfireRows.size());
            records.emplace_back(0x07, profile->KnockRows.size());
        }
        for (const auto& [record, rows] : records) {
            const auto decoding = SingleRecordFor(type, record);
            ASSERT_TRUE(decoding) << type << " record " << int{record};
            std::vector<int> slots;
            // Collects the slot of every row across all parts of the layout.
            for (const auto& part : decoding->Layout.Parts)
                for (const auto& row : part)
                    slots.push_back(row.Slot);
            // After sorting, the list must equal 0, 1, ..., rows-1. A duplicate, a gap or a slot
            // past the catalogue's last row each fails the comparison.
            std::sort(slots.begin(), slots.end());
            std::vector<int> all(rows);
            for (std::size_t i = 0; i < rows; ++i)
                all[i] = static_cast<int>(i);
            EXPECT_EQ(slots, all) << "type " << type << " record " << int{record};
        }
    }
}

TEST(BoschLayouts, ExtraRecordsBelongToTheME1797FamilyOnly) {
    // Types 10 and 14 are expected to send record 0x02 to the misfire grid and record 0x07 to the
    // knock grid.
    EXPECT_EQ(SingleRecordFor(10, 0x02)->Target, RecordTarget::Misfire);
    EXPECT_EQ(SingleRecordFor(14, 0x07)->Target, RecordTarget::Knock);
    for (const int type : {3, 4, 5, 6, 13})
        for (const std::uint8_t record : {0x02, 0x07})
            EXPECT_FALSE(SingleRecordFor(type, record)) << type << " record " << int{record};
}

} // namespace
} // namespace velmotra::test
