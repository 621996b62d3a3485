#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace velmotra::test {
namespace {

// A console command run on a built-in car, and the log it writes.
struct ReplayCase {
    const char* Name;
    const char* Car;
    const char* Log;
    std::vector<std::string> Command;
};

void PrintTo(const ReplayCase& c, std::ostream* os) {
    *os << c.Name;
}

class LogReplayTest : public testing::TestWithParam<ReplayCase> {
protected:
    ProcessResult Run(const std::string& port) {
        // One try per StartCommunication: detection meets many absent units, each worth seconds of silence.
        std::vector<std::string> args = {VELMOTRA_CLI, "--dir", dir_.Path().string(), "--port",
                                         port,         "--set", "ConnectAttempts=1"};
        args.insert(args.end(), GetParam().Command.begin(), GetParam().Command.end());
        return RunProcess(args);
    }

    TempDir dir_;
};

// What a command printed on the car, it prints again on the log that run wrote, untouched. The whole page
// is compared: the text output holds no time of its own (exchange times go only to the log and the JSON's
// status panels), and the log's answers are the car's answers of that run.
TEST_P(LogReplayTest, TheLogReplaysAsTheCarItWasRecordedOn) {
    const auto recorded = Run(std::string("sim:") + GetParam().Car);
    ASSERT_EQ(recorded.ExitCode, 0) << recorded.Err;
    // Moved out of the way: the replay writes its own log under the same name.
    const auto car = dir_ / "car.log";
    std::filesystem::rename(dir_ / "LOG" / GetParam().Log, car);

    const auto replayed = Run("sim:" + car.string());
    EXPECT_EQ(replayed.ExitCode, 0) << replayed.Err;
    EXPECT_EQ(replayed.Out, recorded.Out);
}

INSTANTIATE_TEST_SUITE_P(
    EveryUnitKind, LogReplayTest,
    testing::Values(ReplayCase{"EngineOfTheR83E2Family", "j51r83", "ECU.log", {"engine", "7"}},
                    ReplayCase{"EngineOfTheBoschFamily", "m797e3", "ECU.log", {"engine", "6"}},
                    ReplayCase{"EngineOfTheMikasGazFamily", "m11e2", "ECU.log", {"engine", "30"}},
                    ReplayCase{"Aps6", "kalina", "aps6.log", {"unit", "aps6"}},
                    ReplayCase{"Aps61AnsweringInTheSessionOfC0", "aps61", "aps61.log", {"unit", "aps61"}},
                    ReplayCase{"BodyAnsweringInTheSessionOfC0", "kalina", "eplux.log", {"unit", "body"}},
                    ReplayCase{"Emur", "kalina", "emur.log", {"unit", "emur"}},
                    ReplayCase{"Mando", "mando", "mando.log", {"unit", "mando"}},
                    ReplayCase{"Airbag", "kalina", "pb.log", {"unit", "airbag"}},
                    ReplayCase{"DetectionOfTheKalina", "kalina", "define.log", {"detect"}}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace velmotra::test
