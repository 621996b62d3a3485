/*
 * Checks how the command-line tool behaves when the diagnostic line misbehaves: answers cut short,
 * a line that goes dead or silent, a unit that refuses every read, a CSV file that cannot be
 * written, and a log folder that cannot be used. Most cases first run a built-in car to record its
 * trace log, then turn that log into a car file and run the same command against it. The log is
 * either edited by CutAnswers or headed by a directive line. Record and Log read logs back as
 * UTF-8 with LF ends so that text searches match, and LineAfter and Params pick out the lines the
 * tests compare.
 */
#include "CliFixture.h"
#include "link/Cp1251.h"
#include "support/CarText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace velmotra::test {
namespace {

namespace fs = std::filesystem;

// Faults of the line met by the console's runs: each case is a log the console recorded on a built-in car,
// replayed as a car file with one fault added.
class LineFaultCliTest : public CliFixture {
protected:
    // The console's run on a built-in car; its trace log as UTF-8 text with LF line ends.
    std::string Record(const std::vector<std::string>& run, const std::string& logName) {
        // run[0] is the port, a built-in car such as sim:j72e2; the rest is the command and its
        // options, appended unchanged.
        std::vector<std::string> args{"--port", run[0]};
        args.insert(args.end(), run.begin() + 1, run.end());
        const auto result = Cli(args);
        EXPECT_EQ(result.ExitCode, 0) << result.Err;
        // The log is converted from CP1251 and every CR is dropped, so getline splits it on \n
        // without a trailing CR and the UTF-8 literals used with starts_with and find can match.
        std::string text = Cp1251ToUtf8(Read(dir_ / "LOG" / logName));
        std::erase(text, '\r');
        return text;
    }
    std::string Log(const std::string& name) {
        // Reads the log left by the latest run, without running anything, converted the same way
        // as in Record.
        std::string text = Cp1251ToUtf8(Read(dir_ / "LOG" / name));
        std::erase(text, '\r');
        return text;
    }
};

// The answer lines that follow a request line starting with request, with their last `lost` bytes cut off;
// only the occurrences listed in which (0-based) when it is not empty.
std::string CutAnswers(const std::string& log, const std::string& request, std::size_t lost,
                       std::vector<int> which = {}) {
    // Walks the log line by line. Each request line sets follows to whether it starts with
    // request, so only an answer right after a matching request is considered. follows is cleared
    // after that answer, so later answer lines are left alone. seen counts only these matching
    // answers, so which = {1} cuts the second answer to request, not the log's second answer
    // overall.
    std::istringstream in(log);
    std::string out;
    bool follows = false;
    int seen = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("Запрос:\t")) follows = line.starts_with("Запрос:\t" + request);
        if (follows && line.starts_with("Ответ:\t")) {
            const bool cut = which.empty() || std::find(which.begin(), which.end(), seen) != which.end();
            ++seen;
            follows = false;
            // Each byte takes three characters (two hex digits and a space), so lost = 3 removes
            // the last 9 characters and the line still ends in a space.
            if (cut) line.erase(line.size() - 3 * lost);
        }
        out += line + "\n";
    }
    return out;
}

// The parameter lines of an engine page of type 9 (the ADC rows follow them and move from pass to pass).
std::string Params(const std::string& out) {
    std::istringstream in(out);
    std::string params;
    std::string line;
    // Stops after 38 lines or at the end of out, whichever comes first.
    for (int i = 0; i < 38 && std::getline(in, line); ++i)
        params += line + "\n";
    return params;
}

// Returns the line after the occurrence-th line (0-based) that starts with start, or an empty
// string if there is none. occurrence is only decremented on matching lines, because && skips the
// decrement otherwise. With occurrence 1, the first match leaves next false and the second match
// sets it true.
std::string LineAfter(const std::string& log, const std::string& start, int occurrence = 0) {
    std::istringstream in(log);
    bool next = false;
    for (std::string line; std::getline(in, line);) {
        if (next) return line;
        next = line.starts_with(start) && occurrence-- == 0;
    }
    return {};
}

