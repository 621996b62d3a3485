/*
 * Runs each built-in car in Cars on its engine type and checks that every value its records carry
 * gets filled, both on the default page and on page 4. It also checks that the two cars that need
 * unlocking send the seed and key requests before their first live record. Each Cars entry gives
 * the car, the engine type, the count of leading parameter rows, and the rows no record fills.
 */
#include "CliFixture.h"

#include "link/Cp1251.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace velmotra::test {
namespace {

using MikasGazCliTest = CliFixture;

struct CarCase {
    const char* Car;
    const char* Type;
    std::size_t Params;                 // printed first, before the ADC rows
    std::vector<std::string> Uncarried; // no record of the type carries them: the GAZ unit's two lamp states
};

const CarCase Cars[] = {{"m11e2", "30", 36, {}},
                        {"m11mt", "31", 46, {}},
                        {"m11et", "32", 61, {}},
                        {"me1797g", "33", 72, {"Статус лампы неисправностей", "Статус лампы перегрева"}}};

TEST_F(MikasGazCliTest, EveryCarFillsEveryValueItsRecordsCarry) {
    for (const auto& car : Cars) {
        const auto table =
            Cli({"--port", std::string("sim:") + car.Car, "engine", car.Type, "--cycles", "3"});
        ASSERT_EQ(table.ExitCode, 0) << car.Car << table.Err;
        EXPECT_TRUE(UnfilledLines(table.Out, car.Params).empty()) << car.Car << ":\n" << table.Out;
        // What no record carries keeps the "---" of a freshly shown window, never an empty text.
        for (const auto& name : car.Uncarried)
            EXPECT_NE(table.Out.find("\n" + name + "\t---\n"), std::string::npos) << car.Car << ": " << name;
        const auto extra = Cli(
            {"--port", std::string("sim:") + car.Car, "engine", car.Type, "--page", "4", "--cycles", "2"});
        ASSERT_EQ(extra.ExitCode, 0) << car.Car << extra.Err;
        EXPECT_TRUE(UnfilledLines(extra.Out, 0).empty()) << car.Car << ":\n" << extra.Out;
    }
}

// The position in the trace log of the first request line with these bytes.
std::size_t RequestAt(const std::string& log, const std::string& bytes) {
    // The raw log is CP1251, so the prefix is converted before searching; the result is npos when
    // the log has no such request.
    return log.find(Utf8ToCp1251("Запрос:") + "\t" + bytes);
}

TEST_F(MikasGazCliTest, The11MTAnd11ETAreUnlockedBeforeTheirFirstLiveRecord) {
    for (const char* car : {"m11mt", "m11et"}) {
        // Clearing LOG first means ECU.log holds only this car's run.
        std::filesystem::remove_all(dir_ / "LOG");
        // car[3] is 'm' for m11mt and 'e' for m11et, which picks type 31 or 32.
        const auto run = Cli({"--port", std::string("sim:") + car, "engine", car[3] == 'm' ? "31" : "32"});
        ASSERT_EQ(run.ExitCode, 0) << car << run.Err;
        const std::string log = Read(dir_ / "LOG" / "ECU.log");
        const auto seed = RequestAt(log, "8b 10 f1 27 01");
        const auto key = RequestAt(log, "86 10 f1 27 02");
        const auto live = RequestAt(log, "82 10 f1 21 07");
        ASSERT_NE(seed, std::string::npos) << car;
        ASSERT_NE(key, std::string::npos) << car;
        ASSERT_NE(live, std::string::npos) << car;
        // The order seed, then key, then live record is checked by position in the log.
        EXPECT_LT(seed, key) << car;
        EXPECT_LT(key, live) << car;
        // Besides the order, no negative answer to the key or to a record may appear anywhere in
        // the log.
        EXPECT_EQ(log.find("7f 27 35"), std::string::npos) << car << ": the key was refused";
        EXPECT_EQ(log.find("7f 21 33"), std::string::npos) << car << ": a record was refused";
    }
}

} // namespace
} // namespace velmotra::test
