/*
 * Tests the immobilizer decoders at two levels. Parameterized suites feed raw answer bytes to
 * DecodeField with the APS-6 parameter table, to the list builders StateList, CurrentFaultList,
 * StoredFaultList and StatusFaultList, and to InputStateText; they compare grid slots, rows or
 * input text. The ImmoDecoder fixture writes whole answer frames into a TCOMPortFunc's
 * ResponseBuffer and runs ImmoAnswerCheck. The check fills one ImmoScreen, its status lines and a
 * trace log, all shared by every decode in a test. Shows counts how often a list was rebuilt, so
 * zero means the list was left as it was.
 */
#include "immobilizer/ImmoScreen.h"

#include "immobilizer/ImmoAnswerCheck.h"
#include "immobilizer/ImmoTables.h"

#include "link/Cp1251.h"
#include "link/TCOMPortFunc.h"
#include "link/TErrorECU.h"
#include "link/TraceLog.h"
#include "sim/VirtualUnit.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace velmotra::test {
namespace {

using Rows = std::vector<ListRow>;

// ---- Parameter rows ----

struct ParamCase {
    const char* Name;
    Bytes Data; // 61 <lid> ...
    // Maps each grid slot to its text for every row that decoded; a missing slot means that row
    // keeps its previous text.
    std::map<int, std::string> Expected;
};

// Lets gtest name a failing case instead of dumping its bytes.
void PrintTo(const ParamCase& c, std::ostream* os) {
    *os << c.Name;
}

class ParamRows : public testing::TestWithParam<ParamCase> {};

// Only table rows whose Lid equals the answer's second byte are tried, and a row whose decode
// yields nothing adds no entry.
TEST_P(ParamRows, FillTheGridByTheTable) {
    std::map<int, std::string> shown;
    for (const auto& row : Aps6Profile().Params)
        if (row.Lid == GetParam().Data[1])
            if (const auto value = DecodeField(row.Value, GetParam().Data, ""))
                shown[row.Value.Slot] = value->Text;
    EXPECT_EQ(shown, GetParam().Expected);
}

// Expected texts show bytes as upper-case hex in answer order, so 0x4A 0x7C reads 4A7C, while the
// count case shows 0xFF as the decimal 255.
INSTANTIATE_TEST_SUITE_P(
    Aps6, ParamRows,
    testing::Values(
        ParamCase{"Code", {0x61, 0x53, 0x4A, 0x7C}, {{0, "4A7C"}}},
        ParamCase{"WorkingKey",
                  {0x61, 0x54, 0x06, 0x12, 0x34, 0xA1, 0xB2, 0xC3, 0xD4},
                  {{1, "Рабочий"}, {2, "1234"}, {3, "A1B2C3D4"}}},
        ParamCase{"LearningKey",
                  {0x61, 0x54, 0x00, 0x00, 0x0F, 0, 0, 0, 1},
                  {{1, "Обучающий"}, {2, "000F"}, {3, "00000001"}}},
        ParamCase{"UndefinedKey",
                  {0x61, 0x54, 0x03, 0xAB, 0xCD, 1, 2, 3, 4},
                  {{1, "Не определен"}, {2, "ABCD"}, {3, "01020304"}}},
        // No bit of the table: the key type stays as it was.
        ParamCase{"OtherKeyType", {0x61, 0x54, 0x01, 0xAB, 0xCD, 1, 2, 3, 4}, {{2, "ABCD"}, {3, "01020304"}}},
        ParamCase{"KeyCount", {0x61, 0x55, 0xFF}, {{4, "255"}}},
        ParamCase{"RedKey", {0x61, 0x70, 0x0A, 0x1B, 0x2C, 0x3D}, {{5, "0A1B2C3D"}}},
        ParamCase{"SerialNumber", {0x61, 0x94, 0x00, 0x12, 0xD6, 0x87}, {{9, "0012D687"}}},
        // Short answers: what is there is shown, rows with none of their bytes keep their text.
        ParamCase{"ShortKeyRecord", {0x61, 0x54, 0x04, 0x12}, {{1, "Рабочий"}, {2, "12"}}},
        ParamCase{"KeyRecordWithoutData", {0x61, 0x54}, {}},
        ParamCase{"ShortRedKey", {0x61, 0x70, 0x0A, 0x1B}, {{5, "0A1B"}}},
        ParamCase{"NotShownRecord", {0x61, 0x73, 1, 2, 3, 4}, {}}));

// ---- Lists ----

struct ListCase {
    const char* Name;
    // Any builder that takes the answer bytes and returns the rows it shows.
    std::function<Rows(std::span<const std::uint8_t>)> Decode;
    Bytes Data;
    Rows Expected;
};

void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.Name;
}