TEST_F(LineFaultCliTest, AFrameCutShortIsTracedAsItCameAndNeverShown) {
    // Two cycles put two live record requests in the log, so occurrence 1 below picks the second
    // pass's answer.
    const std::string recorded = Record({"sim:j72e2", "engine", "9", "--cycles", "2"}, "ECU.log");
    const std::string whole = LineAfter(recorded, "Запрос:\t82 10 f1 21 01", 1);
    ASSERT_TRUE(whole.starts_with("Ответ:\ta6 f1 10 61 01 ")) << whole;
    // Drops the last nine characters, the same three bytes CutAnswers removes with lost = 3,
    // giving the exact text the replay's log must show.
    const std::string cut = whole.substr(0, whole.size() - 9);

    // Every live record cut short: nothing of it is shown, no pass was answered.
    const auto never = Cli({"--port", CarFile(CutAnswers(recorded, "82 10 f1 21 01", 3)), "engine", "9"});
    EXPECT_EQ(never.ExitCode, 1);
    EXPECT_EQ(never.Err, "velmotra-cli: Данные от блока не получены\n");
    EXPECT_NE(never.Out.find("Число ошибок\t\n"), std::string::npos) << never.Out;
    EXPECT_NE(never.Out.find("Контрольная сумма ПЗУ\t\n"), std::string::npos) << never.Out;
    EXPECT_NE(never.Out.find("Канала детонации (В)\t0"), std::string::npos)
        << "the whole ADC record is shown";

    // The second pass's record cut short: the values keep what the first showed, the log shows what came.
    const auto first = Cli({"--port", CarFile(recorded), "engine", "9"});
    const auto kept = Cli(
        {"--port", CarFile(CutAnswers(recorded, "82 10 f1 21 01", 3, {1})), "engine", "9", "--cycles", "2"});
    EXPECT_EQ(kept.ExitCode, 0) << kept.Err;
    EXPECT_EQ(Params(kept.Out), Params(first.Out));
    const std::string log = Log("ECU.log");
    EXPECT_EQ(LineAfter(log, "Запрос:\t82 10 f1 21 01", 1), cut) << "the bytes that came, no more";
    // The cut answer must be followed directly by the blank line and the next request, with no
    // line in between.
    EXPECT_NE(log.find(cut + "\n\nЗапрос:\t81 10 f1 82 04"), std::string::npos)
        << "no exchange time for a failed exchange\n"
        << log;
}

// One built-in run whose recording is replayed with Directive as the car file's first line. Log
// names the trace file under LOG that this unit writes.
struct TruncateCase {
    const char* Name;
    std::vector<std::string> Run; // the built-in car, then the command
    const char* Log;
    const char* Directive;
};

// Lets GoogleTest print a case by its name in failure messages instead of dumping its bytes.
void PrintTo(const TruncateCase& c, std::ostream* os) {
    *os << c.Name;
}

class TruncateTest : public LineFaultCliTest, public testing::WithParamInterface<TruncateCase> {};

// Every answer of the unit cut short, the answer to StartCommunication too: no communication, nothing shown.
TEST_P(TruncateTest, AUnitWhoseAnswersAreCutShortShowsNothing) {
    const auto& c = GetParam();
    const std::string recorded = Record(c.Run, c.Log);
    // The directive line goes ahead of the recorded log, and everything after run[0] is reused, so
    // the replay issues the same command the recording came from.
    std::vector<std::string> args{"--port", CarFile(std::string(c.Directive) + "\n" + recorded)};
    args.insert(args.end(), c.Run.begin() + 1, c.Run.end());
    const auto result = Cli(args);
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_TRUE(result.Err.ends_with("velmotra-cli: Соединение установить не удалось\n")) << result.Err;
    EXPECT_EQ(result.Out.find("0000"), std::string::npos) << result.Out;
    EXPECT_EQ(Log(c.Log).find("Ответ:"), std::string::npos) << "no answer came whole";
}

