/*
 * Checks the engine fault support from the data up: the two description tables, FaultRowOf for one
 * code and unit type, DecodeFaultAnswer and FaultEntriesOf for a whole 58 answer, and the requests
 * of the fault page's commands. A unit type picks its family's table, A or B, as listed below. A
 * code listed there shows as P plus four hex digits with that table's text; anything else shows as
 * bare hex with the unknown label. Several cases build answers in buffers of exactly their length,
 * so that reads past the end show under sanitizers.
 */
#include "engine/EngineFaults.h"
#include "engine/FaultCommands.h"
#include "engine/FaultTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>
#include <vector>

namespace velmotra {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Types by family: R83 1, 7, 11; E2 2, 8, 12, 9; MP7.0 3, 4; M7.9.7 5, 6, 13; ME17.9.7 10, 14;
// Mikas 11 30, 31, 32; ME17.9.7 GAZ 33.
constexpr int TableATypes[] = {1, 2, 7, 8, 9, 11, 12};
// Together with TableATypes, these are all the types that have an engine table; the Unknown suite
// checks types outside both.
constexpr int TableBTypes[] = {3, 4, 5, 6, 10, 13, 14, 30, 31, 32, 33};

// Wraps DecodeFaultAnswer for answers that must decode. A failed decode is reported, and the test
// goes on with an empty vector instead of stopping.
std::vector<FaultRow> Rows(const Bytes& answer, int unitType) {
    const auto rows = DecodeFaultAnswer(answer, unitType);
    EXPECT_TRUE(rows.has_value());
    return rows.value_or(std::vector<FaultRow>{});
}

// --- the description tables as data

std::vector<std::uint16_t> CodesOf(const char* list) {
    std::vector<std::uint16_t> codes;
    // Reads the whitespace-separated list, parsing each token as hex, so "C001" becomes 0xC001.
    std::istringstream in(list);
    std::string code;
    while (in >> code)
        codes.push_back(static_cast<std::uint16_t>(std::stoul(code, nullptr, 16)));
    return codes;
}

// Keeps table order, so comparing against a parsed list checks membership and order together.
std::vector<std::uint16_t> CodesOf(std::span<const FaultText> texts) {
    std::vector<std::uint16_t> codes;
    for (const auto& t : texts)
        codes.push_back(t.Code);
    return codes;
}

TEST(FaultTablesTest, ListExactlyTheFamiliesCodesInOrder) {
    // Sorted codes are what the lookup searches; a missing or mistyped code would show as unknown.
    EXPECT_EQ(CodesOf(FaultTextsA()),
              CodesOf("0102 0103 0112 0113 0117 0118 0122 0123 0131 0132 0134 0135 0171 0172 0201 0202 0203 "
                      "0204 0230 0261 0262 0263 0264 0265 0266 0267 0268 0269 0270 0271 0272 0301 0302 0303 "
                      "0304 0325 0327 0328 0335 0337 0338 0340 0443 0444 0445 0480 0501 0505 0506 0562 0563 "
                      "0601 0603 0650 1171 1172 1410 1425 1426 1501 1502 1509 1513 1514 1541 1602 1603 1612 "
                      "1620 1621 1622"));
    // Table B ends with C001, which sorts last because 0xC001 lies above every P-range code here,
    // such as 0x2307.
    EXPECT_EQ(CodesOf(FaultTextsB()),
              CodesOf("0101 0102 0103 0105 0107 0108 0112 0113 0115 0116 0117 0118 0122 0123 0130 0131 0132 "
                      "0133 0134 0135 0136 0137 0138 0139 0140 0141 0171 0172 0201 0202 0203 0204 0217 0219 "
                      "0221 0222 0223 0230 0261 0262 0264 0265 0267 0268 0270 0271 0301 0302 0303 0304 0326 "
                      "0327 0328 0335 0336 0337 0338 0339 0340 0341 0342 0343 0346 0351 0352 0353 0354 0363 "
                      "0420 0422 0441 0443 0444 0445 0458 0459 0480 0481 0485 0501 0502 0503 0504 0505 0506 "
                      "0507 0511 0550 0560 0562 0563 0601 0603 0604 0605 0606 0615 0616 0617 0618 0627 0628 "
                      "0629 0645 0646 0647 0650 0654 0685 0686 0687 0691 0692 0693 0694 1107 1108 1117 1118 "
                      "1135 1140 1141 1230 1301 1302 1303 1304 1335 1336 1351 1352 1386 1388 1389 1390 1391 "
                      "1410 1425 1426 1501 1502 1509 1513 1514 1530 1541 1545 1558 1559 1564 1570 1571 1572 "
                      "1573 1574 1575 1578 1579 1602 1603 1606 1607 1612 1616 1617 1640 1689 2102 2103 2105 "
                      "2106 2122 2123 2127 2128 2135 2138 2176 2187 2188 2195 2270 2271 2301 2303 2305 2307 "
                      "C001"));
}

// 0x0618 is listed in table B without text; the TypeDependent suite shows it as P0618 with the
// unknown label.
TEST(FaultTablesTest, EveryListedCodeHasADescriptionButTheOneWithout) {
    for (const auto table : {FaultTextsA(), FaultTextsB()})
        for (const auto& t : table)
            if (t.Code != 0x0618) {
                // std::hex shows the failing code in the form it is listed.
                EXPECT_FALSE(t.Text.empty()) << std::hex << t.Code;
            }
}

// --- one code, one unit type

struct RowCase {
    std::uint16_t Code;
    // Every type here must give the same row.
    std::vector<int> Types;
    const char* Column0;
    const char* Column1;
};

// gtest prints a parameter through this overload in failure output. std::dec is needed because
// std::hex stays set on the stream.
void PrintTo(const RowCase& c, std::ostream* os) {
    *os << std::hex << c.Code << " types";
    for (const int t : c.Types)
        *os << ' ' << std::dec << t;
}

class FaultRowTest : public testing::TestWithParam<RowCase> {};

TEST_P(FaultRowTest, ShowsTheCodeAndItsDescription) {
    // One parameter covers many types, so the trace names the type that failed.
    for (const int type : GetParam().Types) {
        SCOPED_TRACE(type);
        EXPECT_EQ(FaultRowOf(GetParam().Code, type), (FaultRow{GetParam().Column0, GetParam().Column1}));
    }
}

// Every type of each table family.
const std::vector<int> A(std::begin(TableATypes), std::end(TableATypes));
const std::vector<int> B(std::begin(TableBTypes), std::end(TableBTypes));
// B without type 33, which has its own texts for 0616 to 0618.
const std::vector<int> BButTypes33 = {3, 4, 5, 6, 10, 13, 14, 30, 31, 32};
// B without 10, 14 and 33, whose 0122 and 0123 texts name throttle sensor 1.
const std::vector<int> BWithOneThrottleSensor = {3, 4, 5, 6, 13, 30, 31, 32};

// Known codes of table A for all its types. The last four rows show that a code found only in the
// other table falls to bare hex with the unknown label, for example 0101 on type 1 or 1622 on type
// 5.
INSTANTIATE_TEST_SUITE_P(
    TableA, FaultRowTest,
    testing::Values(
        RowCase{0x0102, A, "P0102", "Низкий уровень сигнала с датчика расхода воздуха"},
        RowCase{0x0117, A, "P0117", "Низкий уровень сигнала с датчика температуры охлаждающей жидкости"},
        RowCase{0x0201, A, "P0201", "Цепь управления форсункой цилиндра №1, обрыв"},
        RowCase{0x0301, A, "P0301", "Обнаружены пропуски воспламенения в 1-ом цилиндре"},
        RowCase{0x0335, A, "P0335", "Ошибка датчика синхронизации КВ"},
        RowCase{0x0650, A, "P0650", "Неисправность цепи лампы «Check engine»"},
        RowCase{0x1171, A, "P1171", "Низкий уровень сигнала с потенциометра коррекции СО"},
        RowCase{0x1602, A, "P1602", "Пропадание питания контроллера"},
        RowCase{0x1622, A, "P1622", "Ошибка EEPROM"},
        // table B's codes are unknown to these families, and the other way round
        RowCase{0x0101, A, "0101", "Неизвестная ошибка"}, RowCase{0xC001, A, "C001", "Неизвестная ошибка"},
        RowCase{0x0263, B, "0263", "Неизвестная ошибка"}, RowCase{0x1622, B, "1622", "Неизвестная ошибка"}));

// For shared codes such as 0301 and 1602 the texts differ from table A, so these rows also show
// that B types never take A's text.
INSTANTIATE_TEST_SUITE_P(
    TableB, FaultRowTest,
    testing::Values(RowCase{0x0101, B, "P0101",
                            "Датчик массового расхода воздуха, сигнал вне допустимого диапазона"},
                    RowCase{0x0130, B, "P0130", "Датчик кислорода до нейтрализатора неисправен"},
                    RowCase{0x0301, B, "P0301", "Обнаружены пропуски зажигания в 1-ом цилиндре"},
                    RowCase{0x0420, B, "P0420", "Эффективность нейтрализатора ниже допустимой нормы"},
                    RowCase{0x1602, B, "P1602", "Пропадание напряжения цепи питания контроллера"},
                    RowCase{0x2102, B, "P2102", "Привод ДЗ: замыкание цепи на массу"},
                    RowCase{0xC001, B, "PC001", "Неисправность информационной CAN-шины"}));

// Within family B, some codes change text with the unit type.
INSTANTIATE_TEST_SUITE_P(
    TypeDependent, FaultRowTest,
    testing::Values(RowCase{0x0122,
                            {10, 14, 33},
                            "P0122",
                            "Датчик положения дроссельной заслонки 1, низкий уровень выходного сигнала"},
                    RowCase{0x0122, BWithOneThrottleSensor, "P0122",
                            "Датчик положения дроссельной заслонки, низкий уровень выходного сигнала"},
                    RowCase{0x0123,
                            {10, 14, 33},
                            "P0123",
                            "Датчик положения дроссельной заслонки 1, высокий уровень выходного сигнала"},
                    RowCase{0x0123, BWithOneThrottleSensor, "P0123",
                            "Датчик положения дроссельной заслонки, высокий уровень выходного сигнала"},
                    RowCase{0x0616, {33}, "P0616", "Ошибка внешнего ПЗУ блока управления (ROM2)"},
                    RowCase{0x0616, BButTypes33, "P0616",
                            "Цепь управления реле стартера, замыкание на массу"},
                    RowCase{0x0617, {33}, "P0617", "Ошибка внешнего ПЗУ блока управления (ROM3)"},
                    RowCase{0x0617, BButTypes33, "P0617", "Цепь управления реле стартера, замыкание на +12В"},
                    RowCase{0x0618, {33}, "P0618", "Ошибка внешнего ПЗУ блока управления (ROM4)"},
                    // listed for the family, so a P-code, but without a description
                    RowCase{0x0618, BButTypes33, "P0618", "Неизвестная ошибка"}));

// Codes in neither table, and 0102, which both tables list, on types that pick no table. Every
// case shows bare four-digit hex, zero-padded as in 0000.
INSTANTIATE_TEST_SUITE_P(Unknown, FaultRowTest,
                         testing::Values(RowCase{0x1234, {1, 5, 33}, "1234", "Неизвестная ошибка"},
                                         RowCase{0xABCD, {2, 10}, "ABCD", "Неизвестная ошибка"},
                                         RowCase{0x0000, {1, 30}, "0000", "Неизвестная ошибка"},
                                         // units without an engine table, and numbers that are no unit at all
                                         RowCase{0x0102,
                                                 {0, 15, 16, 19, 24, 25, 26, 29, 34, 63, 64, -1, 1000},
                                                 "0102",
                                                 "Неизвестная ошибка"}));

// --- whole answers

TEST(FaultAnswerTest, TheSameEntryTakesTheUnitFamilysTable) {
    // One entry, 01 02, with status E0. Type 1 (table A) and type 5 (table B) give the same code
    // different texts.
    const Bytes answer = {0x58, 0x01, 0x01, 0x02, 0xE0};
    EXPECT_EQ(Rows(answer, 1),
              (std::vector<FaultRow>{{"P0102", "Низкий уровень сигнала с датчика расхода воздуха"}}));
    EXPECT_EQ(Rows(answer, 5),
              (std::vector<FaultRow>{
                  {"P0102", "Датчик массового расхода воздуха, низкий уровень выходного сигнала"}}));
}

TEST(FaultAnswerTest, RowsFollowTheAnswersOrderAndIgnoreTheStatus) {
    // Three entries, each made of the code's high byte, its low byte and a status byte.
    const Bytes answer = {0x58, 0x03, 0x06, 0x18, 0x00, 0x12, 0x34, 0xFF, 0x05, 0x05, 0x7F};
    // Type 10 uses table B: 0618 is listed without text, 1234 is unlisted, and 0505 has its text.
    EXPECT_EQ(Rows(answer, 10),
              (std::vector<FaultRow>{{"P0618", "Неизвестная ошибка"},
                                     {"1234", "Неизвестная ошибка"},
                                     {"P0505", "Регулятор холостого хода, неисправность"}}));
    const auto entries = FaultEntriesOf(answer);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].Code, 0x1234);
    // FaultEntriesOf keeps the status that the rows drop.
    EXPECT_EQ(entries[1].Status, 0xFF);
}

