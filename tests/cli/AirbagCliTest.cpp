/*
 * Runs the velmotra-cli binary through CliFixture against the airbag unit. The car is either a car
 * file built with CarText, where each Entry gives an address, the request bytes and the answer, or
 * the built-in car chosen with the port "sim". Each test compares the exit code with the exact
 * text or JSON printed. Several also read LOG/pb.log in the fixture's folder to see which requests
 * went out and in what order. A full read exits with 0, a car without an airbag unit with 1, and
 * options the airbag window lacks with 2, before anything is sent.
 */
#include "CliFixture.h"
#include "support/CarText.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace velmotra::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

using AirbagCliTest = CliFixture;

// Builds an answer of `size` zero bytes with 0x61 at byte 0, the record id at byte 1 and each
// (position, value) pair written on top, so Record(0x8A, 26, {{2, 1}}) gives 61 8A 01 followed by
// 23 zeros. Bytes 0 and 1 are written unchecked, so `size` must be at least 2; the pairs go
// through at(), which throws std::out_of_range for a position past the end.
Bytes Record(std::uint8_t id, std::size_t size,
             std::initializer_list<std::pair<std::size_t, std::uint8_t>> bytes) {
    Bytes data(size, 0);
    data[0] = 0x61;
    data[1] = id;
    for (const auto& [pos, value] : bytes)
        data.at(pos) = value;
    return data;
}

// An airbag unit with fixed records: one permanent fault, the system unlocked, the passenger airbag switched
// off, no passenger belt pretensioner; its fault list reports two faults until they are cleared.
std::string FixedAirbag() {
    // Every entry answers at address 0x2C. Text() renders the chain as one car file string, so a
    // test can append more CarText entries to it, as the clear test does with a second answer to
    // the 17 FF 00 request.
    return CarText()
        .Entry(0x2C, {0x21, 0x8A},
               Record(0x8A, 26, {{2, 1}, {6, 0x10}, {16, 0x10}, {21, 2}, {23, 0x0E}, {25, 0x03}}))
        .Entry(0x2C, {0x21, 0x85}, {0x61, 0x85, 0x00, 30, 36, 40})
        .Entry(0x2C, {0x21, 0x89}, {0x61, 0x89, 0x00, 0x00, 0x01})
        .Entry(0x2C, {0x17, 0xFF, 0x00}, {0x57, 0x02, 0x90, 0x40, 0x20, 0x91, 0x23, 0x00})
        .Entry(0x2C, {0x14, 0xFF, 0x00}, {0x54, 0xFF, 0x00})
        .Text();
}

// The exact text of the default page for FixedAirbag: group, row name and value separated by tabs,
// one row per line, with each group name keeping its leading spaces. The match is byte for byte,
// so a changed caption, spacing or row order fails the test below.
constexpr const char* FixedParameters =
    "  Параметры СНПБ\t Количество постоянных ошибок\t1\n"
    "  Параметры СНПБ\t Количество временных ошибок\t0\n"
    "  Параметры СНПБ\t Включение сигнала диагностики после удара\tнет\n"
    "  Параметры СНПБ\t Конфигурация БУ\tда\n"
    "  Параметры СНПБ\t Сигнал диагностики\tнет\n"
    "  Параметры СНПБ\t Количество ударов\t0\n"
    "  Параметры СНПБ\t Запуск всех запалов\tнет\n"
    "  Параметры СНПБ\t Запуск РБ пассажира\tнет\n"
    "  Параметры СНПБ\t Запуск РБ водителя\tнет\n"
    "  Параметры СНПБ\t Запуск ПБ водителя\tнет\n"
    "  Параметры СНПБ\t Запуск ПБ пассажира\tнет\n"
    "  Параметры СНПБ\t Диагностика\tда\n"
    "  Параметры СНПБ\t Подтверждение удара\tнет\n"
    "  Параметры СНПБ\t Отсутствие страхующей функции\tнет\n"
    "  Параметры СНПБ\t Количество перезагрузок счетчиков неисправностей\t2\n"
    "  Параметры СНПБ\t Текущее состояние ПБ пассажира\tвыключена\n"
    "  Параметры СНПБ\t Конфигурация ключа зажигания\tнет\n"
    "Параметры\tСопротивление РБ водителя, Ом\t2.1\n"
    "Параметры\tСопротивление ПБ водителя, Ом\t2.5\n"
    "Параметры\tСопротивление РБ пассажира, Ом\t0.0\n"
    "Параметры\tСопротивление ПБ пассажира, Ом\t2.8\n"
    "  Конфигурация системы\tПодушка безопасности водителя\tвключена\n"
    "  Конфигурация системы\tРемень безопасности водителя\tвключена\n"
    "  Конфигурация системы\tПодушка безопасности пассажира\tвыключена\n"
    "  Конфигурация системы\tРемень безопасности пассажира\tне установлена\n"
    "  Конфигурация системы\tСистема заблокирована (СНПБ полностью выключена)\tнет\n"
    "  Конфигурация системы\tПБ пассажира отключена\tда\n"
    "  Управление СНПБ\tБлокировка СНПБ\tРазблокировано\n"
    "  Управление СНПБ\tПБ пассажира\tВыключена\n";

