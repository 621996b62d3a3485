/*
 * Checks decoding and encoding of fields in a record, where the first byte is 0x61 in every test.
 * A table of cases runs DecodeField with ',' as separator over each way of reading and showing a
 * field, and expects a number with its text or no value. The helper builders set up stepped,
 * named, general and match rows. The encode tests write numbers or texts with EncodeField and read
 * them back with DecodeField, so the two must agree. FieldEnd is checked as the first byte past a
 * field.
 */
#include "core/Field.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmotra::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Only raw 4 has a name. Any other raw gives null, which the named cases expect to decode to no
// value.
const char* KeyName(std::uint32_t raw) {
    return raw == 4 ? "Рабочий" : nullptr;
}

struct DecodeCase {
    const char* Name;
    Field Row;
    Bytes Record;
    std::optional<Value> Expected;
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.Name;
}

class Decode : public testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, GivesTheNumberAndItsText) {
    // The separator is ',', so fixed texts in the cases show a comma, as in "10,0".
    EXPECT_EQ(DecodeField(GetParam().Row, GetParam().Record, ","), GetParam().Expected);
}

// A big-endian word at byte 1 with scale 1, whose shift and divisor are set after it is built.
Field Stepped(int shift, int div, int decimals) {
    Field row = FixedRow(0, Read::BE16, 1, 5, decimals, 1);
    row.Shift = shift;
    row.Div = div;
    return row;
}

Field Named() {
    return NamedRow(0, Read::U8, 1, KeyName);
}

// Shows the scaled and offset byte at byte 1 in general notation, with no fixed format.
Field General(double scale, double offset) {
    return {.Slot = 0, .Kind = Read::U8, .Pos = 1, .As = Show::General, .Scale = scale, .Offset = offset};
}

// Per the cases, this decodes to 1 when byte 1 equals the given byte and to 0 otherwise.
Field Match(std::uint8_t byte) {
    return MatchRow(0, 1, byte);
}

