/*
 * Checks TraceLog, the Cp1251 exchange log. Text written with \n must reach the file
 * Cyrillic-encoded with \r\n, Create must empty an old file, and the file gets set permissions.
 * Failures to create or write are remembered, and an overlong line is wrapped. AnswerLine and
 * WriteExchange are checked for which answer bytes they show and when a text part follows, by each
 * unit's Trace style. PaceCycle's sleep and status text close the file.
 */
#include "link/TraceLog.h"
#include "core/UnitTable.h"
#include "link/Cp1251.h"
#include "link/TCOMPortFunc.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace velmotra {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

class TraceLogTest : public testing::Test {
protected:
    // Reads the file in binary mode so the \r\n pairs are seen as written.
    std::string FileBytes() const {
        std::ifstream in(path_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    test::TempDir dir_;
    fs::path path_ = dir_ / "trace.log";
};

TEST_F(TraceLogTest, WritesCp1251WithCrLf) {
    {
        TraceLog log;
        ASSERT_TRUE(log.Create(path_));
        log.WriteHeader(200, 55);
        log.WriteRequest(Bytes{0x82, 0x10, 0xF1, 0x21, 0x01, 0xA5});
        // Only seven of the nine bytes are shown. The low bits of 0x83 give three data bytes, plus
        // three header bytes and the checksum, so the two zeros behind them are left out.
        log.WriteAnswer(KindEntry(UnitKind::Engine).Trace,
                        Bytes{0x83, 0xF1, 0x10, 0x61, 0x01, 0x55, 0xE3, 0, 0});
        log.WriteExchangeTime(63, true);
    }
    const std::string expected = Utf8ToCp1251("Интервал между запросами тестера: 200\tИнтервал Р3: 55\r\n\r\n"
                                              "Запрос:\t82 10 f1 21 01 a5 \r\n"
                                              "Ответ:\t83 f1 10 61 01 55 e3 \r\n\r\n"
                                              "Время обмена: 63\r\n\r\n");
    EXPECT_EQ(FileBytes(), expected);
    EXPECT_EQ(static_cast<unsigned char>(FileBytes()[0]), 0xC8) << "И in the Cyrillic code page";
}

TEST_F(TraceLogTest, ASecondConnectionEmptiesTheFile) {
    {
        TraceLog log;
        ASSERT_TRUE(log.Create(path_));
        log.Write("первый\n");
    }
    TraceLog log;
    ASSERT_TRUE(log.Create(path_));
    log.Write("x\n");
    // Closed before the read, because this log is still in scope.
    log.Close();
    EXPECT_EQ(FileBytes(), "x\r\n");
}

TEST_F(TraceLogTest, IsAnOrdinaryFileOthersMayRead) {
    // With umask 022 the file comes out as 0644. The old umask is restored before the ASSERT,
    // which could otherwise return with the umask still changed.
    const mode_t previous = ::umask(022);
    TraceLog log;
    const bool created = log.Create(path_);
    ::umask(previous);
    ASSERT_TRUE(created);
    EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
}

TEST_F(TraceLogTest, AnUncreatableLogIsIgnored) {
    TraceLog log;
    // Create does not make missing folders, so the log stays closed.
    EXPECT_FALSE(log.Create(path_ / "no" / "such" / "folder"));
    log.Write("nothing\n"); // must not fail
    EXPECT_FALSE(log.IsOpen());
}

TEST_F(TraceLogTest, RemembersAFileItCouldNotCreateOrWrite) {
    // A plain file named LOG stands where CreateIn wants its LOG folder. Creation fails, yet the
    // intended path is kept.
    std::ofstream(dir_ / "LOG") << "a file where the folder should be";
    TraceLog lost;
    EXPECT_FALSE(lost.CreateIn(dir_.Path(), "ECU.log"));
    EXPECT_TRUE(lost.CreateFailed());
    EXPECT_EQ(lost.Path(), dir_ / "LOG" / "ECU.log");

    TraceLog full;
    // /dev/full opens but refuses writes, so only the write flag goes up, and only once the header
    // is written.
    ASSERT_TRUE(full.Create("/dev/full"));
    EXPECT_FALSE(full.WriteFailed());
    full.WriteHeader(200, 55);
    EXPECT_TRUE(full.WriteFailed());
    EXPECT_FALSE(full.CreateFailed());

    TraceLog fine;
    // CreateIn makes both missing folders, elsewhere and the LOG inside it.
    ASSERT_TRUE(fine.CreateIn(dir_ / "elsewhere", "pb.log"));
    fine.WriteHeader(200, 55);
    EXPECT_FALSE(fine.CreateFailed() || fine.WriteFailed());
    EXPECT_TRUE(fs::is_regular_file(dir_ / "elsewhere" / "LOG" / "pb.log"));
}

TEST_F(TraceLogTest, AnAnswerCutShortIsTracedAsItCame) {
    SettingsInEffect settings;
    test::RecordingNotifier notifier;
    TCOMPortFunc link(settings, notifier);
    const Bytes request{0x82, 0x10, 0xF1, 0x21, 0x01, 0xA5};
    std::copy(request.begin(), request.end(), link.FrameBuffer.begin());
    link.FrameLength = static_cast<int>(request.size());
    const Bytes came{0x86, 0xF1, 0x10, 0x61, 0x01, 0x17, 0x00};
    std::copy(came.begin(), came.end(), link.ResponseBuffer.begin());
    // 0x86 promises ten bytes but only seven came; WriteExchange goes by the length that came.
    link.ResponseLength = came.size();
    {
        TraceLog log;
        ASSERT_TRUE(log.Create(path_));
        WriteExchange(log, KindEntry(UnitKind::Engine).Trace, link);
    }
    EXPECT_EQ(FileBytes(),
              Utf8ToCp1251("Запрос:\t82 10 f1 21 01 a5 \r\nОтвет:\t86 f1 10 61 01 17 00 \r\n\r\n"))
        << "the zero that came is shown, the three bytes that did not are not";
}

TEST_F(TraceLogTest, LongLinesGoOnInTheNextLineWithNothingCutOff) {
    // 260 counting bytes, whose cast wraps 256 back to 0, make a line far longer than one buffer.
    Bytes answer{0x80, 0xF1, 0x10, 0xFF};
    for (int i = 0; i < 260; ++i)
        answer.push_back(static_cast<std::uint8_t>(i));
    const std::string line = AnswerLine(KindEntry(UnitKind::Engine).Trace, answer);
    {
        TraceLog log;
        ASSERT_TRUE(log.Create(path_));
        log.WriteRaw(line);
    }
    const std::string content = FileBytes();
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = content.find("\r\n", start)) != std::string::npos;
         start = end + 2)
        lines.push_back(content.substr(start, end - start));
    // At least three pieces: one or more wrapped ones, plus the empty one between the closing pair
    // of \r\n.
    ASSERT_GE(lines.size(), 3u);
    for (const auto& piece : lines)
        EXPECT_LE(piece.size() + 2, TraceLog::LineBuffer);
    // Each break falls after a blank, so every hex byte stays whole, and joined the pieces are the line.
    std::string joined;
    // Skips the last piece, the empty one from the line's closing \n\n, which the final comparison
    // adds back.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (!lines[i].empty()) {
            EXPECT_EQ(lines[i].back(), ' ');
        }
        joined += lines[i];
    }
    EXPECT_EQ(joined + "\n\n", line);
}

