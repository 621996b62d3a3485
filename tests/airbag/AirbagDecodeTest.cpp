/*
 * Tests the airbag decoder by writing answer frames into the link's response buffer and calling
 * Examine, as the worker would, then reading the texts and status the view holds. Parameterised
 * cases check each record row by byte position. Fixed cases cover the VIN, short records, foreign
 * answers, refresh counts and negative answers, and one case drives the virtual airbag unit end to
 * end. Separate suites check the fault-list decoder, the code texts and the status picture built
 * from texts alone.
 */
#include "airbag/AirbagScreen.h"

#include "airbag/AirbagFaults.h"
#include "airbag/AirbagLayout.h"
#include "airbag/PBAnswerCheck.h"
#include "airbag/StatusPicture.h"

#include "link/TCOMPortFunc.h"
#include "link/TErrorECU.h"
#include "link/TraceLog.h"
#include "sim/VirtualUnit.h"
#include "sim/car/VirtualAirbag.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

#include <map>

namespace velmotra::test {
namespace {

// The airbag decoder examining answers put straight into the link's buffer, as the worker leaves them.
class AirbagDecodeTest : public testing::Test {
protected:
    // Zeroing the buffer first keeps the bytes of an earlier, longer frame from showing up behind
    // a shorter one, and a frame longer than the buffer is cut to fit.
    void Put(const Bytes& frame) {
        link.ResponseBuffer.fill(0);
        std::copy_n(frame.begin(), std::min(frame.size(), link.ResponseBuffer.size()),
                    link.ResponseBuffer.begin());
        // Examine reads the buffer directly, with no port or worker involved.
        decoder.Examine();
    }
    // The source defaults to the byte every accepted case uses, and the foreign-answer test passes
    // another one.
    void Decode(const Bytes& data, std::uint8_t source = 0x2C) { Put(AnswerFrame(source, data)); }

    // A record 61 <id> of size data bytes whose positions hold the given bytes and zeros elsewhere.
    static Bytes Record(std::uint8_t id, std::size_t size, const std::map<std::size_t, std::uint8_t>& bytes) {
        // Unset bytes stay zero, so a case exercises only the field it names.
        Bytes data(size, 0);
        data[0] = 0x61;
        data[1] = id;
        for (const auto& [pos, value] : bytes)
            data.at(pos) = value;
        return data;
    }

