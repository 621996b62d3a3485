/*
 * Drives the command-line program's engine command against virtual cars and checks what it prints,
 * writes and refuses. A fixed-byte R83 car gives an exact table page, a CSV recording, JSON
 * entries and locale-dependent number formatting. Every engine profile in the catalogue is also
 * run on the named built-in car meant for it, to check that no parameter is left unfilled. Further
 * tests read and clear faults, switch an actuator, replay a recorded log as a car, and list
 * argument sets that must fail with status 2.
 */
#include "CliFixture.h"
#include "engine/EngineTypeCases.h"
#include "support/CarText.h"
#include "support/DecimalCommaLocale.h"

#include "engine/EngineCatalogue.h"
#include "sim/car/NamedCars.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

namespace velmotra::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

using EngineCliTest = CliFixture;

// An R83 unit whose records hold fixed bytes: 90 °C, 840 rpm, 14.2 V and the idle flag.
std::string FixedR83() {
    // The record is 34 bytes, zero except for the bytes set below, so each poll decodes the same
    // values.
    Bytes live(34, 0);
    live[0] = 0x61;
    live[1] = 0x01;
    live[4] = 0x02;
    live[10] = 0x82;
    live[13] = 0x15;
    live[20] = 0xB4;
    return CarText()
        .Entry(0x10, {0x21, 0x03}, {0x61, 0x03, 0, 0, 0, 0x9A, 0, 0})
        .Entry(0x10, {0x21, 0x01}, live)
        .Text();
}