// Worked cases: Scaled takes 99, adds 1, scales by 0.5 and offsets by -40, giving 10. General
// gives 160*0.05+5.2 = 13.2. HexWord 0A BC is 2748. HexBytes 01 02 FF is 0x0102FF = 66303.
INSTANTIATE_TEST_SUITE_P(
    Field, Decode,
    testing::Values(
        DecodeCase{"UnsignedByte", IntRow(0, Read::U8, 1), {0x61, 0xFE}, Value{254.0, "254"}},
        DecodeCase{"SignedByte", IntRow(0, Read::S8, 1), {0x61, 0xFE}, Value{-2.0, "-2"}},
        DecodeCase{"LittleEndianWord", IntRow(0, Read::LE16, 1), {0x61, 0x34, 0x12}, Value{4660.0, "4660"}},
        DecodeCase{"SignedBigEndian", IntRow(0, Read::SBE16, 1), {0x61, 0xFF, 0xF6}, Value{-10.0, "-10"}},
        DecodeCase{"Signed32", IntRow(0, Read::I32LE, 1), {0x61, 0xFF, 0xFF, 0xFF, 0xFF}, Value{-1.0, "-1"}},
        DecodeCase{
            "Scaled", RawPlus(FixedRow(0, Read::U8, 1, 5, 1, 0.5, -40), 1), {0x61, 99}, Value{10.0, "10,0"}},
        // Whole-number steps before scaling: 1000 >> 2 = 250, div 100 = 2.
        DecodeCase{"ShiftAndDivide", Stepped(2, 100, 2), {0x61, 0x03, 0xE8}, Value{2.0, "2,00"}},
        DecodeCase{"General", General(0.05, 5.2), {0x61, 160}, Value{13.2, "13,2"}},
        DecodeCase{"FlagSet", FlagRow(0, 1, 3), {0x61, 0x08}, Value{1.0, "да"}},
        DecodeCase{"FlagClearOwnText", FlagRow(0, 1, 3, "Есть", "Нет"), {0x61, 0xF7}, Value{0.0, "Нет"}},
        DecodeCase{"FlagClearWithoutText", FlagRow(0, 1, 3, "", nullptr), {0x61, 0x00}, std::nullopt},
        DecodeCase{"MatchAllOnes", Match(0xFF), {0x61, 0xFF}, Value{1.0, "да"}},
        DecodeCase{"MatchZeroFails", Match(0x00), {0x61, 0x01}, Value{0.0, "нет"}},
        DecodeCase{"HexWord", HexRow(0, 1), {0x61, 0x0A, 0xBC}, Value{2748.0, "0ABC"}},
        DecodeCase{
            "HexBytes", BytesRow(0, 1, 3, Show::Hex), {0x61, 0x01, 0x02, 0xFF}, Value{66303.0, "0102FF"}},
        DecodeCase{
            "Date", BytesRow(0, 1, 3, Show::Date), {0x61, 0x15, 0x03, 0x12}, Value{std::nullopt, "15.03.12"}},
        DecodeCase{"TextUpToZero",
                   BytesRow(0, 1, 4, Show::Text),
                   {0x61, 0xC0, 0x42, 0, 0x43},
                   Value{std::nullopt, "АB"}},
        DecodeCase{"NamedNumber", Named(), {0x61, 4}, Value{4.0, "Рабочий"}},
        DecodeCase{"NamedWithoutText", Named(), {0x61, 5}, std::nullopt},
        DecodeCase{"NoValueInThisLayout",
                   Field{.Slot = 0, .Kind = Read::U8, .Pos = 1, .As = Show::None},
                   {0x61, 5},
                   std::nullopt},
        // Nothing is read past the record: a number needs all its bytes, a byte string shows what came.
        DecodeCase{"CutWord", IntRow(0, Read::BE16, 1), {0x61, 0x01}, std::nullopt},
        DecodeCase{"CutHexWord", HexRow(0, 1), {0x61, 0x01}, std::nullopt},
        DecodeCase{"CutFlag", FlagRow(0, 2, 0), {0x61, 0x01}, std::nullopt},
        DecodeCase{"CutHexBytes", BytesRow(0, 1, 4, Show::Hex), {0x61, 0x0A, 0x1B}, Value{2587.0, "0A1B"}},
        DecodeCase{"NoneOfTheBytes", BytesRow(0, 2, 4, Show::Hex), {0x61, 0x0A}, std::nullopt},
        DecodeCase{"NegativePosition", IntRow(0, Read::U8, -1), {0x61}, std::nullopt}));

