/*
 * Runs the engine window of velmotra-cli for each Bosch car of the built-in simulator, chosen as
 * "sim:" plus the car's name, with the engine type taken from the Cars table. It checks that every
 * value on the pages is filled and that coolant, rpm and battery fall into fixed ranges. For the
 * MP70 unit it also reads LOG/ECU.log to check the order of the requests.
 */
#include "CliFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace velmotra::test {
namespace {

using BoschCliTest = CliFixture;

// The Bosch family's cars, and the built-in one whose engine is of type 6.
struct BoschCar {
    const char* Name;
    const char* Type;
    bool ExtraPage; // misfire and knock records
    // The row names that rpm and voltage are looked up by, because the cars print them under
    // different captions.
    const char* RpmLine;
    const char* BatteryLine;
};

constexpr const char* Rpm = "Обороты двигателя (об/мин)";
constexpr const char* MP70Rpm = "Обороты двигателя с разрешением 10 об/мин (об/мин)";
constexpr const char* Battery = "Напряжение батареи (В)";
constexpr const char* Supply = "Напряжение питания (В)";

constexpr BoschCar Cars[] = {
    {"mp70e2", "3", false, MP70Rpm, Battery}, {"mp70e3", "4", false, MP70Rpm, Battery},
    {"m797e2", "5", false, Rpm, Supply},      {"m797e3", "6", false, Rpm, Supply},
    {"me1797", "10", true, Rpm, Battery},     {"m73e3", "13", false, Rpm, Supply},
    {"m74", "14", true, Rpm, Battery},        {"kalina", "6", false, Rpm, Supply},
};

// The number on the first line of that name; NaN when there is none.
double ValueOf(const std::string& out, const std::string& name) {
    // Finds the name followed by a tab and parses what comes after the tab. strtod stops at the
    // first character that can't belong to a number, such as the newline, and text that isn't a
    // number gives 0.
    const auto at = out.find(name + "\t");
    if (at == std::string::npos) return std::nan("");
    return std::strtod(out.c_str() + at + name.size() + 1, nullptr);
}

TEST_F(BoschCliTest, EachCarFillsEveryValueOfItsPages) {
    for (const auto& car : Cars) {
        const auto table =
            Cli({"--port", std::string("sim:") + car.Name, "engine", car.Type, "--cycles", "3"});
        EXPECT_EQ(table.ExitCode, 0) << car.Name << ": " << table.Err;
        EXPECT_FALSE(table.Out.empty()) << car.Name;
        EXPECT_EQ(UnfilledLines(table.Out), std::vector<std::string>{}) << car.Name;
        // The engine has just started: cold, with the raised idle of a cold engine.
        const double coolant = ValueOf(table.Out, "Температура охлаждающей жидкости (°С)");
        // A row missing from the page gives NaN, and every comparison with NaN is false, so each
        // range check fails for it.
        EXPECT_TRUE(coolant > 15 && coolant < 30) << car.Name << " " << coolant;
        const double rpm = ValueOf(table.Out, car.RpmLine);
        EXPECT_TRUE(rpm > 1300 && rpm < 1500) << car.Name << " " << rpm;
        const double battery = ValueOf(table.Out, car.BatteryLine);
        EXPECT_TRUE(battery > 13.5 && battery < 14.5) << car.Name << " " << battery;
        if (!car.ExtraPage) continue;
        // Only me1797 and m74 have page 4, read in one cycle, where the value after " Максимальная
        // задержка УОЗ" must be 6.00.
        const auto extra = Cli(
            {"--port", std::string("sim:") + car.Name, "engine", car.Type, "--page", "4", "--cycles", "1"});
        EXPECT_EQ(extra.ExitCode, 0) << car.Name << ": " << extra.Err;
        EXPECT_NE(extra.Out.find(" Максимальная задержка УОЗ\t6.00\n"), std::string::npos) << extra.Out;
        EXPECT_EQ(UnfilledLines(extra.Out), std::vector<std::string>{}) << car.Name;
    }
}

TEST_F(BoschCliTest, AnMP70UnitHasItsTimingSetBeforeTheFirstRecord) {
    const auto result = Cli({"--port", "sim:mp70e3", "engine", "4", "--cycles", "1"});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    const std::string log = Read(dir_ / "LOG" / "ECU.log");
    // The timing request and its answer are matched byte for byte. The request must come before
    // the first request starting 21 sent to address 11, and the answer is searched for only from
    // the request onward.
    const auto timing = log.find("87 11 f1 83 03 00 50 01 14 00 74");
    ASSERT_NE(timing, std::string::npos) << log;
    EXPECT_LT(timing, log.find("11 f1 21 ")) << "the timing request comes first";
    EXPECT_NE(log.find("82 f1 11 c3 03 4a", timing), std::string::npos) << "and is granted";
}

} // namespace
} // namespace velmotra::test