// Without --cycles, a single pass is polled and printed as tab-separated name and value lines, in
// the order the window shows them.
TEST_F(EngineCliTest, TheTablePageOfAnR83UnitAsTheWindowShowsIt) {
    const auto result = Cli({"--port", CarFile(FixedR83()), "engine", "7"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out, "Температура охлаждающей жидкости (°С)\t90\n"
                          "Коэффициент коррекции СО\t0.000\n"
                          "Положение дроссельной заслонки (%)\t0\n"
                          "Скорость вращения двигателя (об/мин)\t840\n"
                          "Скорость вращения двигателя на холостом ходу (об/мин)\t0\n"
                          "Желаемое положение регулятора холостого хода (шагов)\t0\n"
                          "Текущее положение регулятора холостого хода (шагов)\t0\n"
                          "Коэффициент коррекции времени впрыска\t0.500\n"
                          "Угол опережения зажигания (°ПКВ)\t0.0\n"
                          "Скорость автомобиля (км/ч)\t0\n"
                          "Напряжение бортсети (В)\t14.2\n"
                          "Желаемые обороты холостого хода (об/мин)\t0\n"
                          "Длительность импульса впрыска (мсек)\t0.00\n"
                          "Массовый расход воздуха (кг/час)\t0.0\n"
                          "Цикловой расход воздуха (мг/такт)\t0.00\n"
                          "Часовой расход топлива (л/час)\t0.00\n"
                          "Путевой расход топлива (л/100км)\t0.00\n"
                          "Признак выключения двигателя\tнет\n"
                          "Признак холостого хода\tда\n"
                          "Признак обгащения по мощности\tнет\n"
                          "Признак блокировки подачи топлива\tнет\n"
                          "Признак зоны регулирования по датчику кислорода\tнет\n"
                          "Признак попадания в зону детонации\tнет\n"
                          "Признак продувки адсорбера\tнет\n"
                          "Признак сохр. рез. обучения по датчику кислорода\tнет\n"
                          "Признак повторного замера параметров холостого хода\tнет\n"
                          "Признак наличия х/х в прошлом цикле вычислений\tнет\n"
                          "Разрешение блокировки выхода из режима х/х\tнет\n"
                          "Попадание в зону детонации в прошл. цикле вычислений\tнет\n"
                          "Продувка адсорбера в прошлом цикле вычислений\tнет\n"
                          "Признак обнаружения детонации\tнет\n"
                          "Прошлое состояние датчика кислорода\tнет\n"
                          "Текущее состояние датчика кислорода\tнет\n"
                          "Контрольная сумма ПЗУ\t0000\n"
                          "Канал детонации (В)\t0.000\n"
                          "Датчик темп. охл. жидкости (В)\t0.000\n"
                          "Датчик массового расх. возд. (В)\t0.000\n"
                          "Напряжение бортсети (В)\t14.000\n"
                          "Потенциометр коррекции СО (В)\t0.000\n"
                          "Датчик положения дросселя (В)\t0.000\n");
}

// Every engine type, each on its own car: the table page fills every parameter that a record carries and
// every ADC row, and the extra page both of its grids. A type whose records the catalogue does not name
// would show empty values here.
TEST_F(EngineCliTest, EveryEngineTypeFillsItsPagesOnItsCar) {
    // Each profile is checked separately, and SCOPED_TRACE names the unit type in any failure.
    for (const EngineProfile& profile : EngineProfiles()) {
        SCOPED_TRACE(profile.UnitType);
        // EngineTypeCases must hold one entry per profile's unit type, naming the built-in car
        // used for it; a missing entry stops this profile at once.
        const auto* c = std::find_if(std::begin(EngineTypeCases), std::end(EngineTypeCases),
                                     [&](const EngineTypeCase& c) { return c.UnitType == profile.UnitType; });
        ASSERT_NE(c, std::end(EngineTypeCases)) << "no case for the type";
        // The named car must exist and carry the same engine type, or the run below would test a
        // different unit.
        const auto cars = NamedCars();
        ASSERT_TRUE(std::any_of(cars.begin(), cars.end(), [&](const NamedCar& car) {
            return car.Name == c->Car && car.EngineType == profile.UnitType;
        })) << c->Car;
        const std::string type = std::to_string(profile.UnitType);
        const auto table = Cli({"--port", std::string("sim:") + c->Car, "engine", type, "--cycles", "1"});
        ASSERT_EQ(table.ExitCode, 0) << table.Err;
        // The first ParamNames.size() lines are the table's parameters; the check expects none of
        // them to be reported as unfilled.
        EXPECT_EQ(UnfilledLines(table.Out, profile.ParamNames.size()), std::vector<std::string>{});
        // A first line whose value is --- means the first parameter was not decoded.
        EXPECT_FALSE(table.Out.starts_with(std::string(profile.ParamNames[0]) + "\t---\n")) << table.Out;
        // Only profiles with an extra page are polled again, on page 4.
        if (!profile.ExtraPage) continue;
        const auto extra =
            Cli({"--port", std::string("sim:") + c->Car, "engine", type, "--page", "4", "--cycles", "1"});
        ASSERT_EQ(extra.ExitCode, 0) << extra.Err;
        EXPECT_EQ(UnfilledLines(extra.Out), std::vector<std::string>{});
    }
}

TEST_F(EngineCliTest, FaultsInJsonAndTheirClearing) {
    // Page 2 with --json prints the faults object; the first fault must be P0135, and P0443 must
    // appear somewhere after it.
    const auto faults = Cli({"--port", "sim:j72e2", "--json", "engine", "9", "--page", "2"});
    EXPECT_EQ(faults.ExitCode, 0) << faults.Err;
    EXPECT_TRUE(faults.Out.starts_with("{\"type\": 9, \"caption\": \" Диагностика ЭБУ Январь 7.2 E2\",\n"
                                       " \"faults\": [{\"code\": \"P0135\", \"text\": \""))
        << faults.Out;
    EXPECT_NE(faults.Out.find("{\"code\": \"P0443\""), std::string::npos);
    EXPECT_NE(faults.Out.find("\"status\": [\"Порт закрыт\", \"Диагностика закончена\", "),
              std::string::npos);
    // Only the faults page was polled, so the JSON must hold no params key.
    EXPECT_EQ(faults.Out.find("\"params\""), std::string::npos) << "keys of pages not polled are absent";

    // The clear follows the pass's read; the second pass reads the empty list.
    const auto cleared = Cli({"--port", "sim:j72e2", "engine", "9", "--clear", "all", "--cycles", "2"});
    EXPECT_EQ(cleared.Out, "Ошибок нет\t\n");
}

TEST_F(EngineCliTest, AnActuatorIsSwitchedAndItsStateShown) {
    // The output ends with the actuator row showing the switched-on state.
    const auto result = Cli({"--port", "sim:j51e2", "engine", "8", "--actuator", "6", "on"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_TRUE(result.Out.ends_with("Исполнительный механизм\tВключено\n")) << result.Out;
}

TEST_F(EngineCliTest, ARecordingHasAHeaderOfNamesAndARowPerCycle) {
    const auto csv = dir_ / "run.csv";
    const auto result =
        Cli({"--port", CarFile(FixedR83()), "engine", "7", "--cycles", "2", "--csv", csv.string()});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    std::istringstream lines(Read(csv));
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);)
        rows.push_back(line);
    // The t_s column comes first; the first row's time is 0.000 and the second must differ from
    // it, because time counts from the first cycle.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(
        rows[0].starts_with("t_s,\"Температура охлаждающей жидкости (°С)\",\"Коэффициент коррекции СО\","));
    EXPECT_TRUE(rows[0].ends_with(",\"Контрольная сумма ПЗУ\""));
    EXPECT_TRUE(rows[1].starts_with("0.000,90,0.000,0,840,"));
    // Word values are quoted in the recording, while numbers and the checksum text are left bare.
    EXPECT_NE(rows[1].find(",\"нет\",\"да\",\"нет\","), std::string::npos) << "words are quoted";
    EXPECT_TRUE(rows[1].ends_with(",0000"));
    EXPECT_FALSE(rows[2].starts_with("0.000,")) << "the time since the first cycle";
}