TEST(FaultAnswerTest, NoFaultsIsOneRow) {
    // A count of 0 gives the single no-faults row.
    EXPECT_EQ(Rows({0x58, 0x00}, 1), (std::vector<FaultRow>{{"Ошибок нет", ""}}));
    // entries after a count of zero are not faults
    EXPECT_EQ(Rows({0x58, 0x00, 0x01, 0x02, 0x00}, 1), (std::vector<FaultRow>{{"Ошибок нет", ""}}));
}

TEST(FaultAnswerTest, OnlyTheAnnouncedEntriesAreRead) {
    // Count 1 with two entries present: the second entry is ignored.
    EXPECT_EQ(Rows({0x58, 0x01, 0x01, 0x02, 0x00, 0x01, 0x03, 0x00}, 1).size(), 1u);
}

// A count larger than what came: the whole entries that are there, and nothing read past the answer.
struct ShortCase {
    const char* Name;
    std::size_t Length; // of the answer
    std::uint8_t Count;
    std::size_t Whole; // entries read
    // Expected grid rows: Whole, or 1 when Whole is 0.
    std::size_t Rows;
};

class ShortAnswerTest : public testing::TestWithParam<ShortCase> {};

TEST_P(ShortAnswerTest, DecodesTheEntriesThatAreThere) {
    const auto& c = GetParam();
    // Every entry is 01 02 00 (P0102); the answer sits in a buffer of exactly its length.
    Bytes answer(c.Length);
    answer[0] = 0x58;
    answer[1] = c.Count;
    for (std::size_t i = 2; i < answer.size(); ++i)
        answer[i] = std::array<std::uint8_t, 3>{0x01, 0x02, 0}[(i - 2) % 3];
    const auto rows = Rows(answer, 1);
    ASSERT_EQ(rows.size(), c.Rows);
    // With no whole entry the decoder returns the cleared grid, one blank row, rather than an
    // empty vector.
    if (c.Whole == 0) {
        EXPECT_EQ(rows, EmptyFaultGrid());
    } else {
        const FaultRow p0102{"P0102", "Низкий уровень сигнала с датчика расхода воздуха"};
        EXPECT_EQ(rows, std::vector<FaultRow>(c.Rows, p0102));
    }
    // In every case below this is the smaller of count and (length - 2) / 3. For example, 10 bytes
    // give (10 - 2) / 3 = 2 of the announced 5.
    EXPECT_EQ(FaultEntriesOf(answer).size(), c.Whole);
}

