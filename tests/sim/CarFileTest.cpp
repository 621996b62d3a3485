#include "SimFixture.h"

#include "sim/CarFile.h"
#include "sim/SimPortFactory.h"

#include "link/Cp1251.h"
#include "link/Frame.h"

#include "support/OddFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

namespace velmotra::test {
namespace {

using Clock = VirtualCar::Clock;

// Everything the car puts on the line for one request frame, bursts joined.
Bytes Ask(VirtualCar& car, const Bytes& frame, bool woken = false, Clock::time_point now = Clock::now()) {
    // Joins all bursts so that an answer of several frames compares as one byte string; an empty
    // result means the car stayed silent.
    Bytes all;
    for (const auto& burst : car.Request(frame, woken, now))
        all.insert(all.end(), burst.Data.begin(), burst.Data.end());
    return all;
}

// Opens communication with the unit, as every connection starts.
void Start(VirtualCar& car, std::uint8_t target, Clock::time_point now = Clock::now()) {
    // The wake flag together with 0x81 opens the session, which every later request needs unless a
    // test is checking for silence.
    ASSERT_FALSE(Ask(car, RequestFrame(target, {0x81}), true, now).empty());
}

// A parse error fails the test but the car is still returned, and it may be null, so callers
// assert on it.
std::shared_ptr<VirtualCar> Parse(std::string_view text, Clock::time_point created = Clock::now()) {
    auto result = ParseCarFile(text, created);
    EXPECT_TRUE(result.Errors.empty()) << DescribeErrors(result.Errors);
    return result.Car;
}

// Three entries: the start exchange, identification 1A 9A with a cs checksum, and a fault read 18
// 00 FF 00.
const char* const Example = "# a January 7.2 engine unit that reports one fault\n"
                            "Запрос:\t81 10 f1 81 03\n"
                            "Ответ:\t83 f1 10 c1 ef 8f c3\n"
                            "Запрос:\t82 10 f1 1a 9a 37\n"
                            "Ответ:\t8c f1 10 5a 9a 49 32 37 34 44 30 31 30 30 30 cs\n"
                            "Запрос:\t84 10 f1 18 00 ff 00 9c\n"
                            "Ответ:\t85 f1 10 58 01 01 02 e0 c2\n";

TEST(CarFile, EntriesPairRequestsWithTheirAnswers) {
    auto car = Parse(Example);
    ASSERT_TRUE(car);
    // The logged start answer is replayed byte for byte, with its logged checksum included.
    EXPECT_EQ(Ask(*car, RequestFrame(0x10, {0x81}), true), (Bytes{0x83, 0xF1, 0x10, 0xC1, 0xEF, 0x8F, 0xC3}));
    // The entry is found from the data bytes 18 00 FF 00 of a freshly built request frame.
    EXPECT_EQ(Ask(*car, RequestFrame(0x10, {0x18, 0x00, 0xFF, 0x00})),
              (Bytes{0x85, 0xF1, 0x10, 0x58, 0x01, 0x01, 0x02, 0xE0, 0xC2}));
}

TEST(CarFile, TheKeyIsTheDataBytesNotTheHeaderOrChecksum) {
    // The logged request checksum 00 is wrong, yet the entry still matches on 1A 9A; cs becomes
    // the byte sum of the frame, 83+F1+10+5A+9A+41 = 0x2B9, which gives B9.
    auto car = Parse("Запрос:\t82 10 f1 1a 9a 00\nОтвет:\t83 f1 10 5a 9a 41 cs\n");
    ASSERT_TRUE(car);
    Start(*car, 0x10);
    EXPECT_EQ(Ask(*car, RequestFrame(0x10, {0x1A, 0x9A})), (Bytes{0x83, 0xF1, 0x10, 0x5A, 0x9A, 0x41, 0xB9}));
}

// The cs token is accepted in upper case, and a frame may end in cs and then be followed by
// another frame on the same line.
TEST(CarFile, ChecksumTokenInOneAndInSeveralFrames) {
    auto car = Parse("Запрос:\t82 10 f1 1a 9a 37\n"
                     "Ответ:\t8c f1 10 5a 9a 49 32 37 34 44 30 31 30 30 30 cs\n"
                     "Запрос:\t82 10 f1 21 01 a5\n"
                     "Ответ:\t83 F1 10 7F 21 78 CS 83 f1 10 61 01 55 cs\n"
                     "Запрос:\t82 10 f1 21 02 a6\n"
                     "Ответ:\t83 f1 10 7f 21 78 9c 83 f1 10 61 02 55 cs\n");
    ASSERT_TRUE(car);
    Start(*car, 0x10);
    const Bytes ident = Ask(*car, RequestFrame(0x10, {0x1A, 0x9A}));
    // Header 8c declares 12 data bytes, so the answer has 3 header bytes, 12 data bytes and 1
    // checksum, which makes 16.
    ASSERT_EQ(ident.size(), 16u);
    EXPECT_EQ(ident.back(), Checksum(std::span(ident).first(15)));
    // The first frame's sum 83+F1+10+7F+21+78 = 0x29C gives 9C, and the second frame's sum gives
    // 3B.
    EXPECT_EQ(Ask(*car, RequestFrame(0x10, {0x21, 0x01})),
              (Bytes{0x83, 0xF1, 0x10, 0x7F, 0x21, 0x78, 0x9C, 0x83, 0xF1, 0x10, 0x61, 0x01, 0x55, 0x3B}));
    // After a complete frame written out in full, a new frame starts without a cs before it.
    EXPECT_EQ(Ask(*car, RequestFrame(0x10, {0x21, 0x02})),
              (Bytes{0x83, 0xF1, 0x10, 0x7F, 0x21, 0x78, 0x9C, 0x83, 0xF1, 0x10, 0x61, 0x02, 0x55, 0x3C}));
}

// The trace log leaves out the checksum of a frame with a separate length byte; such a line replays whole.
// A frame cut anywhere else, or one of the short form, is sent as it stands.
TEST(CarFile, ALoggedAnswerWithALengthByteGetsItsChecksumBack) {
    // Answer 1 has length byte 03 and three data bytes but no checksum, so a checksum is appended.
    // Answer 2 has length byte 04 with only three bytes. Answer 3 uses the short form 83. Trailing
    // blanks on the first answer are tolerated.
    auto car = Parse("Запрос:\t82 10 f1 21 01 a5\n"
                     "Ответ:\t80 f1 10 03 61 01 55 \t\n"
                     "Запрос:\t82 10 f1 21 02 a6\n"
                     "Ответ:\t80 f1 10 04 61 02 55\n"
                     "Запрос:\t82 10 f1 21 03 a7\n"
                     "Ответ:\t83 f1 10 61 03 55\n");
    ASSERT_TRUE(car);
    Start(*car, 0x10);
    const Bytes logged{0x80, 0xF1, 0x10, 0x03, 0x61, 0x01, 0x55};
    Bytes whole = logged;
    whole.push_back(Checksum(logged));
    EXPECT_EQ(Ask(*car, RequestFrame(0x10, {0x21, 0x01})), whole);
    EXPECT_EQ(Ask(*car, RequestFrame(0x10, {0x21, 0x02})), (Bytes{0x80, 0xF1, 0x10, 0x04, 0x61, 0x02, 0x55}));
    EXPECT_EQ(Ask(*car, RequestFrame(0x10, {0x21, 0x03})), (Bytes{0x83, 0xF1, 0x10, 0x61, 0x03, 0x55}));
}

TEST(CarFile, ReadsTheCyrillicCodePageAndCrLf) {
    // Builds the file in the Windows-1251 code page with CRLF line ends, a comment line and
    // trailing text after cs; the checksum 0x2AF gives AF.
    const std::string text = Utf8ToCp1251(
        "# комментарий\r\nЗапрос:\t82 10 f1 1a 90 2d\r\nОтвет:\t83 f1 10 5a 90 41 cs\tтекст\r\n");
    auto car = Parse(text);
    ASSERT_TRUE(car);
    Start(*car, 0x10);
    EXPECT_EQ(Ask(*car, RequestFrame(0x10, {0x1A, 0x90})), (Bytes{0x83, 0xF1, 0x10, 0x5A, 0x90, 0x41, 0xAF}));
}

TEST(CarFile, CommentsAndOtherLinesAreIgnored) {
    // A line starting with # and free text lines are skipped; the request for 1A 91 is followed by
    // another request instead of an answer, so it is dropped.
    auto car = Parse("# Запрос:\t82 10 f1 1a 90 2d\n"
                     "Интервал между запросами тестера: 200\n"
                     "Время обмена: 131\n"
                     "ОБРЫВ СВЯЗИ\n"
                     "Запрос:\t82 10 f1 1a 91 2e\n"
                     "Запрос:\t82 10 f1 1a 92 2f\n"
                     "Ответ:\t83 f1 10 5a 92 42 cs\n");
    ASSERT_TRUE(car);
    Start(*car, 0x10);
    // An unknown request gets the default negative answer 7F 1A 11, whose checksum is 0x22E,
    // giving 2E.
    EXPECT_EQ(Ask(*car, RequestFrame(0x10, {0x1A, 0x90})), (Bytes{0x83, 0xF1, 0x10, 0x7F, 0x1A, 0x11, 0x2E}))
        << "the commented request is not an entry";
    // Index 3 is the first data byte: 7F for a negative answer, 5A for a positive one.
    EXPECT_EQ(Ask(*car, RequestFrame(0x10, {0x1A, 0x91}))[3], 0x7F)
        << "a request without an answer is no entry";
    EXPECT_EQ(Ask(*car, RequestFrame(0x10, {0x1A, 0x92}))[3], 0x5A);
}

TEST(CarFile, AnswersToOneRequestComeInTurn) {
    // Two entries share one request, and their answers are handed out in file order, wrapping
    // around to 1 on the third ask.
    auto car = Parse("Запрос:\t82 10 f1 21 01 a5\nОтвет:\t83 f1 10 61 01 01 cs\n"
                     "Запрос:\t82 10 f1 21 01 a5\nОтвет:\t83 f1 10 61 01 02 cs\n");
    ASSERT_TRUE(car);
    Start(*car, 0x10);
    std::vector<int> values;
    for (int i = 0; i < 3; ++i)
        values.push_back(Ask(*car, RequestFrame(0x10, {0x21, 0x01}))[5]);
    EXPECT_EQ(values, (std::vector<int>{1, 2, 1}));
}

TEST(CarFile, DefaultAnswersUnknownRequestsAndSilentAddresses) {
    // The file shows only unit C0, so the start answer C1 EF 8F, the 7F 21 11 for the unknown
    // read, 7E and C2 all come from defaults.
    auto car = Parse("Запрос:\t82 c0 f1 1a 80 cd\nОтвет:\t83 f1 c0 5a 80 41 cs\n");
    ASSERT_TRUE(car);
    EXPECT_EQ(Ask(*car, RequestFrame(0xC0, {0x81}), true), (Bytes{0x83, 0xF1, 0xC0, 0xC1, 0xEF, 0x8F, 0x73}));
    EXPECT_EQ(Ask(*car, RequestFrame(0xC0, {0x21, 0x23})), (Bytes{0x83, 0xF1, 0xC0, 0x7F, 0x21, 0x11, 0xE5}));
    EXPECT_EQ(Ask(*car, RequestFrame(0xC0, {0x3E})), (Bytes{0x81, 0xF1, 0xC0, 0x7E, 0xB0}))
        << "TesterPresent";
    // StopCommunication is asked last, because a stop closes the session (see
    // AGroupSharesOneSession).
    EXPECT_EQ(Ask(*car, RequestFrame(0xC0, {0x82})), (Bytes{0x81, 0xF1, 0xC0, 0xC2, 0xF4}));
    // No line of the file addresses 0x10, so no unit is created there.
    EXPECT_TRUE(Ask(*car, RequestFrame(0x10, {0x81}), true).empty()) << "no unit at 0x10";
}

TEST(CarFile, AnEntryOfItsOwnOverridesADefaultAnswer) {
    // The file's own 3E entry, a negative answer, replaces the default 7E; its checksum is 0x303,
    // giving 03.
    auto car = Parse("Запрос:\t81 c0 f1 3e 70\nОтвет:\t83 f1 c0 7f 3e 12 cs\n");
    ASSERT_TRUE(car);
    Start(*car, 0xC0);
    EXPECT_EQ(Ask(*car, RequestFrame(0xC0, {0x3E})), (Bytes{0x83, 0xF1, 0xC0, 0x7F, 0x3E, 0x12, 0x03}));
}

TEST(CarFile, MalformedLinesAreReportedWithTheirNumbers) {
    const auto result = ParseCarFile("# fine\n"
                                     "Запрос:\t82 10 f1 21 zz a5\n"
                                     "Ответ:\t83 f1 10 61 01 01 cs\n"
                                     "Запрос:\t83 10 f1 21 01 a5\n"
                                     "Запрос:\t82 10 f1 21 01 a5\n"
                                     "Ответ:\t83 f1 10 61 0x1 cs\n"
                                     "@slow 10 5000\n"
                                     "@teleport 10\n"
                                     "@group a0\n"
                                     "@group c0 x1\n");
    EXPECT_FALSE(result.Car);
    std::vector<int> lines;
    for (const auto& error : result.Errors)
        lines.push_back(error.Line);
    EXPECT_EQ(lines, (std::vector<int>{2, 4, 6, 7, 8, 9, 10}));
    // The described errors contain the line number in the same form the test searches for.
    EXPECT_NE(DescribeErrors(result.Errors).find("строка 4: "), std::string::npos);
}

// Units behind one another: a session started with one of them is open for all of them, and a stop to any
// of them closes it for all; units outside the group keep their own sessions.
TEST(CarFile, AGroupSharesOneSession) {
    auto car = Parse("@group c0 a0 a1\n"
                     "Запрос:\t81 c0 f1 81 00\nОтвет:\t83 f1 c0 c1 ef 8f cs\n"
                     "Запрос:\t81 a0 f1 82 00\nОтвет:\t81 f1 a0 c2 cs\n"
                     "Запрос:\t82 a0 f1 21 01 00\nОтвет:\t83 f1 a0 61 01 05 cs\n"
                     "Запрос:\t82 a1 f1 21 01 00\nОтвет:\t83 f1 a1 61 01 06 cs\n"
                     "Запрос:\t82 10 f1 21 01 00\nОтвет:\t83 f1 10 61 01 07 cs\n");
    ASSERT_TRUE(car);
    const Bytes ask = {0x21, 0x01};
    // A group unit answers nothing before any member of the group is started.
    EXPECT_TRUE(Ask(*car, RequestFrame(0xA0, ask)).empty()) << "no session yet";
    // Starting C0 opens the session for A0 and A1 as well.
    Start(*car, 0xC0);
    EXPECT_FALSE(Ask(*car, RequestFrame(0xA0, ask)).empty());
    EXPECT_FALSE(Ask(*car, RequestFrame(0xA1, ask)).empty());
    EXPECT_TRUE(Ask(*car, RequestFrame(0x10, ask)).empty()) << "outside the group";
    // The stop is sent to A0, and then A1 and C0 both fall silent.
    EXPECT_FALSE(Ask(*car, RequestFrame(0xA0, {0x82})).empty());
    EXPECT_TRUE(Ask(*car, RequestFrame(0xA1, ask)).empty()) << "a stop to one closes all";
    EXPECT_TRUE(Ask(*car, RequestFrame(0xC0, ask)).empty());
}

// A log holds no StartCommunication exchange: the units it shows share the session the tester opens with
// any of them, as the units behind 0xC0 do on the car; a unit shown being started keeps a session of its own.
TEST(CarFile, UnitsNeverShownBeingStartedShareOneSession) {
    // There is no @group line: C0, A0 and A1 never appear with 0x81, so they share a session,
    // while 0x10 has its own 81 entry.
    auto car = Parse("Запрос:\t82 c0 f1 21 26 00\nОтвет:\t83 f1 c0 61 26 00 cs\n"
                     "Запрос:\t82 a0 f1 21 34 00\nОтвет:\t83 f1 a0 61 34 05 cs\n"
                     "Запрос:\t82 a1 f1 21 30 00\nОтвет:\t83 f1 a1 61 30 06 cs\n"
                     "Запрос:\t81 10 f1 81 00\nОтвет:\t83 f1 10 c1 ef 8f cs\n"
                     "Запрос:\t82 10 f1 21 01 00\nОтвет:\t83 f1 10 61 01 07 cs\n");
    ASSERT_TRUE(car);
    EXPECT_TRUE(Ask(*car, RequestFrame(0xA0, {0x21, 0x34})).empty()) << "no session yet";
    Start(*car, 0xC0);
    EXPECT_EQ(Ask(*car, RequestFrame(0xA0, {0x21, 0x34})), AnswerFrame(0xA0, {0x61, 0x34, 0x05}));
    EXPECT_EQ(Ask(*car, RequestFrame(0xA1, {0x21, 0x30})), AnswerFrame(0xA1, {0x61, 0x30, 0x06}));
    // 0x10 stays closed even though the shared session is open.
    EXPECT_TRUE(Ask(*car, RequestFrame(0x10, {0x21, 0x01})).empty()) << "started on its own";
    EXPECT_FALSE(Ask(*car, RequestFrame(0xA1, {0x82})).empty());
    EXPECT_TRUE(Ask(*car, RequestFrame(0xC0, {0x21, 0x26})).empty()) << "a stop to one closes all";
    // Starting 0x10 leaves A0 closed, because the shared session was stopped above.
    Start(*car, 0x10);
    EXPECT_FALSE(Ask(*car, RequestFrame(0x10, {0x21, 0x01})).empty());
    EXPECT_TRUE(Ask(*car, RequestFrame(0xA0, {0x21, 0x34})).empty());
}

// Detection finds the Kalina LUX body electronics by their StartCommunication at 0xA1 and logs only the
// line that names them and their identification through 0xC0.
TEST(CarFile, TheDetectionLineOfTheLuxBodyStandsForItsUnitAtA1) {
    // The text line alone creates a unit at A1, although no frame of the file addresses A1.
    auto car = Parse("Электропакет Калина ЛЮКС \n\n"
                     "Запрос:\t82 c0 f1 1a 80 00\nОтвет:\t83 f1 c0 5a 80 41 cs\n");
    ASSERT_TRUE(car);
    EXPECT_TRUE(car->HasUnit(0xA1));
    Start(*car, 0xA1);
    // Starting A1 opens the session through which the unit at C0 answers.
    EXPECT_EQ(Ask(*car, RequestFrame(0xC0, {0x1A, 0x80})), AnswerFrame(0xC0, {0x5A, 0x80, 0x41}));
}

// One computed token to place after 61 01, the moment at which it is asked, and the bytes it must
// produce.
struct ComputedCase {
    const char* Token;
    double Seconds; // since the car was created
    Bytes Produced;
};

void PrintTo(const ComputedCase& c, std::ostream* os) {
    *os << c.Token << " at " << c.Seconds << " s";
}

class ComputedBytesTest : public testing::TestWithParam<ComputedCase> {};

// A computed token in the live-data answer 61 01 …, with a checksum after it.
TEST_P(ComputedBytesTest, AreWorkedOutWhenTheAnswerIsSent) {
    const auto& c = GetParam();
    // The length digit is 2 for 61 01 plus the produced bytes, so r0 r1 gives header 84.
    const std::string length = std::to_string(2 + c.Produced.size());
    const auto created = Clock::now();
    auto car = Parse("Запрос:\t82 10 f1 21 01 a5\nОтвет:\t8" + length + " f1 10 61 01 " + c.Token + " cs\n",
                     created);
    ASSERT_TRUE(car);
    // Converts the fractional seconds to clock ticks after creation, which is the zero point of
    // the waves.
    const auto at =
        created + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(c.Seconds));
    Start(*car, 0x10, at);
    Bytes data{0x61, 0x01};
    data.insert(data.end(), c.Produced.begin(), c.Produced.end());
    EXPECT_EQ(Ask(*car, RequestFrame(0x10, {0x21, 0x01}), false, at), AnswerFrame(0x10, data));
}

// The cases show the argument order (min, max, period): rN copies request data byte N, so r0 is
// 21. sin(0,200,4) gives 100 at 0 s, 200 at 1 s and 0 at 3 s. saw(10,110,10) gives 35 at 2.5 s and
// wraps to 35 again at 12.5 s. saw16(0,65535,8) at 2 s reaches a quarter, 16383.75, which rounds
// to 0x4000; the le forms swap the byte order.
INSTANTIATE_TEST_SUITE_P(
    Tokens, ComputedBytesTest,
    testing::Values(ComputedCase{"r1", 0, {0x01}}, ComputedCase{"r0 r1", 0, {0x21, 0x01}},
                    ComputedCase{"sin(0,200,4)", 0, {100}}, ComputedCase{"sin(0,200,4)", 1, {200}},
                    ComputedCase{"sin(0,200,4)", 3, {0}}, ComputedCase{"sin(0,200,4)", 5, {200}},
                    ComputedCase{"saw(10,110,10)", 0, {10}}, ComputedCase{"saw(10,110,10)", 2.5, {35}},
                    ComputedCase{"saw(10,110,10)", 12.5, {35}}, ComputedCase{"saw(0,100,0.5)", 0.125, {25}},
                    ComputedCase{"sin16(0,1000,4)", 1, {0x03, 0xE8}},
                    ComputedCase{"sin16le(0,1000,4)", 1, {0xE8, 0x03}},
                    ComputedCase{"saw16(0,65535,8)", 2, {0x40, 0x00}},
                    ComputedCase{"saw16le(0,65535,8)", 2, {0x00, 0x40}}),
    [](const testing::TestParamInfo<ComputedCase>& info) { return "Case" + std::to_string(info.index); });

// The cs after 78 closes the first frame, so the computed bytes get a checksum of their own in the
// second frame. At 2 s saw16 gives 40 00 and r0 gives 21.
TEST(CarFile, AChecksumAfterComputedBytesEndsTheirFrame) {
    const auto created = Clock::now();
    auto car = Parse("Запрос:\t82 10 f1 21 01 a5\n"
                     "Ответ:\t83 f1 10 7f r0 78 cs 84 f1 10 61 r1 saw16(0,65535,8) cs\n",
                     created);
    ASSERT_TRUE(car);
    const auto at = created + std::chrono::seconds(2);
    Start(*car, 0x10, at);
    const Bytes pending = AnswerFrame(0x10, Bytes{0x7F, 0x21, 0x78});
    Bytes expected = pending;
    const Bytes answer = AnswerFrame(0x10, Bytes{0x61, 0x01, 0x40, 0x00});
    expected.insert(expected.end(), answer.begin(), answer.end());
    EXPECT_EQ(Ask(*car, RequestFrame(0x10, {0x21, 0x01}), false, at), expected);
}

TEST(CarFile, MalformedComputedBytesAreReportedWithTheirLine) {
    for (const char* bad :
         {"sin(0,200)", "sin(0,256,4)", "sin16(0,65536,4)", "saw(0,10,0)", "saw(0,10,-1)", "saw(0,10,1e3)",
          "sin(0,10,nan)", "cos(0,10,1)", "sin(0,10,1", "r2", "r", "r1x", "sin16le()"}) {
        const auto result = ParseCarFile("# line 1\nЗапрос:\t82 10 f1 21 01 a5\nОтвет:\t84 f1 10 61 01 " +
                                         std::string(bad) + " cs\n");
        EXPECT_FALSE(result.Car) << bad;
        ASSERT_EQ(result.Errors.size(), 1u) << bad;
        EXPECT_EQ(result.Errors[0].Line, 3) << bad;
        EXPECT_NE(result.Errors[0].Message.find(bad), std::string::npos) << result.Errors[0].Message;
    }
}

TEST(CarFile, TheExampleCarOfTheDocsLoadsAndMoves) {
    const auto created = Clock::now();
    // Asks at 0.75 s and 2.25 s for a 9-byte answer (3 header bytes, 5 data bytes, 1 checksum).
    // Rebuilding it from its data checks the header and checksum, and the two answers must differ.
    const auto result = LoadCarFile(VELMOTRA_DOCS "/example-car.log", created);
    ASSERT_TRUE(result.Car) << DescribeErrors(result.Errors);
    std::vector<Bytes> answers;
    for (const auto at :
         {created + std::chrono::milliseconds(750), created + std::chrono::milliseconds(2250)}) {
        Start(*result.Car, 0x10, at);
        answers.push_back(Ask(*result.Car, RequestFrame(0x10, {0x21, 0x01}), false, at));
        ASSERT_EQ(answers.back().size(), 9u);
        EXPECT_EQ(answers.back(), AnswerFrame(0x10, std::span(answers.back()).subspan(3, 5)));
    }
    EXPECT_NE(answers[0], answers[1]);
}

TEST(CarFile, AMissingFileIsAnError) {
    const auto result = LoadCarFile("/nonexistent/car.log");
    EXPECT_FALSE(result.Car);
    ASSERT_EQ(result.Errors.size(), 1u);
    EXPECT_EQ(result.Errors[0].Line, 0);
    EXPECT_EQ(result.Errors[0].Message, "нет файла /nonexistent/car.log");
}

// What is no plain car file is an error of the file as a whole, found before anything is read: a folder
// (whose reading threw), a FIFO (whose opening waited for a writer for good), and a file too large to hold.
TEST(CarFile, WhatIsNoPlainFileOfAFittingSizeIsRefusedUnread) {
    namespace fs = std::filesystem;
    // Adds an oversized file to the folder and FIFO cases of OddFiles.
    auto cases = test::OddFiles();
    cases.push_back(
        // Sparse: no disk and no time spent on it.
        {"huge",
         [](const fs::path& p) {
             std::ofstream(p).put('#');
             // One byte over the limit; the expected message names 268435456, so CarFileLimit must
             // equal that value.
             fs::resize_file(p, CarFileLimit + 1);
             return true;
         },
         " - слишком большой файл (больше 268435456 байт)"});
    const TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto path = dir / c.Name;
        ASSERT_TRUE(c.Make(path));
        const auto result = LoadCarFile(path);
        EXPECT_FALSE(result.Car);
        // A refusal is not a stop, so Stopped stays false.
        EXPECT_FALSE(result.Stopped);
        ASSERT_EQ(result.Errors.size(), 1u);
        EXPECT_EQ(result.Errors[0].Line, 0);
        // The message is the path followed by the case's own text.
        EXPECT_EQ(result.Errors[0].Message, path.string() + c.Said);
    }
}