// The lines of a recording.
std::vector<std::string> CsvRows(const std::string& text) {
    // Splits the text at newlines; getline drops the final empty piece, so a trailing newline adds
    // no extra row.
    std::istringstream lines(text);
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);)
        rows.push_back(line);
    return rows;
}

TEST_F(EngineCliTest, JsonGivesEachDecodedValueItsNumberBesideItsText) {
    const auto result = Cli({"--port", CarFile(FixedR83()), "--json", "engine", "7"});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    // Decoded entries carry both the display text and a number field, such as 90 for the text "90"
    // and 1 for the word "да"; ADC rows carry text only.
    for (const char* entry : {
             "{\"no\": 0, \"name\": \"Температура охлаждающей жидкости (°С)\", \"value\": \"90\", "
             "\"number\": 90}",
             "{\"no\": 3, \"name\": \"Скорость вращения двигателя (об/мин)\", \"value\": \"840\", "
             "\"number\": 840}",
             "\"name\": \"Признак холостого хода\", \"value\": \"да\", \"number\": 1}",
             "\"name\": \"Контрольная сумма ПЗУ\", \"value\": \"0000\", \"number\": 0}",
             // the ADC grid is filled with texts
             "{\"name\": \"Канал детонации (В)\", \"value\": \"0.000\"}",
         })
        EXPECT_NE(result.Out.find(entry), std::string::npos) << entry << "\n" << result.Out;
}

// Under the Russian locale the window shows decimal commas; the recording keeps its points, the time column's
// too, so that no column splits, and the JSON numbers are numbers.
TEST_F(EngineCliTest, ADecimalCommaLocaleShowsCommasAndRecordsPoints) {
    // The guard object switches to a locale with a decimal comma and reports whether that worked;
    // without such a locale the test is skipped.
    const DecimalCommaLocale russian;
    if (!russian.Active()) GTEST_SKIP() << "no locale with a decimal comma can be made here";
    const auto csv = dir_ / "run.csv";
    const auto result =
        Cli({"--port", CarFile(FixedR83()), "engine", "7", "--cycles", "2", "--csv", csv.string()});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    // The printed table follows the locale and shows 0,000.
    EXPECT_NE(result.Out.find("Коэффициент коррекции СО\t0,000\n"), std::string::npos) << result.Out;
    const auto rows = CsvRows(Read(csv));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[1].starts_with("0.000,90,0.000,0,840,")) << rows[1];
    // The second row's time must still use a point, with three decimals, before the same values as
    // the first row.
    EXPECT_TRUE(std::regex_search(rows[2], std::regex("^[0-9]+\\.[0-9]{3},90,0\\.000,0,840,"))) << rows[2];

    const auto json = Cli({"--port", CarFile(FixedR83()), "--json", "engine", "7"});
    ASSERT_EQ(json.ExitCode, 0) << json.Err;
    // In JSON the value text follows the locale, while the number stays a plain 0.5.
    EXPECT_NE(json.Out.find("\"value\": \"0,500\", \"number\": 0.5}"), std::string::npos) << json.Out;
}

TEST_F(EngineCliTest, ALogOfARunReplaysAsACarAndDecodesAlike) {
    // One run on a built-in car writes LOG/ECU.log; that log is then used as a car in its own
    // right.
    const auto first = Cli({"--port", "sim:j51r83", "engine", "7", "--cycles", "2"});
    ASSERT_EQ(first.ExitCode, 0) << first.Err;
    const auto recorded = dir_ / "recorded.log";
    // The log is copied out first, so the replay reads a fixed copy and not the file its own run
    // writes.
    fs::copy_file(dir_ / "LOG" / "ECU.log", recorded);
    const auto replay = Cli({"--port", "sim:" + recorded.string(), "engine", "7", "--cycles", "2"});
    ASSERT_EQ(replay.ExitCode, 0) << replay.Err;
    // The replayed answers must yield the same printed table as the live run.
    EXPECT_EQ(replay.Out, first.Out);
}

TEST_F(EngineCliTest, WrongUseIsRefused) {
    // Each argument set must end with status 2 and a message on standard error: a missing or
    // unknown type, an unknown page, zero cycles, a bad actuator number or state, clearing on page
    // 3, or recording from page 2.
    const std::vector<std::vector<std::string>> cases{{"engine"},
                                                      {"engine", "15"},
                                                      {"engine", "7", "--page", "5"},
                                                      {"engine", "7", "--cycles", "0"},
                                                      {"engine", "7", "--actuator", "10", "on"},
                                                      {"engine", "7", "--actuator", "1", "up"},
                                                      {"engine", "7", "--page", "3", "--clear", "unit"},
                                                      {"engine", "7", "--page", "2", "--csv", "x.csv"}};
    for (const auto& args : cases) {
        const auto result = Cli(args);
        EXPECT_EQ(result.ExitCode, 2) << testing::PrintToString(args);
        EXPECT_FALSE(result.Err.empty()) << testing::PrintToString(args);
    }
}

} // namespace
} // namespace velmotra::test