class Lists : public testing::TestWithParam<ListCase> {};

TEST_P(Lists, AreBuiltRowByRow) {
    // Compared row for row, so trailing empty rows {} must match too.
    EXPECT_EQ(GetParam().Decode(GetParam().Data), GetParam().Expected);
}

// Copied into strings once so the expected rows can name the headings.
const std::string StageHead(StageHeading);
const std::string LearnHead(LearningHeading);

// A zero byte, a byte with only 0x80 set and a missing byte all give the one no-data row; 0x05 has
// two bits set and gives two lines and an empty row.
INSTANTIATE_TEST_SUITE_P(
    Aps6State, Lists,
    testing::Values(ListCase{"Zero", StateList, {0x61, 0x23, 0x00}, {{"", " Нет данных"}}},
                    ListCase{"TwoBits",
                             StateList,
                             {0x61, 0x23, 0x05},
                             {{"", " Иммобилайзер имеет в памяти сохраненный код"},
                              {"", " Иммобилайзер снят с охраны своим ключом"},
                              {}}},
                    ListCase{"HighBitHasNoLine", StateList, {0x61, 0x23, 0x80}, {{"", " Нет данных"}}},
                    ListCase{"Missing", StateList, {0x61, 0x23}, {{"", " Нет данных"}}}));

// The count byte is byte 1, the stored faults are read from byte 3 and the current ones from byte
// 4. StoredFromByte3 shows this: 0x40 at byte 3 gives one stored row, while 0x81 at byte 4 is not
// listed. Later bytes add a stage or learning section under its heading.
INSTANTIATE_TEST_SUITE_P(
    Aps6Faults, Lists,
    testing::Values(
        ListCase{"NoCurrent", CurrentFaultList, {0x58, 0x01, 0, 0, 0}, {{"Нет ошибок", ""}}},
        ListCase{"CurrentHighestFirst",
                 CurrentFaultList,
                 {0x58, 0x01, 0, 0, 0x81},
                 {{" 6001", "Иммобилайзер не снят с охраны"},
                  {" 6010", "Иммобилайзер определил ошибку информации о состоянии системы"},
                  {}}},
        ListCase{"StoredFromByte3",
                 StoredFaultList,
                 {0x58, 0x01, 0, 0x40, 0x81},
                 {{" 6002", "Нет транспондера в замке зажигания"}, {}}},
        ListCase{"FurtherFaultAndStage",
                 StoredFaultList,
                 {0x58, 0x01, 0, 0, 0, 0x08},
                 {{" 6015", "Иммобилайзер обнаружил неисправность цепи антенны"},
                  {},
                  {"", StageHead},
                  {"", "- чтение идентификатора"},
                  {}}},
        // A stage without a further fault: the skipped row keeps "Нет ошибок".
        ListCase{"StageOnly",
                 StoredFaultList,
                 {0x58, 0x01, 0, 0, 0, 0x07},
                 {{"Нет ошибок", ""}, {"", StageHead}, {"", "- проверка записи второго байта пароля"}, {}}},
        ListCase{"Learning",
                 StoredFaultList,
                 {0x58, 0x01, 0, 0, 0, 0, 0x81},
                 {{"Нет ошибок", ""},
                  {"", LearnHead},
                  {"", "Процедура обучения начата"},
                  {"", "В качестве пароля системы используется старый пароль"},
                  {}}},
        // The last byte's lines start at row 0 when nothing came before them.
        ListCase{"LearningTail",
                 StoredFaultList,
                 {0x58, 0x01, 0, 0, 0, 0, 0, 0x03},
                 {{"Нет ошибок", "Началась запись пароля системы в красный ключ"},
                  {"", "Иммобилайзер ждет сеанса обучения с контроллером"},
                  {}}},
        ListCase{"StoredCutShort",
                 StoredFaultList,
                 {0x58, 0x01, 0, 0x02},
                 {{" 6007", "Иммобилайзер определил ошибку хранения красного ключа"}, {}}}));