    // Members are built in declaration order: link needs settings and notifier, and decoder needs
    // link, view, errors and log, so this order must be kept.
    SettingsInEffect settings;
    RecordingNotifier notifier;
    TCOMPortFunc link{settings, notifier};
    TErrorECU errors;
    TraceLog log;
    AirbagScreen view;
    // The "," separator is why decimal texts such as the resistances read "2,5" whatever the
    // machine's locale.
    PBAnswerCheck decoder{link, view, errors, log, ","};
};

// One row check holds the record id, the data positions to set (position 2 is the first after the
// header), where the text lands and what it must read.
struct RowCase {
    const char* Name;
    std::uint8_t Record;
    std::map<std::size_t, std::uint8_t> Bytes;
    AirbagTarget Target;
    std::size_t Row;
    std::string Expected;
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.Name;
}

// Adds the row parameter to the decode fixture, so each case gets a fresh buffer, view and
// decoder.
class AirbagRowTest : public AirbagDecodeTest, public testing::WithParamInterface<RowCase> {};

// Maps a target and row onto the view's texts. Locked and PassengerOff are single texts and ignore
// row, while the others throw on a row past their size.
std::string TextOf(const AirbagTexts& texts, AirbagTarget target, std::size_t row) {
    switch (target) {
    case AirbagTarget::Param:
        return texts.Params.at(row);
    case AirbagTarget::Resistance:
        return texts.Resistances.at(row);
    case AirbagTarget::Fitted:
        return texts.Fitted.at(row);
    case AirbagTarget::Locked:
        return texts.SystemLocked;
    case AirbagTarget::PassengerOff:
        return texts.PassengerOff;
    case AirbagTarget::Passport:
        return texts.Passport.at(row);
    case AirbagTarget::Vehicle:
        return texts.Vehicle.at(row);
    }
    return {};
}

// Every case decodes a 32-byte record. Neighbouring fields share edges: SupplierCode's byte 11 'X'
// is left out while HardwareNumber starts at byte 11, and Serial's digits stop before its byte 11,
// so these cases pin down where each field ends.
TEST_P(AirbagRowTest, TheRowShowsItsBytes) {
    const auto& c = GetParam();
    Decode(Record(c.Record, 32, c.Bytes));
    EXPECT_EQ(TextOf(view.Texts(), c.Target, c.Row), c.Expected);
}

using T = AirbagTarget;

// Each row's bytes, worked out by hand from the unit's record descriptions.
INSTANTIATE_TEST_SUITE_P(
    Records, AirbagRowTest,
    testing::Values(
        RowCase{"PermanentFaults", 0x8A, {{2, 7}}, T::Param, 0, "7"},
        RowCase{"TemporaryFaults", 0x8A, {{3, 200}}, T::Param, 1, "200"},
        RowCase{"LampAfterCrashBit4", 0x8A, {{4, 0x10}}, T::Param, 2, "да"},
        RowCase{"LampAfterCrashOtherBits", 0x8A, {{4, 0xEF}}, T::Param, 2, "нет"},
        RowCase{"Configured", 0x8A, {{6, 0x10}}, T::Param, 3, "да"},
        RowCase{"Lamp", 0x8A, {{7, 0x10}}, T::Param, 4, "да"},
        RowCase{"Crashes", 0x8A, {{9, 3}}, T::Param, 5, "3"},
        RowCase{"AllSquibs", 0x8A, {{10, 0x10}}, T::Param, 6, "да"},
        RowCase{"PassengerBeltFired", 0x8A, {{15, 0x01}}, T::Param, 7, "да"},
        RowCase{"DriverBeltFired", 0x8A, {{15, 0x02}}, T::Param, 8, "да"},
        RowCase{"DriverAirbagFired", 0x8A, {{15, 0x04}}, T::Param, 9, "да"},
        RowCase{"PassengerAirbagFired", 0x8A, {{15, 0x08}}, T::Param, 10, "да"},
        RowCase{"PassengerAirbagNotFired", 0x8A, {{15, 0xF7}}, T::Param, 10, "нет"},
        RowCase{"Diagnosis", 0x8A, {{16, 0x10}}, T::Param, 11, "да"},
        RowCase{"CrashConfirmed", 0x8A, {{18, 0x10}}, T::Param, 12, "да"},
        RowCase{"NoSafingFunction", 0x8A, {{20, 0x10}}, T::Param, 13, "да"},
        RowCase{"CounterResets", 0x8A, {{21, 12}}, T::Param, 14, "12"},
        RowCase{"PassengerStateOff", 0x8A, {{25, 0x02}}, T::Param, 15, "выключена"},
        RowCase{"PassengerStateOn", 0x8A, {{25, 0x01}}, T::Param, 15, "включена"},
        RowCase{"Locked", 0x8A, {{5, 0x10}}, T::Locked, 0, "да"},
        RowCase{"Unlocked", 0x8A, {{5, 0x0F}}, T::Locked, 0, "нет"},
        RowCase{"PassengerSwitchedOff", 0x8A, {{25, 0x01}}, T::PassengerOff, 0, "да"},
        RowCase{"PassengerBeltFitted", 0x8A, {{23, 0x01}}, T::Fitted, 0, "да"},
        RowCase{"DriverBeltFitted", 0x8A, {{23, 0x02}}, T::Fitted, 1, "да"},
        RowCase{"DriverAirbagFitted", 0x8A, {{23, 0x04}}, T::Fitted, 2, "да"},
        RowCase{"PassengerAirbagFitted", 0x8A, {{23, 0x08}}, T::Fitted, 3, "да"},
        RowCase{"PassengerAirbagMissing", 0x8A, {{23, 0x07}}, T::Fitted, 3, "нет"},
        RowCase{"IgnitionKeyZero", 0x89, {{4, 0}}, T::Param, 16, "да"},
        RowCase{"IgnitionKeyOther", 0x89, {{4, 0x80}}, T::Param, 16, "нет"},
        RowCase{"PassengerBeltOhms", 0x85, {{2, 36}}, T::Resistance, 0, "2,5"},
        RowCase{"DriverBeltOhms", 0x85, {{3, 30}}, T::Resistance, 1, "2,1"},
        RowCase{"DriverAirbagOhms", 0x85, {{4, 0}}, T::Resistance, 2, "0,0"},
        RowCase{"PassengerAirbagOhms", 0x85, {{5, 255}}, T::Resistance, 3, "17,7"},
        RowCase{"PartNumber",
                0x80,
                {{2, 0x11}, {3, 0x83}, {4, 0x82}, {5, 0x40}, {6, 0x10}},
                T::Passport,
                0,
                "1183824010"},
        RowCase{"SupplierNumber", 0x80, {{7, 0xAB}}, T::Passport, 1, "AB"},
        RowCase{"SupplierCode", 0x80, {{8, 'V'}, {9, 'L'}, {10, 'M'}, {11, 'X'}}, T::Passport, 2, "VLM"},
        RowCase{"SupplierCodeStopsAtZero", 0x80, {{8, 'V'}, {10, 'M'}}, T::Passport, 2, "V"},
        RowCase{"HardwareNumber", 0x80, {{11, 0x01}, {12, 0x2F}, {13, 0xE0}}, T::Passport, 3, "012FE0"},
        RowCase{"Pcba", 0x80, {{14, 0x0A}, {15, 0x03}}, T::Passport, 4, "0A03"},
        RowCase{"Software", 0x80, {{16, 0x03}, {17, 0x12}}, T::Passport, 5, "0312"},
        RowCase{"IndexNumber", 0x80, {{18, 14}}, T::Passport, 6, "14"},
        RowCase{"VersionNumber", 0x80, {{19, 2}}, T::Passport, 7, "2"},
        RowCase{"Calibration", 0x80, {{20, 0x11}, {21, 0x05}}, T::Passport, 8, "1105"},
        RowCase{"VehicleType", 0x80, {{22, 11}}, T::Passport, 9, "11"},
        RowCase{"InputsOutputs", 0x80, {{23, 0x0F}}, T::Passport, 10, "0F"},
        RowCase{"HardwareVersion", 0x80, {{24, 0x01}}, T::Passport, 11, "01"},
        RowCase{"SafingFunction", 0x80, {{25, 0xFF}}, T::Passport, 12, "да"},
        RowCase{"NoSafingFunctionAtFE", 0x80, {{25, 0xFE}}, T::Passport, 12, "нет"},
        RowCase{"MadeOn", 0xC1, {{2, '0'}, {3, '9'}, {4, '1'}, {5, '2'}}, T::Passport, 13, "0912"},
        RowCase{"Serial",
                0xC1,
                {{6, '4'}, {7, '8'}, {8, '2'}, {9, '1'}, {10, '3'}, {11, '7'}},
                T::Passport,
                14,
                "48213"},
        RowCase{
            "RomSum", 0xC1, {{11, 0x5A}, {12, 0xC3}, {13, 0xE1}, {14, 0x07}}, T::Passport, 15, "5AC3E107"},
        RowCase{"EepromSum", 0xC1, {{15, 0x7D}, {16, 0x21}}, T::Passport, 16, "7D21"},
        RowCase{"CrashEepromSum", 0xC1, {{17, 0x0B}, {18, 0x6E}}, T::Passport, 17, "0B6E"},
        RowCase{"EepromVersion", 0xC1, {{19, '0'}, {20, '3'}}, T::Passport, 18, "03"},
        RowCase{"VehicleMadeOn", 0xB0, {{2, 0x15}, {3, 0x03}, {4, 0x12}}, T::Vehicle, 0, "15.03.12"},
        RowCase{"ServicedOn", 0xC0, {{2, 0x20}, {3, 0x06}, {4, 0x14}}, T::Vehicle, 1, "20.06.14"},
        RowCase{"VinStopsAtZero", 0x81, {{2, 'X'}, {3, 'T'}, {4, 'A'}, {20, '9'}}, T::Vehicle, 2, "XTA"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Nineteen characters fill positions 2 to 20, and the '!' at 21 sits just past them; the text must
// match exactly, so nothing beyond the field is read.
TEST_F(AirbagDecodeTest, TheVinIsNineteenBytesOfText) {
    Bytes vin = Record(0x81, 32, {});
    const std::string text = "XTA111940C012345678";
    std::copy(text.begin(), text.end(), vin.begin() + 2);
    vin[21] = '!';
    Decode(vin);
    EXPECT_EQ(view.Texts().Vehicle[2], text);
}

TEST_F(AirbagDecodeTest, AShortRecordDecodesWhatItHoldsAndNothingPastIt) {
    // The record ends after the fault counts; the link's buffer holds stale bytes further on.
    link.ResponseBuffer.fill(0xFF);
    const Bytes frame = AnswerFrame(0x2C, {0x61, 0x8A, 4, 1});
    std::copy(frame.begin(), frame.end(), link.ResponseBuffer.begin());
    decoder.Examine();
    const AirbagTexts texts = view.Texts();
    EXPECT_EQ(texts.Params[0], "4");
    EXPECT_EQ(texts.Params[1], "1");
    EXPECT_EQ(texts.Params[5], "0");
    EXPECT_EQ(texts.SystemLocked, "нет");
    EXPECT_EQ(texts.Params[15], "включена");
}

TEST_F(AirbagDecodeTest, TheVirtualUnitsRecordsShowWhatItModels) {
    // One instant serves both the unit's creation and every answer, so what the unit models does
    // not drift between requests.
    const auto now = VirtualUnit::Clock::now();
    const auto unit = MakeKalinaAirbag(now);
    const auto ask = [&](Bytes request) { Put(unit->Answer(request, now)); };
    // The lock is asked for first, so the 0x8A record read after it reports the system as locked.
    ask({0x3B, 0xE0}); // lock the system
    // Each record goes through Put in turn, and the view keeps the earlier texts, so the checks
    // below see all of them together.
    for (const std::uint8_t id : {0x8A, 0x85, 0x89, 0x80, 0xC1, 0xB0, 0xC0, 0x81})
        ask({0x21, id});
    const AirbagTexts texts = view.Texts();
    EXPECT_EQ(texts.Params[0], "2");
    EXPECT_EQ(texts.Params[4], "да");
    EXPECT_EQ(texts.Params[14], "3");
    EXPECT_EQ(texts.Params[15], "включена");
    EXPECT_EQ(texts.Params[16], "да");
    EXPECT_EQ(texts.SystemLocked, "да");
    EXPECT_EQ(texts.Resistances[0], "2,3");
    EXPECT_EQ(texts.Resistances[2], "2,8");
    EXPECT_EQ(texts.Fitted[3], "да");
    EXPECT_EQ(texts.Passport[0], "1183824010");
    EXPECT_EQ(texts.Passport[2], "VLM");
    EXPECT_EQ(texts.Passport[9], "11");
    EXPECT_EQ(texts.Passport[12], "да");
    EXPECT_EQ(texts.Passport[15], "5AC3E107");
    EXPECT_EQ(texts.Vehicle[1], "20.06.14");
    // The modelled VIN is seventeen characters, fewer than the nineteen-byte field holds.
    EXPECT_EQ(texts.Vehicle[2], "XTA111940C0123456");
}

TEST_F(AirbagDecodeTest, AnswersOfOtherUnitsOrNotForTheTesterAreIgnored) {
    // The first answer comes from another source byte; the second keeps the default source but has
    // its second byte changed.
    Decode(Record(0x8A, 32, {{2, 5}}), 0x10);
    Bytes frame = AnswerFrame(0x2C, Record(0x8A, 32, {{2, 5}}));
    frame[1] = 0xF0;
    Put(frame);
    // Zero refreshes show that neither frame reached the view.
    EXPECT_EQ(view.Refreshes(), 0);
}

TEST_F(AirbagDecodeTest, EveryDecodedLiveRecordRefreshesTheWindowAndKeepsWhatCameBefore) {
    Decode(Record(0x8A, 32, {{2, 5}}));
    // An 8-byte resistance record still decodes, because a short record is read as far as it goes.
    Decode(Record(0x85, 8, {{2, 36}}));
    Decode(Record(0x33, 8, {{2, 36}})); // no such record: nothing to show
    EXPECT_EQ(view.Refreshes(), 2);
    EXPECT_EQ(view.Texts().Params[0], "5");
    EXPECT_EQ(view.Texts().Resistances[0], "2,5");
    // "---" is the passport's text before any passport record arrives. Earlier fields stay, and
    // each new record adds its own.
    EXPECT_EQ(view.Texts().Passport[0], "---");
}

TEST_F(AirbagDecodeTest, PositiveStartNegativeAndPendingAnswers) {
    // Cleared first, so reading 1 afterwards proves that the answer below set it.
    link.CommEstablished = 0;
    Decode({0x7E, 0x01});
    EXPECT_EQ(link.CommEstablished, 1);
    Decode({0x7F, 0x3B, 0x22});
    // Status panel 2 takes the text for the negative answer's third byte.
    EXPECT_EQ(view.Status(2), ResponseCodeText(0x22));
    Bytes frames = AnswerFrame(0x2C, {0x7F, 0x21, 0x78});
    const Bytes record = AnswerFrame(0x2C, Record(0x8A, 32, {{2, 9}}));
    frames.insert(frames.end(), record.begin(), record.end());
    // A response-pending frame left ahead of the answer is a negative answer: the answer behind it is not
    // taken.
    const std::string before = view.Texts().Params[0];
    Put(frames);
    EXPECT_EQ(view.Status(2), ResponseCodeText(0x78));
    // Guards the next check: if the old text were already "9", the equality could not tell whether
    // the second frame had been taken.
    EXPECT_NE(before, "9");
    EXPECT_EQ(view.Texts().Params[0], before);
}

// One fault-list answer and the grid rows it must give.
struct FaultCase {
    const char* Name;
    Bytes Answer;
    std::vector<FaultRow> Rows;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.Name;
}

class AirbagFaultListTest : public testing::TestWithParam<FaultCase> {};

// An answer the decoder accepts gives a value, and its rows must equal the expected list in order.
TEST_P(AirbagFaultListTest, RowsOfTheGrid) {
    const auto rows = DecodeAirbagFaults(GetParam().Answer);
    ASSERT_TRUE(rows);
    EXPECT_EQ(*rows, GetParam().Rows);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, AirbagFaultListTest,
    testing::Values(FaultCase{"None", {0x57, 0x00}, {{"Ошибок нет", ""}}},
                    FaultCase{"ExplainedThenPlain",
                              {0x57, 0x02, 0x90, 0x01, 0x20, 0x90, 0x44, 0x60},
                              {{"B1001", "Неисправность в цепи РБ пассажира"},
                               {"", "  - Утечка на плюс контакта 30 РБ пассажира"},
                               {"", "  - Утечка на минус контакта 7 РБ пассажира"},
                               {"", "  - Высокое сопротивление контактов 7-30 РБ пассажира"},
                               {"", "  - Низкое сопротивление контактов 7-30 РБ пассажира"},
                               {"B1044", "[внутр.ошибка] Неправильное подключение линий запала"}}},
                    FaultCase{"Unknown", {0x57, 0x01, 0x91, 0x23, 0x00}, {{"9123", "Неизвестная ошибка"}}},
                    FaultCase{"TwoExplanationRows",
                              {0x57, 0x01, 0x90, 0x42, 0x00},
                              {{"B1042", "Неверное напряжение питания"},
                               {"", "  - Низкое напряжение питания из-за дребезга контактов АКБ"},
                               {"", "  - Напряжение питания вне рабочего диапазона"}}},
                    FaultCase{"CountPastTheAnswer",
                              {0x57, 0x05, 0x90, 0xCE, 0x00, 0x90, 0xB2},
                              {{"B10CE", "[внутр.ошибка] Отключены ПБ водителя и пассажира"}}},
                    FaultCase{"CountWithoutEntries", {0x57, 0x02}, {FaultRow{}}}),
    [](const auto& info) { return std::string(info.param.Name); });

// A different first byte, an answer with no count and an empty answer all give no value, so the
// grid is left as it was.
TEST(AirbagFaultList, OtherAnswersLeaveTheGridAlone) {
    EXPECT_FALSE(DecodeAirbagFaults(Bytes{0x58, 0x00}));
    EXPECT_FALSE(DecodeAirbagFaults(Bytes{0x57}));
    EXPECT_FALSE(DecodeAirbagFaults(Bytes{}));
}

// A fault code with its printed text, its description and its number of explanation rows.
struct CodeCase {
    std::uint16_t Code;
    const char* Text;
    const char* Description;
    std::size_t Explanations;
};

// A sample of the unit's codes by hand: every explained one and internal faults from each range.
TEST(AirbagFaultTexts, CodesAndDescriptions) {
    const CodeCase cases[] = {
        {0x9001, "B1001", "Неисправность в цепи РБ пассажира", 4},
        {0x9002, "B1002", "Неисправность в цепи РБ водителя", 4},
        {0x9003, "B1003", "Неисправность в цепи ПБ водителя", 4},
        {0x9004, "B1004", "Неисправность в цепи ПБ пассажира", 4},
        {0x9040, "B1040", "Неисправность в цепи сигнализатора диагностики", 2},
        {0x9042, "B1042", "Неверное напряжение питания", 2},
        {0x9081, "B1081", "[внутр.ошибка] Отказ нижнего транзистора РБ пассажира", 0},
        {0x909A, "B109A", "[внутр.ошибка] Отказ верхнего транзистора РБ водителя", 0},
        {0x90B7, "B10B7", "[внутр.ошибка] Нарушение параметров калибровки", 0},
        {0x90BD, "B10BD", "[внутр.ошибка] Отказ преобразователя переменного тока", 0},
        {0x90C7, "B10C7", "[внутр.ошибка] Искажение данных обнаруженного удара", 0},
        {0x90CC, "B10CC", "[внутр.ошибка] Отказ емкости накопителя энергии", 0},
    };
    for (const auto& c : cases) {
        const AirbagFault* fault = FindAirbagFault(c.Code);
        // ASSERT stops the test at the first missing code, since the checks after it dereference
        // fault.
        ASSERT_NE(fault, nullptr) << c.Text;
        EXPECT_EQ(DiagnosticCodeText(c.Code), c.Text);
        EXPECT_EQ(fault->Description, c.Description);
        EXPECT_EQ(fault->Explanations.size(), c.Explanations) << c.Text;
    }
    EXPECT_EQ(FindAirbagFault(0x9002)->Explanations[3], "  - Низкое сопротивление контактов 8-9 РБ водител");
    // The table size is checked outright, so adding or removing an entry means updating this
    // count.
    EXPECT_EQ(AirbagFaults().size(), 37u);
    // 0x90BC lies between listed internal codes yet is absent. 0x1001 is 0x9001 without the two
    // top bits that give B, and it is not found either.
    EXPECT_EQ(FindAirbagFault(0x90BC), nullptr);
    EXPECT_EQ(FindAirbagFault(0x1001), nullptr);
}

// The top two bits pick the letter and the other fourteen give the digits. 0x4123 has bits 01,
// giving C and 0x0123; 0xF0FF has bits 11, giving U and 0xF0FF & 0x3FFF = 0x30FF.
TEST(AirbagFaultTexts, TheLetterComesFromTheTopBits) {
    EXPECT_EQ(DiagnosticCodeText(0x0102), "P0102");
    EXPECT_EQ(DiagnosticCodeText(0x4123), "C0123");
    EXPECT_EQ(DiagnosticCodeText(0xF0FF), "U30FF");
}

// One picture case holds the lock and passenger texts fed in, the bars that must show, the tints
// of the driver and passenger restraints, the two labels and the two state-box texts.
struct PictureCase {
    const char* Name;
    const char* Locked;
    const char* PassengerOff;
    std::vector<Bar> Shown;
    Tint Driver;
    Tint Passenger;
    bool LockedLabel;
    bool PassengerOffLabel;
    const char* LockState;
    const char* PassengerState;
};

TEST(AirbagStatusPicture, BarsLabelsAndStateBoxes) {
    const PictureCase cases[] = {
        {"Unlocked", "нет", "нет", {}, Tint::Green, Tint::Green, false, false, "Разблокировано", "Включена"},
        {"PassengerOff",
         "нет",
         "да",
         {Bar::Shape6, Bar::Shape7, Bar::Shape10, Bar::Shape14},
         Tint::Green,
         Tint::Red,
         false,
         true,
         "Разблокировано",
         "Выключена"},
        {"Locked",
         "да",
         "нет",
         {Bar::Shape6, Bar::Shape7, Bar::Shape9, Bar::Shape11, Bar::Shape12, Bar::Shape13},
         Tint::Red,
         Tint::Red,
         true,
         false,
         "Заблокировано",
         "Включена"},
        {"LockedPassengerOff",
         "да",
         "да",
         {Bar::Shape6, Bar::Shape7, Bar::Shape9, Bar::Shape11, Bar::Shape12, Bar::Shape13},
         Tint::Red,
         Tint::Red,
         true,
         false,
         "Заблокировано",
         "Выключена"},
    };
    for (const auto& c : cases) {
        AirbagTexts texts;
        texts.SystemLocked = c.Locked;
        texts.PassengerOff = c.PassengerOff;
        // Nothing fitted: a locked system still shows every label red.
        texts.Fitted = {"нет", "нет", "да", "нет"};
        // The picture depends on the texts alone, with no decoder or link involved.
        const StatusPicture picture = PictureOf(texts);
        // Every bar is checked both ways, so an extra bar shown fails as surely as a missing one.
        for (std::size_t i = 0; i < BarCount; ++i) {
            const auto bar = static_cast<Bar>(i);
            const bool expected = std::find(c.Shown.begin(), c.Shown.end(), bar) != c.Shown.end();
            EXPECT_EQ(picture.Shown(bar), expected) << c.Name << " bar " << i;
        }
        // The airbag and belt of one side must share a tint, the driver's from c.Driver and the
        // passenger's from c.Passenger.
        EXPECT_EQ(picture.Of(Restraint::DriverAirbag).Colour, c.Driver) << c.Name;
        EXPECT_EQ(picture.Of(Restraint::DriverBelt).Colour, c.Driver) << c.Name;
        EXPECT_EQ(picture.Of(Restraint::PassengerAirbag).Colour, c.Passenger) << c.Name;
        EXPECT_EQ(picture.Of(Restraint::PassengerBelt).Colour, c.Passenger) << c.Name;
        // Enabled matches the Fitted texts above: the driver airbag (Fitted[2], "да") is on and
        // the passenger airbag (Fitted[3], "нет") is off in every case.
        EXPECT_TRUE(picture.Of(Restraint::DriverAirbag).Enabled);
        EXPECT_FALSE(picture.Of(Restraint::PassengerAirbag).Enabled);
        // In LockedPassengerOff the passenger-off label stays hidden and the bars match Locked, so
        // the locked state takes precedence in the picture.
        EXPECT_EQ(picture.LockedLabel, c.LockedLabel) << c.Name;
        EXPECT_EQ(picture.PassengerOffLabel, c.PassengerOffLabel) << c.Name;
        EXPECT_EQ(picture.LockState, c.LockState) << c.Name;
        EXPECT_EQ(picture.PassengerState, c.PassengerState) << c.Name;
    }
}

} // namespace
} // namespace velmotra::test
