/*
 * Drives the engine decoder through DecoderFixture. Each test builds an answer's data bytes, and
 * Decode frames them for a source address, copies them into the link's response buffer and runs
 * Examine once. The test then reads what the screen, the request state or the link flags now hold.
 * Live records start from the hand-worked R83Bytes and change single positions, so each
 * expectation follows from a few bytes. Screen, link and request state persist across Decode calls
 * within one test, which lets several tests check that a rejected answer leaves earlier values in
 * place.
 */
#include "DecoderFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace velmotra::test {
namespace {

using EngineDecodeTest = DecoderFixture;

// Expectations worked out by hand from the record layouts.
const std::map<std::size_t, std::uint8_t> R83Bytes{
    {4, 0x05},  {5, 0x80},  {10, 0x82}, {11, 0x80}, {12, 0x14}, {13, 0x15}, {14, 0x54}, {15, 0x1E},
    {16, 0x1C}, {17, 0x80}, {18, 0xF0}, {19, 0x3C}, {20, 0xB4}, {21, 0x55}, {22, 0x77}, {23, 0x01},
    {24, 0x64}, {26, 0x58}, {27, 0x02}, {28, 0x32}, {31, 0x04}, {32, 0xAB}, {33, 0xCD},
};

TEST_F(EngineDecodeTest, R83LiveRecord) {
    // Byte 13 = 0x15 = 21 shows as parameter 3 "840". That is 40 per step, matching 0x19 → 1000
    // and 0x14 → 800 further down.
    Decode(7, PageTable, Record(0x01, 34, R83Bytes));
    const std::pair<int, const char*> expected[] = {
        {0, "90"},    {1, "-0.500"}, {2, "20"},      {3, "840"},   {4, "840"},   {5, "30"},
        {6, "28"},    {7, "1.000"},  {8, "-8.0"},    {9, "60"},    {10, "14.2"}, {11, "850"},
        {12, "3.00"}, {13, "10.0"},  {14, "100.00"}, {15, "1.00"}, {16, "8.00"}, {17, "да"},
        {18, "нет"},  {19, "да"},    {24, "нет"},    {25, "нет"},  {32, "да"},   {33, "ABCD"},
    };
    for (const auto& [number, text] : expected)
        EXPECT_EQ(view.Param(number), text) << "parameter " << number;
    // A whole record counts as one refresh, not one per parameter.
    EXPECT_EQ(view.Refreshes(), 1);
}

// Graphs and recordings take the number as computed; only the text is rounded for the eye.
TEST_F(EngineDecodeTest, AValueCarriesItsUnroundedNumberBesideItsText) {
    // A copy, so the shared R83Bytes stays unchanged for the other tests.
    auto bytes = R83Bytes;
    bytes[26] = 0x59; // 601 / 6
    Decode(7, PageTable, Record(0x01, 34, bytes));
    // The value is now 601 / 6 = 100.1666…; the text rounds it to two places, while ParamNumber
    // below keeps the full quotient.
    EXPECT_EQ(view.Param(14), "100.17");
    EXPECT_DOUBLE_EQ(view.ParamNumber(14).value_or(0), 601.0 / 6);
    EXPECT_EQ(view.ParamNumber(17), 1.0) << "a set flag draws as a step up";
    EXPECT_EQ(view.ParamNumber(18), 0.0);
    // An empty optional rather than 0.0, which keeps an unfilled slot apart from a flag that is
    // off, such as parameter 18.
    EXPECT_EQ(view.ParamNumber(299), std::nullopt) << "a slot that no record fills";
}

TEST_F(EngineDecodeTest, E2LiveRecordAndItsExtendedType) {
    auto bytes = R83Bytes;
    // Parameter 1 shows this as "7.35".
    bytes[11] = 0x00; // (0 + 128) * 14.7 / 256
    bytes[22] = 0x80; // oxygen sensor 0.625 V
    bytes[23] = 0x02;
    bytes[5] = 0x01; // bit 0 is not shown
    bytes[24] = 0x77;
    bytes[25] = 0x01;
    bytes[26] = 0x64;
    bytes[27] = 0x00;
    bytes[34] = 0x12;
    bytes[35] = 0x34;
    bytes[36] = 0x46;
    bytes[37] = 0x03;
    // As type 2, bytes 34 and 35 (12 34) fill parameter 35.
    Decode(2, PageTable, Record(0x01, 38, bytes));
    const std::pair<int, const char*> plain[] = {
        {0, "90"},    {1, "7.35"}, {12, "0.625"}, {13, "нет"}, {14, "да"},   {15, "3.00"},
        {16, "10.0"}, {20, "да"},  {28, "нет"},   {34, "нет"}, {35, "1234"},
    };
    for (const auto& [number, text] : plain)
        EXPECT_EQ(view.Param(number), text) << "parameter " << number;
    // Same bytes and only the unit type changes: type 9 moves 12 34 to parameter 37 and fills 35
    // and 36 from bytes 36 and 37.
    Decode(9, PageTable, Record(0x01, 38, bytes));
    EXPECT_EQ(view.Param(35), "30");
    EXPECT_EQ(view.Param(36), "3");
    EXPECT_EQ(view.Param(37), "1234");
}

TEST_F(EngineDecodeTest, AShortRecordReadsZerosAndALongFormFrameIsReadFromItsLengthByte) {
    // Only 14 data bytes. Byte 13 = 0x19 = 25 still gives 25 × 40 = 1000, while positions 32 and
    // 33 lie past the record and give "0000" instead of "ABCD".
    Decode(1, PageTable, Record(0x01, 14, {{10, 0x28}, {13, 0x19}}));
    EXPECT_EQ(view.Param(0), "0");
    EXPECT_EQ(view.Param(3), "1000");
    EXPECT_EQ(view.Param(10), "5.2") << "missing positions read 0";
    EXPECT_EQ(view.Param(33), "0000");

    // 70 data bytes need the separate length byte.
    Decode(1, PageTable, Record(0x01, 70, {{13, 0x14}}));
    // Byte 13 = 0x14 = 20 gives 800, so the data were found after the extra length byte.
    EXPECT_EQ(view.Param(3), "800");
}

TEST_F(EngineDecodeTest, AFrameCutShortIsNeverDecodedAndTheValuesKeepWhatTheyShowed) {
    const std::map<std::size_t, std::uint8_t> whole{{10, 130}, {34, 0x1A}, {35, 0x78}, {36, 58}, {37, 2}};
    // Byte 10 = 130 (0x82, as in R83Bytes) shows parameter 0 as "90".
    Decode(9, PageTable, Record(0x01, 38, whole));
    ASSERT_EQ(view.Refreshes(), 1);
    // Byte 10 is 140 here, so a "90" afterwards can only come from the first frame.
    Decode(9, PageTable, Record(0x01, 38, {{10, 140}, {34, 0x1A}, {35, 0x78}, {36, 58}, {37, 2}}), 0x10, 3);
    EXPECT_EQ(view.Refreshes(), 1) << "nothing shown of a frame cut short";
    const std::pair<int, const char*> kept[] = {{0, "90"}, {35, "18"}, {36, "2"}, {37, "1A78"}};
    for (const auto& [number, text] : kept)
        EXPECT_EQ(view.Param(number), text) << "parameter " << number;

    // Cleared first, so only this answer could set it.
    link.CommEstablished = 0;
    // lost = 1 drops the frame's last byte.
    Decode(9, PageTable, {0x7E}, 0x10, 1);
    EXPECT_EQ(link.CommEstablished, 0) << "a TesterPresent answer without its checksum is none";
}

TEST_F(EngineDecodeTest, AdcCodes) {
    // Bytes 2 to 8 give seven values. Most read as code × 5 / 256: 0x80 → 2.500, 0x33 = 51 →
    // 0.996, 0xFF → 4.980. Byte 5 is shown on another scale.
    Decode(9, PageTable, Record(0x03, 9, {{2, 0x80}, {3, 0x33}, {5, 0x9A}, {8, 0xFF}}));
    EXPECT_EQ(view.Grid(EngineGrid::Adc),
              (std::vector<std::string>{"2.500", "0.996", "0.000", "14.000", "0.000", "0.000", "4.980"}));
    // Type 1 gives only six values, even from an all-zero record.
    Decode(1, PageTable, Record(0x03, 8, {}));
    EXPECT_EQ(view.Grid(EngineGrid::Adc).size(), 6u);
}

TEST_F(EngineDecodeTest, AnswersOfOtherAddressesOrPagesAreLeftAlone) {
    // Source 0x33 instead of the default 0x10.
    Decode(1, PageTable, Record(0x01, 34, R83Bytes), 0x33);
    Decode(1, PageFaults, Record(0x01, 34, R83Bytes));
    Decode(1, PageTable, {0x70, 0x01, 0x06, 0xFF});
    EXPECT_EQ(view.Refreshes(), 0);
    // The actuator answer on the table page was decoded, although it counted no refresh.
    EXPECT_EQ(view.Actuator(PageTable), "Включено");
    Decode(1, PageFaults, {0x70, 0x01, 0x06, 0x00});
    EXPECT_EQ(view.Actuator(PageTable), "Включено")
        << "an actuator answer on the faults page updates nothing";
}

TEST_F(EngineDecodeTest, APendingFrameLeftAheadOfTheAnswerIsANegativeAnswer) {
    const Bytes pending = AnswerFrame(0x10, Bytes{0x7F, 0x21, 0x78});
    const Bytes answer = AnswerFrame(0x10, Record(0x01, 34, R83Bytes));
    link.ResponseBuffer.fill(0);
    // Built by hand rather than with Decode, so that two frames sit in the buffer with the
    // response-pending answer (7F 21 78) first.
    std::copy(pending.begin(), pending.end(), link.ResponseBuffer.begin());
    std::copy(answer.begin(), answer.end(), link.ResponseBuffer.begin() + 7);
    ECUAnswerCheck decoder(link, view, requests, errors, log, 1, ".");
    const std::string before = view.Param(3);
    decoder.Examine();
    // Guards the test: if parameter 3 already showed 840, the next check would prove nothing.
    EXPECT_NE(before, "840");
    EXPECT_EQ(view.Param(3), before) << "the answer behind it is not taken";
    EXPECT_EQ(view.Status(2), ResponseCodeText(0x78));
}

TEST_F(EngineDecodeTest, FaultsOnTheFaultsPageByTheTypesTable) {
    // Count 2, then two 3-byte entries. Type 1 uses table A, which lacks 0618, so that code shows
    // without the P.
    Decode(1, PageFaults, {0x58, 0x02, 0x01, 0x02, 0x20, 0x06, 0x18, 0x20});
    ASSERT_EQ(view.Faults().size(), 2u);
    EXPECT_EQ(view.Faults()[0].Code, "P0102");
    EXPECT_EQ(view.Faults()[0].Description, "Низкий уровень сигнала с датчика расхода воздуха");
    EXPECT_EQ(view.Faults()[1], (FaultRow{"0618", "Неизвестная ошибка"}));
    // Three entries announced, one there: only what came is read.
    Decode(10, PageFaults, {0x58, 0x03, 0x06, 0x18, 0x20});
    // Type 10 uses table B, which lists 0618 without a text; hence P0618 with the unknown label.
    EXPECT_EQ(view.Faults(), (std::vector<FaultRow>{{"P0618", "Неизвестная ошибка"}}));
}

struct ActuatorCase {
    Bytes Answer;
    const char* Label;
};

TEST_F(EngineDecodeTest, ActuatorAnswers) {
    // The last byte is the shown value: 0x2A = 42 steps, 0x32 = 50 %, 0x54 = 84 → 840 rpm, 0x55 =
    // 85 → 850 rpm.
    const ActuatorCase cases[] = {
        {{0x70, 0x09, 0x01, 0x01}, "Включено"},
        {{0x70, 0x09, 0x06, 0x00}, "Выключено"},
        {{0x70, 0x41, 0x07, 0x2A}, "42 шагов"},
        {{0x70, 0x43, 0x01, 0x32}, "50 %"},
        {{0x70, 0x42, 0x07, 0x00, 0x00, 0x00, 0x55}, "850 об/мин"},
        {{0x70, 0x42, 0x01, 0x54}, "840 об/мин"},
    };
    for (const auto& c : cases) {
        Decode(1, PageGraph, c.Answer);
        EXPECT_EQ(view.Actuator(PageGraph), c.Label);
    }
    // After the loop the graph slider holds 0x54, the value byte of the last answer.
    EXPECT_EQ(requests.SliderValueGraph, 0x54);
}

TEST_F(EngineDecodeTest, LinkFlagsFromTesterPresentNegativeAnswersAndSecurityAccess) {
    link.CommEstablished = 0;
    Decode(31, PageTable, {0x7E, 0x01});
    EXPECT_EQ(link.CommEstablished, 1);
    requests.AccessGranted = 1;
    // A negative SecurityAccess answer withdraws access and shows its response code.
    Decode(31, PageTable, {0x7F, 0x27, 0x35});
    EXPECT_EQ(requests.AccessGranted, 0);
    EXPECT_EQ(view.Status(2), ResponseCodeText(0x35));
    Decode(31, PageTable, {0x67, 0x02});
    EXPECT_EQ(requests.AccessGranted, 1);
    // On type 3, answer C3 sets TimingSet.
    Decode(3, PageTable, {0xC3, 0x03});
    EXPECT_EQ(requests.TimingSet, 1);
}

TEST_F(EngineDecodeTest, PassportFields) {
    Bytes ident{0x5A, 0x80};
    const std::string model = "2111-1411020-22"; // 15 of its 19 places, then zeros
    ident.insert(ident.end(), model.begin(), model.end());
    // Zero-pads the model's places, so the serial starts at byte 21.
    ident.resize(21, 0);
    const std::string serial = "0123456789ABCDEFGH"; // longer than its 16 places: cut there
    ident.insert(ident.end(), serial.begin(), serial.end());
    Decode(1, PagePassport, ident);
    EXPECT_EQ(view.Passport(PassportGrid::Ecu, 0), model);
    EXPECT_EQ(view.Passport(PassportGrid::Ecu, 1), "0123456789ABCDEF");

    // The trailing 'X' after the ten date characters is not shown.
    Decode(1, PagePassport, {0x61, 0xA3, '2', '0', '0', '7', '-', '0', '5', '-', '1', '2', 'X'});
    EXPECT_EQ(view.Passport(PassportGrid::Vehicle, 2), "2007-05-12");
    Decode(2, PagePassport, {0x61, 0x01, 0x41, 0x40});
    EXPECT_EQ(view.Passport(PassportGrid::Equipment, 0), "да");
    EXPECT_EQ(view.Passport(PassportGrid::Equipment, 1), "нет");
    EXPECT_EQ(view.Passport(PassportGrid::Equipment, 12), "да");
    EXPECT_EQ(view.Passport(PassportGrid::Equipment, 14), "да");
}

} // namespace
} // namespace velmotra::test