// FullWorkArea: (500 - 2) / 3 = 166 whole entries, well below the announced 255. WholeAnswer: 2 +
// 255 × 3 = 767 bytes, enough for all of them. The lambda names each instance by its Name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShortAnswerTest,
    testing::Values(ShortCase{"TwoOfFive", 2 + 2 * 3, 5, 2, 2},
                    ShortCase{"TwoAndAByteOfFive", 2 + 2 * 3 + 1, 5, 2, 2},
                    ShortCase{"TwoAndTwoBytesOfFive", 2 + 2 * 3 + 2, 5, 2, 2},
                    // the count and no whole entry: the grid shows one blank row
                    ShortCase{"NoneOfOne", 2, 1, 0, 1}, ShortCase{"TwoBytesOfOne", 4, 1, 0, 1},
                    // a full work area holds 166 entries; the count byte can announce 255
                    ShortCase{"FullWorkArea", 500, 255, 166, 166},
                    ShortCase{"WholeAnswer", 2 + 255 * 3, 255, 255, 255}),
    [](const auto& info) { return std::string(info.param.Name); });

// An empty answer, a 58 without its count byte, a negative answer to the read request and a live
// record: none is a fault answer, so no value and no entries come back.
TEST(FaultAnswerTest, OtherAnswersLeaveTheGrid) {
    for (const Bytes& answer :
         {Bytes{}, Bytes{0x58}, Bytes{0x7F, 0x18, 0x12}, Bytes{0x61, 0x01, 0x01, 0x02, 0x00}}) {
        EXPECT_FALSE(DecodeFaultAnswer(answer, 1).has_value());
        EXPECT_TRUE(FaultEntriesOf(answer).empty());
    }
}

