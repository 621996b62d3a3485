/*
 * Feeds hand-built records straight into the decoder through DecoderFixture and checks the
 * parameters and grids the screen model shows for unit types 30 to 33. Decode builds a record from
 * a sparse byte map and passes it to the fixture with the page to decode for, the table page by
 * default. ExpectParams and ExpectGrid compare selected entries, and ExpectGrid first requires the
 * grid's exact row count. Tests also count view refreshes, to tell which records count as a live
 * update and that a record a type does not have leaves the view as it was.
 */
#include "DecoderFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace velmotra::test {
namespace {

using ByteMap = std::map<std::size_t, std::uint8_t>;
using Expected = std::vector<std::pair<int, const char*>>;

// The decoder examining the live records of the Mikas 11 and GAZ units, put straight into the link's buffer.
class LayoutsMikasGazTest : public DecoderFixture {
protected:
    // Unit types are given as numbers: 30 to 32 read the main record shared below, and 33 has its
    // own single record.
    void Decode(int unitType, std::uint8_t id, std::size_t size, const ByteMap& bytes, int page = PageTable) {
        DecoderFixture::Decode(unitType, page, Record(id, size, bytes));
    }
    void ExpectParams(const Expected& expected, const char* what) {
        for (const auto& [number, text] : expected)
            EXPECT_EQ(view.Param(number), text) << what << ", parameter " << number;
    }
    void ExpectGrid(EngineGrid grid, const Expected& expected, std::size_t rows, const char* what) {
        const auto texts = view.Grid(grid);
        // ASSERT_EQ stops before the indexing below could run past a short grid.
        ASSERT_EQ(texts.size(), rows) << what;
        for (const auto& [row, text] : expected)
            EXPECT_EQ(texts[static_cast<std::size_t>(row)], text) << what << ", row " << row;
    }
};

// Expectations worked out by hand from the record layouts; multi-byte values low byte first.
const ByteMap MikasMainBytes{
    {2, 0x40},  {3, 0x06},                          // 1600 half-turns: 800 rpm
    {4, 0x00},  {5, 0x2D},                          // 11520 / 128 = 90.0
    {6, 0xFF},  {7, 0xFF},                          // all ones: 511.99 rounds to 512.0
    {10, 0x00}, {11, 0x04},                         // 1024 / 1024
    {12, 0x90}, {13, 0x01},                         // 400 * 0.0625
    {18, 0x58}, {19, 0x02},                         // 600 * 0.005
    {24, 0x00}, {25, 0x20},                         // 8192 * 2 / 16384
    {30, 0x02},                                     // only bit 0 counts
    {31, 0x01}, {33, 0xFF}, {35, 0x20}, {36, 0x00}, // odd position: 32 * 0.0625
    {37, 0xA0}, {38, 0x0F},                         // 4000 * 0.5
    {39, 0xF0}, {40, 0xFF},                         // signed -16 * 0.0625
    {41, 0xFF}, {42, 0xFF},                         // whole number, all ones
    {48, 0x00}, {49, 0x80},                         // signed minimum
    {50, 0xFF}, {51, 0x7F},                         // signed maximum
    {53, 0xFC}, {54, 0xFF},                         // -4 * 0.75
    {57, 0x01}, {60, 0xAB}, {61, 0xCD}, {62, 0x03},
};
// The slot texts that the main record gives for types 30, 31 and 32 alike; types 31 and 32 read it
// under record id 0x07.
const Expected MikasMainTexts{
    {0, "800"},    {1, "90.0"},   {2, "512.0"}, {3, "0"},      {4, "1.00"}, {5, "25.0"},
    {8, "3.0"},    {11, "1.000"}, {14, "нет"},  {15, "да"},    {16, "нет"}, {17, "да"},
    {19, "2.00"},  {20, "2000"},  {21, "-1.0"}, {22, "65535"}, {23, "нет"}, {26, "-4.000"},
    {27, "4.000"}, {29, "-3.0"},  {30, "0.0"},  {31, "да"},    {32, "нет"},
};

TEST_F(LayoutsMikasGazTest, MikasMainRecordAndWhereEachTypePutsItsChecksum) {
    // The three types share the main record but read it under different ids. The checksum lands in
    // a different parameter for each: bytes 60 and 61 show as "ABCD", and byte 62 shows as "3" in
    // the parameter after it.
    const struct {
        int Type;
        std::uint8_t Record;
        int Checksum;
    } types[] = {{30, 0x01, 34}, {31, 0x07, 44}, {32, 0x07, 59}};
    for (const auto& t : types) {
        // Counted relative to before, so each type must add exactly one refresh.
        const int refreshes = view.Refreshes();
        Decode(t.Type, t.Record, 64, MikasMainBytes);
        ExpectParams(MikasMainTexts, "main record");
        EXPECT_EQ(view.Param(t.Checksum), "ABCD") << t.Type;
        EXPECT_EQ(view.Param(t.Checksum + 1), "3") << t.Type;
        EXPECT_EQ(view.Refreshes(), refreshes + 1) << t.Type;
    }
    // The main record under the other record id of the type is not this type's.
    Decode(31, 0x01, 64, MikasMainBytes);
    Decode(30, 0x07, 64, MikasMainBytes);
    EXPECT_EQ(view.Refreshes(), 3);
}

TEST_F(LayoutsMikasGazTest, MikasSecondRecordFlagsEachToItsOwnParameter) {
    const ByteMap bytes{
        {2, 0x1D},  {3, 0x01},  {4, 0x00},  {5, 0x04},  {6, 0x00},  {7, 0x04},  {10, 0x5A},
        {12, 0x00}, {13, 0x20}, {14, 0x20}, {15, 0x03}, {16, 0xE0}, {17, 0x01}, {22, 0xFF},
        {23, 0xFF}, {24, 0x01}, {25, 0xFF}, {28, 0x15}, {29, 0x07},
    };
    // Type 32's second record, a live refresh of its own, as the count after it shows.
    Decode(32, 0x08, 30, bytes);
    ExpectParams({{34, "да"},  {35, "да"},  {36, "да"},   {37, "да"},    {38, "да"},  {39, "1.00"},
                  {40, "5.0"}, {42, "900"}, {43, "1.00"}, {44, "12.50"}, {45, "7.5"}, {48, "4096"},
                  {49, "да"},  {50, "255"}, {51, "0"},    {53, "да"},    {54, "нет"}, {55, "да"},
                  {56, "нет"}, {57, "да"},  {58, "7"}},
                 "11ET");
    EXPECT_EQ(view.Refreshes(), 1);

    // Bit 1 of byte 2 belongs to no parameter: every flag clears.
    auto cleared = bytes;
    // Byte 2 holds only bit 1 and byte 3 has bit 0 clear, so every flag reads "нет" while
    // parameter 43 still decodes.
    cleared[2] = 0x02;
    cleared[3] = 0xFE;
    Decode(31, 0x08, 30, cleared);
    ExpectParams({{34, "нет"}, {35, "нет"}, {36, "нет"}, {37, "нет"}, {38, "нет"}, {43, "1.00"}}, "11MT");
    // "---" is what the view shows for a parameter nothing wrote during this decode.
    EXPECT_EQ(view.Param(44), "---") << "the 11MT's record 0x08 ends at parameter 43";
}

TEST_F(LayoutsMikasGazTest, MikasAdcRowsOfEachType) {
    const ByteMap bytes{
        {2, 0x00},  {3, 0x0E},  // 14.00 V
        {4, 0x00},  {5, 0x02},  // 512 * 5 / 1024
        {10, 0xFF}, {11, 0xFF}, // the 11ET does not read these
        {12, 0x00}, {13, 0x04}, {16, 0xFF}, {17, 0xFF}, {20, 0x19}, {38, 0x20}, {39, 0x03},
    };
    // The same bytes give a different number of ADC rows for each type: 8, 10 and 18.
    Decode(30, 0x03, 40, bytes);
    ExpectGrid(EngineGrid::Adc, {{0, "14.00"}, {1, "2.500"}, {4, "320.000"}, {5, "5.000"}, {7, "2.6214E5"}},
               8, "11E2");
    Decode(31, 0x03, 40, bytes);
    ExpectGrid(EngineGrid::Adc, {{4, "320.000"}, {5, "1.000"}, {7, "2.6214E5"}, {9, "100"}}, 10, "11MT");
    Decode(32, 0x03, 40, bytes);
    ExpectGrid(EngineGrid::Adc,
               {{0, "14.00"}, {3, "0.000"}, {4, "1.000"}, {6, "2.6214E5"}, {8, "100"}, {17, "6.250"}}, 18,
               "11ET");
}

TEST_F(LayoutsMikasGazTest, MikasExtraPageFillsBothGrids) {
    ByteMap bytes{
        {5, 0x04},                                      // 2^26: 1.00
        {9, 0x80},                                      // the signed minimum: -32.00
        {10, 0xFF}, {11, 0xFF}, {12, 0xFF}, {13, 0x7F}, // the signed maximum rounds to 32.00
        {17, 0x06},                                     // 1.50
        {30, 0xFF}, {31, 0xFF}, {34, 0x7F}, {36, 0x80}, {38, 0xFF},
        {39, 0xFF}, {40, 0xFF}, {68, 0x34}, {69, 0x12},
    };
    // Bytes 18 to 29 hold bit 0 set; the second round sets every other bit, turning each flag's
    // state around.
    for (std::size_t pos = 18; pos <= 29; ++pos)
        bytes[pos] = 0x01;
    // Each of the three types decodes record 0x04 into the same two grids.
    for (const int type : {30, 31, 32}) {
        Decode(type, 0x04, 70, bytes, PageExtra);
        ExpectGrid(EngineGrid::Misfire,
                   {{0, "1.00"},
                    {1, "-32.00"},
                    {2, "32.00"},
                    {3, "1.50"},
                    {4, "да"},
                    {5, "нет"},
                    {10, "нет"},
                    {11, "да"},
                    {12, "нет"},
                    {15, "нет"}},
                   16, "left grid");
        // Whole parts: 127 is 0, 128 is 1, 255 is still 1, all ones 511.
        ExpectGrid(EngineGrid::Knock,
                   {{0, "65535"}, {1, "0"}, {2, "0"}, {3, "1"}, {4, "511"}, {5, "1"}, {8, "0"}, {19, "4660"}},
                   20, "right grid");
    }
    for (std::size_t pos = 18; pos <= 29; ++pos)
        bytes[pos] = 0xFE;
    Decode(30, 0x04, 70, bytes, PageExtra);
    ExpectGrid(
        EngineGrid::Misfire,
        {{4, "нет"}, {5, "да"}, {9, "да"}, {10, "да"}, {11, "нет"}, {12, "да"}, {14, "да"}, {15, "да"}}, 16,
        "left grid, other bits");
    // Neither extra-page decode counted as a refresh, and nor did any decode before it in this
    // test.
    EXPECT_EQ(view.Refreshes(), 0) << "the extra record is no live refresh";
}

// Multi-byte values are high byte first here, unlike the main record above: bytes 0D 20 give 3360,
// which times 0.25 shows as parameter 0 "840".
const ByteMap GazBytes{
    {2, 0x0D},   {3, 0x20}, // 3360 * 0.25, high byte first
    {8, 0x00},   {9, 0xB8}, // 184 * 0.75 - 48
    {10, 0x00},  {11, 0xFF},  {12, 0x40},  {13, 0xFC},  {14, 0x80},  {15, 0x7F},
    {17, 0x0D},  {18, 0xAC}, // 3500 * 0.001
    {19, 0xFF},  {20, 0xFF}, // 6553.5 rounds to 6554
    {23, 0x01},  {24, 0x00},  {25, 0x00},  {26, 0x29},  {27, 0x01},  {28, 0xF4},
    {35, 0x80},  {36, 0x00}, // signed minimum
    {37, 0x80},  {38, 0x00},  {48, 0xA5},  {49, 0x8E},  {50, 0x01},  {51, 0x00},
    {52, 0x03},  {53, 0xE8},  {60, 0xC8},  {62, 0x80},  {63, 0xFF},  {64, 0x29},
    {65, 0x3F},  {66, 0xFF},  {67, 0xFF},  {74, 0xFF},  {84, 0x01},  {85, 0x02},
    {86, 0xFC},  {89, 0x04},  {90, 0x80},  {104, 0xFF}, {105, 0xFF}, {106, 0x07},
    {107, 0xC1}, {108, 0x32}, {110, 0x03}, {111, 0xE8}, {112, 0x80}, {116, 0x81},
};

TEST_F(LayoutsMikasGazTest, GazRecordFeedsParametersAdcAndBothExtraGrids) {
    // The single 117-byte record of type 33 fills the parameters, the ADC grid and both extra
    // grids, and counts as one refresh.
    Decode(33, 0x01, 117, GazBytes);
    ExpectParams({{0, "840"},   {1, "0"},     {3, "90.0"},  {4, "-48.0"},   {5, "143.3"}, {6, "1.00"},
                  {7, "-3.0"},  {8, "-96.0"}, {9, "95.3"},  {10, "0.0"},    {11, "3.50"}, {12, "6554"},
                  {14, "100"},  {15, "1.00"}, {16, "3.20"}, {20, "-100.0"}, {21, "1.0"},  {24, "0.50"},
                  {29, "да"},   {30, "нет"},  {31, "да"},   {33, "нет"},    {34, "да"},   {36, "да"},
                  {37, "14.2"}, {38, "да"},   {43, "да"},   {44, "-3.0"},   {47, "3.0"},  {48, "7"},
                  {49, "да"},   {50, "нет"},  {54, "нет"},  {55, "да"},     {56, "100"},  {57, "2.15"},
                  {58, "50"},   {59, "0"},    {62, "да"},   {63, "нет"},    {69, "да"},   {70, "---"},
                  {71, "---"}},
                 "GAZ");
    ExpectGrid(EngineGrid::Adc,
               {{0, "14.20"},
                {1, "1.250"},
                {2, "3.227"},
                {3, "0.000"},
                {6, "1.000"},
                {8, "0.500"},
                {9, "2.550"},
                {10, "0.0100"}},
               11, "ADC");
    ExpectGrid(EngineGrid::Misfire, {{0, "65535"}, {1, "0"}, {4, "255"}, {11, "258"}}, 12, "misfire");
    ExpectGrid(EngineGrid::Knock, {{0, "-3.0"}, {3, "3.0"}, {4, "2.50"}, {11, "5.00"}}, 12, "knock");
    EXPECT_EQ(view.Refreshes(), 1);
}

TEST_F(LayoutsMikasGazTest, TheEngineModeFlagNamesItsOwnStates) {
    // Bit 0 of byte 52 selects the named state; with it clear the parameter keeps the unwritten
    // "---".
    Decode(30, 0x01, 64, {{52, 0x01}});
    ExpectParams({{28, "стоп"}}, "engine stopped");
    Decode(30, 0x01, 64, {{52, 0xFE}});
    ExpectParams({{28, "---"}}, "bit 0 clear");
}

TEST_F(LayoutsMikasGazTest, ShortRecordsReadZerosPastTheirEnd) {
    // A four-byte record only carries bytes 2 and 3, so parameter 0 still shows 840. Parameter 3
    // reads zero from bytes 8 and 9: 0 * 0.75 - 48 gives "-48.0".
    Decode(33, 0x01, 4, {{2, 0x0D}, {3, 0x20}});
    ExpectParams({{0, "840"}, {3, "-48.0"}, {24, "0.50"}, {69, "нет"}}, "short GAZ record");
    ExpectGrid(EngineGrid::Adc, {{10, "0.0000"}}, 11, "short GAZ record");
    ExpectGrid(EngineGrid::Knock, {{11, "0.00"}}, 12, "short GAZ record");

    // Only the low byte of the speed is present: 0x0040 is 64 half-turns, shown as 32.
    Decode(31, 0x07, 3, {{2, 0x40}});
    ExpectParams({{0, "32"}, {1, "0.0"}, {33, "нет"}, {44, "0000"}, {45, "0"}}, "short main record");
    // Two bytes hold only the ids, so every knock row decodes from zeros.
    Decode(32, 0x04, 2, {}, PageExtra);
    ExpectGrid(EngineGrid::Knock, {{2, "0"}, {19, "0"}}, 20, "empty extra record");
    // A record the type does not have changes nothing.
    Decode(33, 0x04, 70, {{30, 0x01}}, PageExtra);
    EXPECT_EQ(view.Grid(EngineGrid::Knock)[0], "0");
}

} // namespace
} // namespace velmotra::test