// The third argument turns each case's Name into its test name, so names must be unique and valid
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    Units, TruncateTest,
    testing::Values(TruncateCase{"January72", {"sim:j72e2", "engine", "9"}, "ECU.log", "@truncate 10 3"},
                    TruncateCase{"M154", {"sim:m154r83", "engine", "1"}, "ECU.log", "@truncate 10 3"},
                    TruncateCase{"Aps6", {"sim:kalina", "unit", "aps6"}, "aps6.log", "@truncate C0 3"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Like TruncateCase, plus Said, the message expected after the velmotra-cli: prefix on the error
// stream.
struct FailureCase {
    const char* Name;
    std::vector<std::string> Run; // the built-in car, then the command
    const char* Log;
    const char* Directive;
    const char* Said;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.Name;
}

class FailureTest : public LineFaultCliTest, public testing::WithParamInterface<FailureCase> {};

// A run that did not get one whole pass answered, or lost its link, fails and says why in text mode too.
TEST_P(FailureTest, IsNoSuccessAndSaysWhy) {
    const auto& c = GetParam();
    const std::string recorded = Record(c.Run, c.Log);
    std::vector<std::string> args{"--port", CarFile(std::string(c.Directive) + "\n" + recorded)};
    args.insert(args.end(), c.Run.begin() + 1, c.Run.end());
    const auto result = Cli(args);
    EXPECT_EQ(result.ExitCode, 1) << result.Out;
    // The error stream must be exactly this one line, so an extra warning fails the case too.
    EXPECT_EQ(result.Err, "velmotra-cli: " + std::string(c.Said) + "\n");
}

// In these cases a single pass that loses the line reports that no data came, runs of three cycles
// report a lost link, and the silent engine never connects.
INSTANTIATE_TEST_SUITE_P(Runs, FailureTest,
                         testing::Values(FailureCase{"EngineLineDeadInThePass",
                                                     {"sim:j72e2", "engine", "9"},
                                                     "ECU.log",
                                                     "@dead-after 2",
                                                     "Данные от блока не получены"},
                                         FailureCase{"EngineLineDeadThenLinkCheck",
                                                     {"sim:j72e2", "engine", "9", "--cycles", "3"},
                                                     "ECU.log",
                                                     "@dead-after 4",
                                                     "Обрыв связи"},
                                         FailureCase{"EngineSilent",
                                                     {"sim:j72e2", "engine", "9"},
                                                     "ECU.log",
                                                     "@silent 10",
                                                     "Соединение установить не удалось"},
                                         FailureCase{"AirbagLineDead",
                                                     {"sim:kalina", "unit", "airbag", "--cycles", "3"},
                                                     "pb.log",
                                                     "@dead-after 6",
                                                     "Обрыв связи"},
                                         FailureCase{"BodyLineDead",
                                                     {"sim:kalina", "unit", "body"},
                                                     "eplux.log",
                                                     "@dead-after 3",
                                                     "Данные от блока не получены"},
                                         FailureCase{"Aps6LineDead",
                                                     {"sim:kalina", "unit", "aps6"},
                                                     "aps6.log",
                                                     "@dead-after 3",
                                                     "Данные от блока не получены"},
                                         FailureCase{"MandoLineDead",
                                                     {"sim:mando", "unit", "mando", "--cycles", "3"},
                                                     "mando.log",
                                                     "@dead-after 4",
                                                     "Обрыв связи"}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(LineFaultCliTest, AUnitThatRefusesEverythingIsNoSuccess) {
    // The unit is there and starts communication, but every request of the page gets 7F 21 11.
    const auto car = CarFile(CarText().Ident(0x10, 0x80, "2112-1411020-72").Text());
    // Text and JSON output must fail the same way, with the same exit code and message.
    for (const bool json : {false, true}) {
        std::vector<std::string> args{"--port", car, "engine", "9"};
        if (json) args.insert(args.begin(), "--json");
        const auto result = Cli(args);
        EXPECT_EQ(result.ExitCode, 1);
        EXPECT_EQ(result.Err, "velmotra-cli: Данные от блока не получены\n");
    }
}

TEST_F(LineFaultCliTest, ACsvWriteErrorStopsTheRecordingAndSaysSo) {
    // /dev/full fails every write for lack of space, so the CSV recording stops, while both passes
    // still run and their table is printed.
    const auto result = Cli({"--port", "sim:j72e2", "engine", "9", "--cycles", "2", "--csv", "/dev/full"});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Err, "velmotra-cli: engine: ошибка записи в /dev/full, запись CSV остановлена\n");
    EXPECT_NE(result.Out.find("Число ошибок\t2\n"), std::string::npos) << "the run itself went on";
}

// A way to spoil the program folder before the run. Spoil may be null, and DirIsNull swaps the
// folder for /dev/null after it has been made.
struct LostLogCase {
    const char* Name;
    void (*Spoil)(const fs::path& dir); // makes dir/LOG unusable, or dir itself
    bool DirIsNull;                     // --dir /dev/null
};

void PrintTo(const LostLogCase& c, std::ostream* os) {
    *os << c.Name;
}

class LostLogTest : public LineFaultCliTest, public testing::WithParamInterface<LostLogCase> {};

// The run goes on without its log, and says that it has none.
TEST_P(LostLogTest, IsToldAndTheRunGoesOn) {
    const auto& c = GetParam();
    fs::path dir = dir_ / "program";
    fs::create_directories(dir);
    // The folder is created first, so each Spoil starts from an existing, empty directory.
    if (c.Spoil) c.Spoil(dir);
    if (c.DirIsNull) dir = "/dev/null";
    // RunProcess is given its own --dir, pointing the tool at the spoiled folder.
    const auto result =
        RunProcess({VELMOTRA_CLI, "--dir", dir.string(), "--port", "sim:j72e2", "--json", "engine", "9"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    // The expected path is built from dir after the /dev/null swap, so that case expects
    // /dev/null/LOG/ECU.log.
    EXPECT_EQ(result.Err, "ВНИМАНИЕ: Ошибка открытия файла " + (dir / "LOG" / "ECU.log").string() +
                              " Лог диагностики не записывается\n");
    // In JSON the same loss also shows as a status entry, and the exit code stays 0.
    EXPECT_NE(result.Out.find("\"Диагностика закончена. Ошибка открытия файла\""), std::string::npos)
        << result.Out;
}

INSTANTIATE_TEST_SUITE_P(
    Folders, LostLogTest,
    testing::Values(
        LostLogCase{"DirIsAFile",
                    [](const fs::path& dir) {
                        // fs::remove deletes the folder because it was just created empty. The
                        // file written at its path leaves no directory in which to create LOG.
                        fs::remove(dir);
                        std::ofstream(dir) << "x";
                    },
                    false},
        LostLogCase{"DirIsDevNull", nullptr, true},
        LostLogCase{"LogIsAFile", [](const fs::path& dir) { std::ofstream(dir / "LOG") << "x"; }, false},
        LostLogCase{"LogIsADanglingLink",
                    [](const fs::path& dir) { fs::create_symlink(dir / "gone", dir / "LOG"); }, false}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace velmotra::test