TEST(CarFile, AStopRequestEndsReadingAndParsing) {
    const TempDir dir;
    const auto path = dir / "car.log";
    std::ofstream(path) << Example;
    // The flag is already set, so both the load and the parse stop at once, with no car and no
    // errors.
    const std::atomic<bool> stop{true};
    for (const auto& result :
         {LoadCarFile(path, Clock::now(), &stop), ParseCarFile(Example, Clock::now(), &stop)}) {
        EXPECT_TRUE(result.Stopped);
        EXPECT_FALSE(result.Car);
        EXPECT_TRUE(result.Errors.empty());
    }
}

// A front end reads the car of its port before anything else, to show the file's mistakes; the port takes
// that car, so that a file of many megabytes is not read and parsed a second time.
TEST(CarFile, APortTakesTheCarItsFrontEndReadInsteadOfReadingTheFileAgain) {
    const TempDir dir;
    const auto path = (dir / "car.log").string();
    std::ofstream(path) << Example;
    auto loaded = LoadNamedOrFileCar(path);
    ASSERT_TRUE(loaded.Car) << DescribeErrors(loaded.Errors);
    const auto factory = MakeSimPortFactory(path, loaded.Car);
    // The file is removed before the factory is used, so a port can only come from the car that is
    // already loaded.
    std::filesystem::remove(path);
    // Both the sim and sim-elm port forms use the loaded car.
    EXPECT_TRUE(factory("sim:" + path));
    EXPECT_TRUE(factory("sim-elm:" + path));
    // A factory made without a car has to read the file, which is gone by now, so it gives no
    // port.
    EXPECT_FALSE(MakeSimPortFactory()("sim:" + path)) << "a factory without the car reads the file";
}

} // namespace
} // namespace velmotra::test