TEST(FaultAnswerTest, AnyBytesOfAnyLength) {
    // Random answers of every short length, in buffers of exactly their size, so that the sanitizer builds
    // see any read past them.
    std::mt19937 random(58);
    // Lengths 0 to 39 with 50 rounds each, drawn from a fixed seed so any failure repeats.
    for (std::size_t length = 0; length < 40; ++length)
        for (int round = 0; round < 50; ++round) {
            Bytes answer(length);
            for (auto& byte : answer)
                byte = static_cast<std::uint8_t>(random());
            // Every other round forces 0x58, so about half the answers take the decoding path
            // instead of being rejected.
            if (length > 0 && round % 2 == 0) answer[0] = 0x58;
            const auto rows = DecodeFaultAnswer(answer, 33);
            // The length test comes first, so length - 2 below never wraps for lengths 0 and 1.
            if (length >= 2 && answer[0] == 0x58) {
                ASSERT_TRUE(rows.has_value());
                EXPECT_GE(rows->size(), 1u);
                // At most one row per whole entry, yet never fewer than one, because an answer
                // with no whole entry still gives the blank row.
                EXPECT_LE(rows->size(), std::max<std::size_t>(1, (length - 2) / 3));
            } else {
                EXPECT_FALSE(rows.has_value());
            }
        }
}