struct AnswerCase {
    const char* Name;
    AnswerStyle Style;
    Bytes Answer;
    std::string Expected; // UTF-8, the readable part as it stands
};

// Names the case in gtest's output instead of dumping its bytes.
void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.Name;
}

class AnswerLineTest : public testing::TestWithParam<AnswerCase> {};

TEST_P(AnswerLineTest, AddsTheTextPartByTheUnitsRule) {
    EXPECT_EQ(AnswerLine(GetParam().Style, GetParam().Answer), Utf8ToCp1251(GetParam().Expected));
}

// 0x87 gives seven data bytes, so the trailing 0x00 lies past the answer and is neither shown nor
// read as text.
const Bytes Ident{0x87, 0xF1, 0x10, 0x5A, 0x80, 'A', 'B', 'C', 'D', 'E', 0xB1, 0x00};
const Bytes Passport{0x86, 0xF1, 0x10, 0x61, 0xA2, 'X', 'Y', 'Z', 'W', 0xEC};
// Service 0x61 with option 0x01: the engine's style leaves out its text part, but
// TextOfEveryAnswer adds it.
const Bytes LiveData{0x85, 0xF1, 0x10, 0x61, 0x01, 0x41, 0x42, 0x43, 0x00};

// The text part starts after the fifth byte and ends before the checksum or at a zero byte. Some
// styles end the line with one \n instead of two.
INSTANTIATE_TEST_SUITE_P(
    Units, AnswerLineTest,
    testing::Values(AnswerCase{"EngineIdentification", KindEntry(UnitKind::Engine).Trace, Ident,
                               "Ответ:\t87 f1 10 5a 80 41 42 43 44 45 b1 \tABCDE\n\n"},
                    AnswerCase{"EnginePassport", KindEntry(UnitKind::Engine).Trace, Passport,
                               "Ответ:\t86 f1 10 61 a2 58 59 5a 57 ec \tXYZW\n\n"},
                    AnswerCase{"EngineLiveDataHasNoText", KindEntry(UnitKind::Engine).Trace, LiveData,
                               "Ответ:\t85 f1 10 61 01 41 42 43 00 \n\n"},
                    AnswerCase{"DetectionAlways", TextOfEveryAnswer, LiveData,
                               "Ответ:\t85 f1 10 61 01 41 42 43 00 \tABC\n\n"},
                    AnswerCase{"EmurEndsWithOneLineBreak", KindEntry(UnitKind::Emur).Trace, Ident,
                               "Ответ:\t87 f1 10 5a 80 41 42 43 44 45 b1 \tABCDE\n"},
                    AnswerCase{"MandoOtherRecord", KindEntry(UnitKind::Mando).Trace, LiveData,
                               "Ответ:\t85 f1 10 61 01 41 42 43 00 \n"},
                    AnswerCase{"AirbagC1", KindEntry(UnitKind::Airbag).Trace,
                               Bytes{0x84, 0xF1, 0x2C, 0x61, 0xC1, 'Q', 'R', 0x66},
                               "Ответ:\t84 f1 2c 61 c1 51 52 66 \tQR\n\n"},
                    AnswerCase{"StopsAtAZeroByte", KindEntry(UnitKind::Body).Trace,
                               Bytes{0x86, 0xF1, 0xA0, 0x5A, 0x80, 'K', 0, 'L', 0, 0},
                               "Ответ:\t86 f1 a0 5a 80 4b 00 4c 00 00 \tK\n\n"},
                    // Data lengths of one and two leave no room for text, but the part's tab is there.
                    AnswerCase{"LengthOne", TextOfEveryAnswer, Bytes{0x81, 0xF1, 0x10, 0xC2, 0x44},
                               "Ответ:\t81 f1 10 c2 44 \t\n\n"},
                    AnswerCase{"LengthTwo", KindEntry(UnitKind::Engine).Trace,
                               Bytes{0x82, 0xF1, 0x10, 0x5A, 0x80, 0x5D},
                               "Ответ:\t82 f1 10 5a 80 5d \t\n\n"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(TraceLogText, CyrillicIdentificationIsKeptAsItsBytes) {
    const Bytes answer{0x84, 0xF1, 0x10, 0x5A, 0x80, 0xC0, 0xC1};
    // Bytes 0xC0 and 0xC1 go into the text part unchanged; read as Cp1251, they are the expected
    // letters.
    EXPECT_EQ(AnswerLine(KindEntry(UnitKind::Engine).Trace, answer),
              Utf8ToCp1251("Ответ:\t84 f1 10 5a 80 c0 c1 \tАБ\n\n"));
}

TEST(Pacing, ShortCyclesSleepToTheRequestInterval) {
    // A 63 ms cycle in a 200 ms interval leaves 200 - 63 = 137 ms to sleep. The status shows the
    // interval actually kept, which is the larger of the two.
    const auto shortCycle = PaceCycle(63, 200);
    EXPECT_EQ(shortCycle.SleepMs, 137);
    EXPECT_EQ(shortCycle.Status, "Интервал: 200мс");
    const auto longCycle = PaceCycle(250, 200);
    EXPECT_EQ(longCycle.SleepMs, 0);
    EXPECT_EQ(longCycle.Status, "Интервал: 250мс");
    EXPECT_EQ(PaceCycle(200, 200).SleepMs, 0);
}

} // namespace
} // namespace velmotra