TEST_F(AirbagCliTest, TheParametersPageOfACarFile) {
    // The unit is chosen both by name and by its number 26, and both must print this same page
    // with nothing on stderr; the failure message names the spelling that broke.
    for (const char* name : {"airbag", "26"}) {
        const auto result = Cli({"--port", CarFile(FixedAirbag()), "unit", name});
        EXPECT_EQ(result.ExitCode, 0) << result.Err;
        EXPECT_EQ(result.Out, FixedParameters) << name;
        EXPECT_EQ(result.Err, "");
    }
}

TEST_F(AirbagCliTest, FaultsAreClearedOnceAndTheGridIsEmptiedFirst) {
    // The unit's list after the clear: none.
    const std::string car = FixedAirbag() + CarText().Entry(0x2C, {0x17, 0xFF, 0x00}, {0x57, 0x00}).Text();
    // Page 1 in JSON has no rows, only the fault lines. The lines explaining a code carry an empty
    // code and text starting with "  - ", and the status array reports the port closed and
    // diagnosis finished.
    auto result = Cli({"--port", CarFile(car), "--json", "unit", "airbag", "--page", "1"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out, "{\"unit\": \"airbag\", \"caption\": \" Подушки безопасности\", \"page\": 1,\n"
                          " \"rows\": [],\n"
                          " \"faults\": [\n"
                          "  {\"list\": \"  Ошибки блока управления ПБ\", \"code\": \"B1040\", "
                          "\"text\": \"Неисправность в цепи сигнализатора диагностики\"},\n"
                          "  {\"list\": \"  Ошибки блока управления ПБ\", \"code\": \"\", "
                          "\"text\": \"  - Утечка на плюс сигнализатора диагностики\"},\n"
                          "  {\"list\": \"  Ошибки блока управления ПБ\", \"code\": \"\", "
                          "\"text\": \"  - Утечка на землю сигнализатора диагностики\"},\n"
                          "  {\"list\": \"  Ошибки блока управления ПБ\", \"code\": \"9123\", "
                          "\"text\": \"Неизвестная ошибка\"}],\n"
                          " \"status\": [\"Порт закрыт\", \"Диагностика закончена\", \"\", \"\"]}\n");

    // With the clear and two cycles, the printed page is only the list, marked "Ошибок нет" (no
    // faults) with an empty value.
    result = Cli({"--port", CarFile(car), "unit", "airbag", "--command", "clear", "--cycles", "2"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out, "  Ошибки блока управления ПБ\tОшибок нет\t\n");
    const std::string log = Read(dir_ / "LOG" / "pb.log");
    // Counts each occurrence of the clear request to 2c in the port log, searching again from one
    // past each hit. A count of exactly one means only one of the two cycles sent it.
    std::size_t clears = 0;
    for (auto at = log.find("83 2c f1 14 ff 00"); at != std::string::npos;
         at = log.find("83 2c f1 14 ff 00", at + 1))
        ++clears;
    EXPECT_EQ(clears, 1u);
}

// The built-in car's airbag unit: its passport as stored, and its parameters after the user's commands.
TEST_F(AirbagCliTest, TheBuiltInCarsPassport) {
    // Page 2 is the unit passport and car data, matched exactly, so every stored value of the
    // simulated unit is pinned here.
    const auto result = Cli({"--port", "sim", "unit", "airbag", "--page", "2"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out,
              "  Паспорт блока управления\t Обозначение БУ (VIN)\t1183824010\n"
              "  Паспорт блока управления\t Номер поставщика\t27\n"
              "  Паспорт блока управления\t Код поставщика\tVLM\n"
              "  Паспорт блока управления\t Номер аппаратного обеспечения\t240117\n"
              "  Паспорт блока управления\t Индекс PCBA\t0A03\n"
              "  Паспорт блока управления\t Версия программного обеспечения\t0312\n"
              "  Паспорт блока управления\t Номер индекса\t4\n"
              "  Паспорт блока управления\t Номер версии\t2\n"
              "  Паспорт блока управления\t Номер калибровки перед производством\t1105\n"
              "  Паспорт блока управления\t Тип автомобиля\t11\n"
              "  Паспорт блока управления\t Имеющиеся входы/выходы\t0F\n"
              "  Паспорт блока управления\t Версия аппаратного обеспечения БУ\t01\n"
              "  Паспорт блока управления\t Интегрированная страхующая функция\tда\n"
              "  Паспорт блока управления\t Дата изготовления\t0912\n"
              "  Паспорт блока управления\t Индивидуальный номер\t48213\n"
              "  Паспорт блока управления\t Контрольная сумма ROM\t5AC3E107\n"
              "  Паспорт блока управления\t Полная КС защищенной зоны EEPROM\t7D21\n"
              "  Паспорт блока управления\t КС защ. зоны EEPROM c параметрами столкновения\t0B6E\n"
              "  Паспорт блока управления\t Номер версии EEPROM\t03\n"
              "  Данные автомобиля\t Дата изготовления (дд, мм, гг)\t15.03.12\n"
              "  Данные автомобиля\t Дата техобслуживания (дд, мм, гг)\t20.06.14\n"
              "  Данные автомобиля\t Идентификационный номер\tXTA111940C0123456\n");
}

TEST_F(AirbagCliTest, TheBuiltInCarLocksAndSwitchesThePassengerAirbagOffInTheOrderGiven) {
    const auto result = Cli({"--port", "sim", "unit", "airbag", "--cycles", "3", "--command", "lock",
                             "--command", "passenger-off", "--command", "unlock"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    // With no parameter lines given, UnfilledLines flags blank values and any "---", so every row
    // must hold a value.
    EXPECT_TRUE(UnfilledLines(result.Out).empty());
    // The last pass read the unit before the unlock went out.
    EXPECT_NE(result.Out.find("\tБлокировка СНПБ\tЗаблокировано\n"), std::string::npos) << result.Out;
    EXPECT_NE(result.Out.find("\tПБ пассажира\tВыключена\n"), std::string::npos);
    // "Параметры\tСопротивление (РБ|ПБ) (водителя|пассажира), Ом\t<value>" lines.
    int resistances = 0;
    std::istringstream lines(result.Out);
    for (std::string line; std::getline(lines, line);) {
        const std::string prefix = "Параметры\tСопротивление ";
        const std::string unit = ", Ом\t";
        const auto unitAt = line.find(unit);
        if (!line.starts_with(prefix) || unitAt == std::string::npos) continue;
        const std::string who = line.substr(prefix.size(), unitAt - prefix.size());
        if (!std::set<std::string>{"РБ водителя", "РБ пассажира", "ПБ водителя", "ПБ пассажира"}.contains(
                who))
            continue;
        std::string value = line.substr(unitAt + unit.size());
        std::replace(value.begin(), value.end(), ',', '.');
        EXPECT_GE(std::stod(value), 1.9);
        EXPECT_LE(std::stod(value), 3.1);
        ++resistances;
    }
    EXPECT_EQ(resistances, 4);
    std::vector<std::string> commands;
    std::istringstream log(Read(dir_ / "LOG" / "pb.log"));
    // Each log line is matched against each request after "2c f1 " and with a trailing space, so
    // only whole bytes match. The expected list maps lock, passenger-off and unlock to 3b e0, 3b
    // d7 19 and 3b d0. 3b d7 06 is searched for too, so sending it, or repeating any of the three,
    // breaks the equality.
    for (std::string line; std::getline(log, line);)
        for (const char* sent : {"3b e0", "3b d0", "3b d7 06", "3b d7 19"})
            if (line.find(std::string("2c f1 ") + sent + " ") != std::string::npos) commands.push_back(sent);
    EXPECT_EQ(commands, (std::vector<std::string>{"3b e0", "3b d7 19", "3b d0"}));
}

TEST_F(AirbagCliTest, CommandsAndPagesTheWindowDoesNotHave) {
    // Options the airbag window refuses: an unknown command, lock together with clear, page 3, and
    // commands on page 1 or page 0. Each must exit with 2 and print nothing. pb.log must not exist
    // afterwards, so no request was sent.
    const std::vector<std::vector<std::string>> cases = {
        {"--command", "explode"},
        {"--command", "lock", "--command", "clear"},
        {"--page", "3"},
        {"--page", "1", "--command", "lock"},
        {"--page", "0", "--command", "reset"},
    };
    for (const auto& extra : cases) {
        std::vector<std::string> args{"--port", "sim", "unit", "airbag"};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto result = Cli(args);
        EXPECT_EQ(result.ExitCode, 2) << extra.back();
        EXPECT_EQ(result.Out, "");
        EXPECT_FALSE(std::filesystem::exists(dir_ / "LOG" / "pb.log")) << "nothing was sent";
    }
}

TEST_F(AirbagCliTest, NoAirbagUnitAnswers) {
    // Only address 0x10 answers. The run exits with 1 but still prints the page, with the lock
    // row's value left empty.
    const auto result =
        Cli({"--port", CarFile(CarText().Entry(0x10, {0x21, 0x01}, {0x61, 0x01}).Text()), "unit", "airbag"});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_NE(result.Out.find("\tБлокировка СНПБ\t\n"), std::string::npos);
}

} // namespace
} // namespace velmotra::test