TEST(FaultAnswerTest, AClearedGridIsOneBlankRow) {
    // A cleared grid is one default FaultRow, not an empty vector.
    EXPECT_EQ(EmptyFaultGrid(), (std::vector<FaultRow>{FaultRow{}}));
}

// --- the requests of the fault page

TEST(FaultCommandsTest, EachCommandHasItsRequest) {
    struct Case {
        std::int32_t Command;
        const char* Caption;
        bool EmptiesGrid;
        Bytes Data;
    };
    // Commands 1 and 2 send 14 and empty the grid; commands 3 and 4 send 11 and leave the grid as
    // it is.
    const Case cases[] = {
        {1, "Сброс ошибок ЭБУ", true, {0x14, 0x00, 0x00}},
        {2, "Сброс всех ошибок", true, {0x14, 0xFF, 0x00}},
        {3, "Сброс контроллера", false, {0x11, 0x01}},
        {4, "Сброс ЭБУ с инициализацией", false, {0x11, 0x90}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Command);
        const auto* request = FaultCommandRequestOf(c.Command);
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->Caption, c.Caption);
        EXPECT_EQ(request->EmptiesGrid, c.EmptiesGrid);
        EXPECT_EQ(Bytes(request->Bytes().begin(), request->Bytes().end()), c.Data);
    }
    // Numbers just outside 1 to 4 give no request.
    for (const std::int32_t none : {0, 5, -1})
        EXPECT_EQ(FaultCommandRequestOf(none), nullptr) << none;
    // The read request starts with 18; its positive answers start with 58, as in the answers
    // above.
    EXPECT_EQ(Bytes(ReadFaultsRequest.begin(), ReadFaultsRequest.end()), (Bytes{0x18, 0x00, 0xFF, 0x00}));
}

} // namespace
} // namespace velmotra