const std::string Stat1Title = "Ошибки чтения транспондера, и выполнения процедуры обучения";
const std::string Stat3Title = "Дополнительные данные об ошибке работы с транспондером";

// Bytes 2 to 7 hold STAT0 to STAT5 in turn, and each set byte adds a titled group: byte 3 gives
// STAT1, byte 5 gives STAT3 and byte 7 gives STAT5. Bits without a line of their own add the
// unknown-error line. An all-zero record gives the single no-error row.
INSTANTIATE_TEST_SUITE_P(
    Aps61Status, Lists,
    testing::Values(
        ListCase{"AllZero", StatusFaultList, {0x61, 0x23, 0, 0, 0, 0, 0, 0}, {{"Нет ошибок", ""}}},
        ListCase{"Stat1TwoNumbers",
                 StatusFaultList,
                 {0x61, 0x23, 0, 0x25, 0, 0, 0, 0},
                 {{"STAT1:", Stat1Title},
                  {"", "Отсутствие ответа от транспондера"},
                  {"", "Ошибка протокола обмена с КСУД"},
                  {}}},
        ListCase{"Stat3KnownBit",
                 StatusFaultList,
                 {0x61, 0x23, 0, 0, 0, 0x20, 0, 0},
                 {{"STAT3:", Stat3Title}, {"", "Ошибка при работе со своим обучающим ключом"}, {}}},
        ListCase{"Stat3UnknownBit",
                 StatusFaultList,
                 {0x61, 0x23, 0, 0, 0, 0x01, 0, 0},
                 {{"STAT3:", Stat3Title}, {"", "Неизвестная ошибка"}, {}}},
        ListCase{"Stat0BitsThenUnknown",
                 StatusFaultList,
                 {0x61, 0x23, 0x81, 0, 0, 0, 0, 0},
                 {{"STAT0:", "Ошибки коммуникации иммобилайзера и КСУД"},
                  {"", "Получено подряд два запроса StartSecuritySession"},
                  {"", "Неизвестная ошибка"},
                  {}}},
        ListCase{"Stat2AndStat5InOrder",
                 StatusFaultList,
                 {0x61, 0x23, 0, 0, 0x80, 0, 0, 0x11},
                 {{"STAT2:", "Этап работы с транспондером, после которого произошла ошибка"},
                  {"", "Неизвестная ошибка"},
                  {"STAT5:", "Ошибки установлены в следующих шагах выполнения процедуры"},
                  {"", "Шаги с 4 по 8"},
                  {"", "Шаг 6"},
                  {}}},
        // Status bytes past the answer add nothing.
        ListCase{"CutAfterStat1",
                 StatusFaultList,
                 {0x61, 0x23, 0, 0x01},
                 {{"STAT1:", Stat1Title}, {"", "Ошибка антенны"}, {}}}));

struct InputCase {
    const char* Name;
    Bytes Data;
    // No text is expected when the state, the input or the answer's length is not one the table
    // knows.
    std::optional<std::string> Expected;
};

void PrintTo(const InputCase& c, std::ostream* os) {
    *os << c.Name;
}

class InputStates : public testing::TestWithParam<InputCase> {};