// Every numeric field run backwards and read again shows the number it was given, clamped to its bytes.
TEST(FieldEncode, RunsTheRowsBackwards) {
    struct Case {
        Field Row;
        double Number;
        const char* Shown;
    };
    // Out-of-range numbers clamp to the field's bytes, so 300 in a U8 reads 255 and -40000 in a
    // signed word reads -32768. With scale 0.0696, 2.3 is written as raw 33, which reads back as
    // 2.2968 and shows "2,3" at one decimal.
    const Case cases[] = {
        {IntRow(0, Read::U8, 1), 300, "255"},
        {IntRow(0, Read::S8, 1), -5, "-5"},
        {IntRow(0, Read::LE16, 1, 0.25), 1000, "1000"},
        {IntRow(0, Read::SBE16, 1), -40000, "-32768"},
        {IntRow(0, Read::I32BE, 1), -123456, "-123456"},
        {FixedRow(0, Read::U8, 1, 5, 1, 0.0696), 2.3, "2,3"},
        {RawPlus(FixedRow(0, Read::BE16, 1, 5, 1, 1 / 230.0), -2048), -4.5, "-4,5"},
        {Stepped(6, 1, 0), 12, "12"},
        // A count is written at full resolution, below the whole-number steps the tester drops.
        {Stepped(0, 10, 0), 849.94, "849"},
        {Stepped(0, 100, 2), 120, "120,00"},
        {General(0.05, 5.2), 13.8, "13,8"},
        {HexRow(0, 1), 0x5A3C, "5A3C"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh zeroed record, so no case sees bytes left over from another.
        Bytes record(6, 0);
        record[0] = 0x61;
        EncodeField(c.Row, c.Number, record);
        const auto value = DecodeField(c.Row, record, ",");
        // An ASSERT here ends the whole test, not just this case.
        ASSERT_TRUE(value);
        EXPECT_EQ(value->Text, c.Shown) << c.Number;
        EXPECT_EQ(record[0], 0x61) << "the service id stays";
    }
}

// Each end is the position plus the bytes read there: one for U8, four for I32LE, two for a hex
// word, and the count for a byte string.
TEST(FieldEnd, IsWhereARecordMustReachToHoldTheField) {
    EXPECT_EQ(FieldEnd(IntRow(0, Read::U8, 2)), 3);
    EXPECT_EQ(FieldEnd(IntRow(0, Read::I32LE, 3)), 7);
    EXPECT_EQ(FieldEnd(HexRow(0, 28)), 30);
    EXPECT_EQ(FieldEnd(BytesRow(0, 2, 5, Show::Text)), 7);
}

// Starting from 0xF0, setting bit 0 gives 0xF1, and then clearing bit 7 gives 0x71.
TEST(FieldEncode, FlagsAndMatchesSetAndClearTheirState) {
    Bytes record{0x61, 0xF0};
    EncodeField(FlagRow(0, 1, 0), 1, record);
    EncodeField(FlagRow(0, 1, 7), 0, record);
    EXPECT_EQ(record[1], 0x71) << "the other bits stay";
    // Writing 1 and then 0 must read back as those numbers for both the all-zero and the all-ones
    // match byte.
    for (const std::uint8_t byte : {0x00, 0xFF}) {
        EncodeField(Match(byte), 1, record);
        EXPECT_EQ(DecodeField(Match(byte), record, ",")->Number, 1.0);
        EncodeField(Match(byte), 0, record);
        EXPECT_EQ(DecodeField(Match(byte), record, ",")->Number, 0.0);
    }
}

TEST(FieldEncode, ByteStringsTakeTheTextTheyShow) {
    Bytes record(12, 0);
    // Hex text is taken in either case and always read back in upper case.
    EncodeField(BytesRow(0, 1, 3, Show::Hex), "0a1B2c", record);
    EncodeField(BytesRow(0, 4, 3, Show::Date), "15.03.12", record);
    EncodeField(BytesRow(0, 7, 4, Show::Text), "ВАЗ-2170", record);
    EXPECT_EQ(DecodeField(BytesRow(0, 1, 3, Show::Hex), record, ",")->Text, "0A1B2C");
    EXPECT_EQ(DecodeField(BytesRow(0, 4, 3, Show::Date), record, ",")->Text, "15.03.12");
    EXPECT_EQ(DecodeField(BytesRow(0, 7, 4, Show::Text), record, ",")->Text, "ВАЗ-") << "cut to its bytes";
    // Writing stays inside the record, and a number does not write a byte string.
    EncodeField(BytesRow(0, 10, 4, Show::Text), "ABCD", record);
    EncodeField(BytesRow(0, 1, 3, Show::Hex), 5.0, record);
    EXPECT_EQ(record.size(), 12u);
    // Byte 1 still holds the 0x0A from the hex text, because the number wrote nothing.
    EXPECT_EQ(record[1], 0x0A);
}

TEST(FieldEncode, OtherFieldsTakeTheNumberTheirTextShows) {
    Bytes record(3, 0);
    EncodeField(FixedRow(0, Read::U8, 1, 5, 1, 0.5), "12,5", record);
    EncodeField(IntRow(0, Read::U8, 2), "7", record);
    // "12,5" is read with the comma separator and divided by the scale 0.5, giving 25 at byte 1.
    // Byte 0 is left at 0.
    EXPECT_EQ(record, (Bytes{0, 25, 7}));
    EncodeField(IntRow(0, Read::U8, 2), "семь", record);
    EncodeField(IntRow(0, Read::U8, 2), "7 шт", record);
    EXPECT_EQ(record[2], 7) << "a text that is no number writes nothing";
}

} // namespace
} // namespace velmotra::test