// The input is found by byte 1 and its state by byte 3 among the APS-6 profile's inputs.
TEST_P(InputStates, NameTheStateOfTheInputThatAnswered) {
    EXPECT_EQ(InputStateText(Aps6Profile().Inputs, GetParam().Data), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Aps6, InputStates,
                         testing::Values(InputCase{"IgnitionOn", {0x70, 0x66, 0x01, 0x01}, "Включено"},
                                         InputCase{"DoorOpen", {0x70, 0x65, 0x01, 0x00}, "Открыта"},
                                         // Byte 2 is not looked at.
                                         InputCase{"AnyOption", {0x70, 0x54, 0x06, 0x01}, "Включен"},
                                         InputCase{"OtherState", {0x70, 0x66, 0x01, 0x02}, std::nullopt},
                                         InputCase{"NotAnInput", {0x70, 0x52, 0x06, 0x01}, std::nullopt},
                                         InputCase{"CutShort", {0x70, 0x66, 0x01}, std::nullopt}));

// ---- The decoders on the link's buffer ----

class ImmoDecoder : public testing::Test {
protected:
    // The log lives in the test's own temporary directory; a failed create stops the test before
    // any decode.
    void SetUp() override { ASSERT_TRUE(log.Create(dir / "aps.log")); }

    // The answer frames as the worker leaves them in the buffer, then the decoder. This link has no worker,
    // so that no exchange of it counts as answered: the answer is read all the same.
    void Decode(const ImmoProfile& profile, ImmoRead read, const Bytes& frames) {
        // Zeroed first so that bytes of a longer earlier frame cannot trail a shorter one; frames
        // must not be longer than the buffer.
        link.ResponseBuffer.fill(0);
        std::copy(frames.begin(), frames.end(), link.ResponseBuffer.begin());
        const ImmoExpect expect{.Read = read, .EvenUnanswered = true};
        // A new check is made for each answer, while view, errors and log persist, so one test can
        // decode several answers into the same screen.
        ImmoAnswerCheck check(link, view, errors, log, profile, expect);
        check.Examine();
    }
    void Decode(const ImmoProfile& profile, ImmoRead read, std::uint8_t source, const Bytes& data) {
        // Wraps the data in an answer frame from the given source unit.
        Decode(profile, read, AnswerFrame(source, data));
    }

    std::string Log() {
        // Closed first so that everything written is in the file before it is read; the file is
        // read as bytes and converted from CP1251.
        log.Close();
        std::ifstream in(dir / "aps.log", std::ios::binary);
        return Cp1251ToUtf8(std::string(std::istreambuf_iterator<char>(in), {}));
    }

    TempDir dir;
    SettingsInEffect settings;
    RecordingNotifier notifier;
    // settings and notifier are declared before link because members are built in declaration
    // order and link takes both.
    TCOMPortFunc link{settings, notifier};
    TErrorECU errors;
    TraceLog log;
    ImmoScreen view;
};

TEST_F(ImmoDecoder, TakeAnswersOnlyFromTheirUnits) {
    // The APS-6 knows no second unit; the APS-6.1's keys come from either, into rows of their own.
    Decode(Aps6Profile(), ImmoRead::Data, 0xA1, {0x61, 0x71, 1, 2, 3, 4});
    EXPECT_TRUE(view.Params().empty());
    // A rejected answer is not traced either.
    EXPECT_EQ(Log(), "");
    Decode(Aps61Profile(), ImmoRead::Data, 0xA1, {0x61, 0x71, 1, 2, 3, 4});
    Decode(Aps61Profile(), ImmoRead::Data, 0xC0, {0x61, 0x74, 5, 6, 7, 8});
    // Record 0x71 from unit 0xA1 lands in slot 10, and record 0x74 from unit 0xC0 lands in slot 9.
    EXPECT_EQ(view.Params(), (std::map<int, std::string>{{10, "01020304"}, {9, "05060708"}}));
    // The status record of the door module is not the unit's.
    Decode(Aps61Profile(), ImmoRead::Status, 0xA1, {0x61, 0x23, 0xFF, 0, 0, 0, 0, 0});
    // Zero rebuilds: the fault list is left alone.
    EXPECT_EQ(view.Shows(ImmoList::Faults), 0);
}

TEST_F(ImmoDecoder, TraceEveryAcceptedAnswerWithItsText) {
    link.FrameBuffer = {0x82, 0xC0, 0xF1, 0x21, 0x53, 0xD7};
    link.FrameLength = 6;
    Decode(Aps6Profile(), ImmoRead::Data, 0xC0, {0x61, 0x53, 0x41, 0x42});
    const std::string log = Log();
    // The request line shows FrameBuffer as set above, in lower-case hex. The answer line shows
    // the whole answer frame, then the data after the lid as text, here AB. A blank line ends the
    // entry.
    EXPECT_EQ(log, "Запрос:\t82 c0 f1 21 53 d7 \r\nОтвет:\t84 f1 c0 61 53 41 42 6c \tAB\r\n\r\n");
}

TEST_F(ImmoDecoder, APendingFrameLeftAheadOfTheAnswerIsANegativeAnswer) {
    Bytes frames = AnswerFrame(0xC0, {0x7F, 0x21, 0x78});
    const Bytes answer = AnswerFrame(0xC0, {0x61, 0x55, 0x02});
    frames.insert(frames.end(), answer.begin(), answer.end());
    // Two frames back to back: first the 0x7F frame with code 0x78, then an ordinary answer.
    Decode(Aps6Profile(), ImmoRead::Data, frames);
    EXPECT_TRUE(view.Params().empty()) << "the answer behind it is not taken";
    EXPECT_EQ(view.Status(2), ResponseCodeText(0x78));
}

TEST_F(ImmoDecoder, ShowNegativeAnswersWithoutTouchingTheGrids) {
    // A 0x7F answer puts the text for its third byte into status 2 and leaves the grids and lists
    // alone.
    Decode(Aps6Profile(), ImmoRead::Data, 0xC0, {0x7F, 0x21, 0x12});
    EXPECT_EQ(view.Status(2), ResponseCodeText(0x12));
    EXPECT_TRUE(view.Params().empty());
    Decode(Aps6Profile(), ImmoRead::Faults, 0xC0, {0x7F, 0x18, 0x11});
    EXPECT_EQ(view.Shows(ImmoList::Current), 0);
    // The input's label says it is unknown.
    Decode(Aps6Profile(), ImmoRead::InputState, 0xC0, {0x7F, 0x30, 0x31});
    EXPECT_EQ(view.Input(), "Не определено");
    EXPECT_EQ(view.Status(2), ResponseCodeText(0x31));
}

TEST_F(ImmoDecoder, FaultRecordsNeedTheirCountByte) {
    // A zero count byte means neither list is rebuilt, even with fault bits set.
    Decode(Aps6Profile(), ImmoRead::Faults, 0xC0, {0x58, 0x00, 0, 0xFF, 0xFF});
    EXPECT_EQ(view.Shows(ImmoList::Current), 0);
    EXPECT_EQ(view.Shows(ImmoList::Stored), 0);
    Decode(Aps6Profile(), ImmoRead::Faults, 0xC0, {0x58, 0x01, 0, 0x80, 0x00});
    EXPECT_EQ(view.List(ImmoList::Current), (Rows{{"Нет ошибок", ""}}));
    EXPECT_EQ(view.List(ImmoList::Stored), (Rows{{" 6001", "Иммобилайзер не снят с охраны"}, {}}));
}

TEST_F(ImmoDecoder, ListsWhoseByteIsMissingStayAsTheyWere) {
    // Four bytes reach byte 3 but not byte 4, so only the stored list is rebuilt.
    Decode(Aps6Profile(), ImmoRead::Faults, 0xC0, {0x58, 0x01, 0x00, 0x80});
    EXPECT_EQ(view.Shows(ImmoList::Current), 0);
    EXPECT_EQ(view.Shows(ImmoList::Stored), 1);
}

TEST_F(ImmoDecoder, TheStateByteRebuildsTheStateListOfTheAps6Only) {
    Decode(Aps6Profile(), ImmoRead::Data, 0xC0, {0x61, 0x23, 0x40});
    EXPECT_EQ(view.List(ImmoList::State), (Rows{{"", " Иммобилайзер обучен двум черным ключам"}, {}}));
    Decode(Aps61Profile(), ImmoRead::Data, 0xC0, {0x61, 0x23, 0x40});
    // The earlier APS-6 decode made the one rebuild; the APS-6.1 decode of the same record adds
    // none.
    EXPECT_EQ(view.Shows(ImmoList::State), 1);
}

TEST_F(ImmoDecoder, LongFormAnswersAreRead) {
    Bytes data{0x61, 0x53, 0xAB, 0xCD};
    // Padded with zeros to 70 bytes; the decoder still reads the first field.
    data.resize(70, 0x00);
    Decode(Aps6Profile(), ImmoRead::Data, 0xC0, data);
    EXPECT_EQ(view.Param(0), "ABCD");
}

} // namespace
} // namespace velmotra::test
