/*
 * Runs velmotra-cli on the body electronics window against car files whose answers come from
 * addresses 0xC0, 0xA0 and 0xA1, or against the built-in car. Tests check the printed rows, the
 * JSON fault window, the configuration and clear commands, and what reached LOG/eplux.log.
 * FixedBody returns its CarText by value, so each test can add entries of its own before rendering
 * the car with Text(). The unit is named either "body" or "19". Options the windows lack exit with
 * 2, with empty output and a message on stderr. A car without the body electronics exits with 1.
 */
#include "CliFixture.h"
#include "support/CarText.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace velmotra::test {
namespace {

using BodyCliTest = CliFixture;

// The body electronics behind 0xC0 with fixed answers: the front right window switch pressed both ways, the
// lock button of the fob, the mirror selector L and the key button; the window lock on; the siren chosen.
CarText FixedBody() {
    // The "@group c0 a0 a1" line names together the three addresses that the entries below answer
    // at.
    CarText car;
    car.Line("@group c0 a0 a1")
        .Entry(0xA0, {0x1A, 0x80}, {0x5A, 0x80, 0x41, 0x30})
        .Entry(0xA1, {0x1A, 0x80}, {0x5A, 0x80, 0x41, 0x31})
        .Entry(0xA1, {0x21, 0x30}, {0x61, 0x30, 0x55})
        .Entry(0xC0, {0x21, 0x26}, {0x61, 0x26, 0x05, 0x40, 0x01, 0x44, 0x26, 0x01})
        .Entry(0xA0, {0x21, 0x34}, {0x61, 0x34, 0x25, 0x40, 0x00, 0xA0});
    // Returned by value, so a test that adds entries changes only its own copy.
    return car;
}

TEST_F(BodyCliTest, TheBodyPageOfAFixedCarAsTheWindowShowsIt) {
    // The default page, compared in full. The two software rows print 4130 and 4131, matching the
    // bytes 41 30 and 41 31 after 5A 80 in the 0xA0 and 0xA1 answers. The "---" rows under "
    // Параметры ЭП" are the ones no fixed answer fills, and this exact match pins them as well.
    const auto result = Cli({"--port", CarFile(FixedBody().Text()), "unit", "body"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out, "Модуль двери водителя\tСтеклоподъемник передней левой двери: вверх\tне горит\n"
                          "Модуль двери водителя\tСтеклоподъемник передней левой двери: вниз\tне горит\n"
                          "Модуль двери водителя\tСтеклоподъемник передней правой двери: вверх\tгорит\n"
                          "Модуль двери водителя\tСтеклоподъемник передней правой двери: вниз\tгорит\n"
                          "Модуль двери водителя\tСтеклоподъемник задней левой двери: вверх\tне горит\n"
                          "Модуль двери водителя\tСтеклоподъемник задней левой двери: вниз\tне горит\n"
                          "Модуль двери водителя\tСтеклоподъемник задней правой двери: вверх\tне горит\n"
                          "Модуль двери водителя\tСтеклоподъемник задней правой двери: вниз\tне горит\n"
                          "Модуль двери водителя\tВыбор зеркала: L\tгорит\n"
                          "Модуль двери водителя\tВыбор зеркала: R\tне горит\n"
                          "Модуль двери водителя\tРегулировка зеркала: вверх\tне горит\n"
                          "Модуль двери водителя\tРегулировка зеркала: вниз\tне горит\n"
                          "Модуль двери водителя\tРегулировка зеркала: влево\tне горит\n"
                          "Модуль двери водителя\tРегулировка зеркала: вправо\tне горит\n"
                          "Модуль двери водителя\tКнопка ключа\tгорит\n"
                          "Модуль двери водителя\tБлокировка стеклоподъемников\tвключена\n"
                          "Брелок\tКнопка закрывания\tгорит\n"
                          "Брелок\tКнопка открывания\tне горит\n"
                          "Брелок\tКнопка багажника\tне горит\n"
                          "Брелок\tСветодиод\tгорит\n"
                          "Состояние\tКнопка задних противотуманных фар\tНЕТ\n"
                          "Состояние\tПередние противотуманные фары\tНЕТ\n"
                          "Состояние\tБлижний свет\tДА\n"
                          "Состояние\tГабаритные огни\tДА\n"
                          "Состояние\tОгни заднего хода\tНЕТ\n"
                          "Состояние\tПередняя левая дверь закрыта\tДА\n"
                          "Состояние\tЗамок двери водителя заблокирован\tНЕТ\n"
                          "Состояние\tПередняя правая дверь закрыта\tДА\n"
                          "Состояние\tЗадние двери закрыты\tНЕТ\n"
                          "Состояние\tКапот закрыт\tНЕТ\n"
                          "Состояние\tДверь задка (багажник) закрыта\tДА\n"
                          " Конфигурация\t ПО контроллера электропакета\t4130\n"
                          " Конфигурация\t ПО модуля двери водителя\t4131\n"
                          " Конфигурация\t Режим разблокировки дверей\tОдновременный\n"
                          "Конфигурация блока\t Режим разблокировки дверей\tОдновременный\n"
                          "Конфигурация блока\t ?\tНет\n"
                          "Конфигурация блока\t Запрет звуков нажатия клавиш\tНет\n"
                          "Конфигурация блока\t Запрет работы стеклоподьемника «одним нажатием»\tНет\n"
                          "Конфигурация блока\t Автозакрытие стеклоподъемников\tНет\n"
                          "Конфигурация блока\t Авторазблокировка дверей при выключении зажигания\tНет\n"
                          "Конфигурация блока\t Доп световой сигнал закр. посл. охраняемой зоны\tНет\n"
                          "Конфигурация блока\t Тип звукового сигнала\tСирена\n"
                          " Параметры ЭП\t Зажигание\tДа\n"
                          " Параметры ЭП\t Система иммобилизации в ЭСУД активна\tДа\n"
                          " Параметры ЭП\t Сигнализация снята с охраны\tДа\n"
                          " Параметры ЭП\t Иммобилайзер снят с охраны\tДа\n"
                          " Параметры ЭП\t Наличие дополнительного датчика\tНет\n"
                          " Параметры ЭП\t Количество срабатываний сигнализации за последний цикл\t---\n"
                          " Параметры ЭП\t Количество срабатываний от дополнительного датчика\t---\n"
                          " Параметры ЭП\t     Охранная зона: открывание багажника\t---\n"
                          " Параметры ЭП\t     Охранная зона: открывание капота\t---\n"
                          " Параметры ЭП\t     Охранная зона: открывание водительской двери\t---\n"
                          " Параметры ЭП\t     Охранная зона: открывание пассажирской двери\t---\n"
                          " Параметры ЭП\t     Охранная зона: открывание любой задней двери\t---\n"
                          " Параметры ЭП\t     Охранная зона: нажатие кнопки блокировки на МДВ\t---\n"
                          " Параметры ЭП\t     Охранная зона: поворот ключа в двери\t---\n"
                          " Параметры ЭП\t     Охранная зона: включение зажигания\t---\n"
                          " Параметры ЭП\t     Охранная зона: дополнительный датчик\t---\n"
                          " Параметры ЭП\t     Охранная зона: Пропадание питания на БУ\t---\n"
                          " Параметры ЭП\t Время до возврата в режим охраны, сек.\t---\n"
                          " Параметры ЭП\t Включена тревога охранной сигнализации\t---\n"
                          " Параметры ЭП\t Достигнут порог перегрева моторедукторов дверей\t---\n"
                          " Параметры ЭП\t Время до возврата моторедукторов в исх. состояние, сек.\t---\n"
                          " Параметры ЭП\t Обогреватель заднего стекла\tВключен\n"
                          " Параметры ЭП\t \t---\n"
                          " Параметры ЭП\t Напряжение питания, В\t13.2\n");
}

TEST_F(BodyCliTest, TheSirenAloneIsWrittenAndTheListReadBack) {
    auto car = FixedBody();
    car.Entry(0xC0, {0x3B, 0x38, 0x00}, {0x7B, 0x38});
    // Item 8 counts from 1 through the "Конфигурация блока" rows of the default page and lands on
    // "Тип звукового сигнала". The added entry answers the single write 3b 38 00 at 0xC0, and the
    // unit is picked by its number 19.
    const auto result = Cli({"--port", CarFile(car.Text()), "unit", "19", "--command", "config=8:Сирена"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_NE(result.Out.find("Конфигурация блока\t Тип звукового сигнала\tСирена\n"), std::string::npos);
    const std::string log = Read(dir_ / "LOG" / "eplux.log");
    // The chosen write must appear after the c0 f1 header. The search for "3b 32" covers the whole
    // log, so any write of another item with that request fails the test.
    EXPECT_NE(log.find("83 c0 f1 3b 38 00 "), std::string::npos);
    EXPECT_EQ(log.find("3b 32"), std::string::npos) << "the items not chosen are not written";
}

TEST_F(BodyCliTest, TheFaultWindowInJson) {
    auto car = FixedBody();
    // Fault lists come from request 13 00 at 0xA0 and 0xA1, plus a 21 23 record at 0xA1. A code
    // with no known text is printed as digits with "Неизвестная ошибка" (unknown error): 91 99
    // gives 9199. The LIN byte 0x09 prints as 009.
    car.Entry(0xA0, {0x13, 0x00}, {0x53, 0x02, 0x91, 0x10, 0x91, 0x99})
        .Entry(0xA1, {0x13, 0x00}, {0x53, 0x01, 0x92, 0x52})
        .Entry(0xA1, {0x21, 0x23}, {0x61, 0x23, 0x09});
    const auto result = Cli({"--port", CarFile(car.Text()), "--json", "unit", "body", "--page", "1"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(
        result.Out,
        "{\"unit\": \"body\", \"caption\": \" Ошибки электропакета Калина ЛЮКС\", \"page\": 1,\n"
        " \"rows\": [],\n"
        " \"faults\": [\n"
        "  {\"list\": \" Ошибки электропакета\", \"code\": \"B1110\", \"text\": \"Короткое замыкание цепи "
        "указателей поворотов левого борта\"},\n"
        "  {\"list\": \" Ошибки электропакета\", \"code\": \"9199\", \"text\": \"Неизвестная ошибка\"},\n"
        "  {\"list\": \" Ошибки модуля двери водителя\", \"code\": \"B1252\", \"text\": \"Залипание клавиш "
        "МДВ\"},\n"
        "  {\"list\": \" Ошибки LIN-шины\", \"code\": \"009\", \"text\": \"Неизвестная ошибка LIN\"}],\n"
        " \"status\": [\"Порт закрыт\", \"Диагностика закончена\", \"\"]}\n");
}

// Clearing all goes out in the first cycle, after the lists were emptied; the second reads them again.
TEST_F(BodyCliTest, ClearingAllFaults) {
    auto car = FixedBody();
    // Adds answers to the clear request 14 00 at both addresses, and empty answers for the reads:
    // 13 00 with count 0x00 and the LIN record 21 23 with 0x00.
    car.Entry(0xA0, {0x14, 0x00}, {0x54, 0x00})
        .Entry(0xA1, {0x14, 0x00}, {0x54, 0x00})
        .Entry(0xA0, {0x13, 0x00}, {0x53, 0x00})
        .Entry(0xA1, {0x13, 0x00}, {0x53, 0x00})
        .Entry(0xA1, {0x21, 0x23}, {0x61, 0x23, 0x00});
    // fault=3 is the command this test clears all lists with. After two cycles, each of the three
    // lists prints "Ошибок нет" (no faults) with an empty value.
    const auto result =
        Cli({"--port", CarFile(car.Text()), "unit", "body", "--cycles", "2", "--command", "fault=3"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out, " Ошибки электропакета\tОшибок нет\t\n"
                          " Ошибки модуля двери водителя\tОшибок нет\t\n"
                          " Ошибки LIN-шины\tОшибок нет\t\n");
    const std::string log = Read(dir_ / "LOG" / "eplux.log");
    // The controller's clear must come before the door module's, and the door module's clear
    // before the first read of the controller's list in the log.
    const auto controller = log.find("82 a0 f1 14 00 ");
    const auto door = log.find("82 a1 f1 14 00 ");
    ASSERT_NE(controller, std::string::npos);
    ASSERT_NE(door, std::string::npos);
    EXPECT_LT(controller, door);
    EXPECT_LT(door, log.find("82 a0 f1 13 00 "));
}

TEST_F(BodyCliTest, TheBuiltInCarFillsEveryRowItHasAnAnswerFor) {
    const auto result = Cli({"--port", "sim", "unit", "body", "--command", "all-params"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    // Each line must split on its first two tabs into group, name and value; the ASSERT ends the
    // test at the first line without two tabs.
    std::istringstream lines(result.Out);
    std::set<std::string> groups;
    int rows = 0;
    for (std::string line; std::getline(lines, line); ++rows) {
        const auto first = line.find('\t');
        const auto second = line.find('\t', first + 1);
        ASSERT_NE(second, std::string::npos) << line;
        const std::string group = line.substr(0, first);
        const std::string name = line.substr(first + 1, second - first - 1);
        const std::string value = line.substr(second + 1);
        groups.insert(group);
        // What no answer fills: the rows of the grid that stay "---" and its blank row.
        const bool neverFilled = name == " Количество срабатываний от дополнительного датчика" ||
                                 name == "     Охранная зона: дополнительный датчик" ||
                                 name == "     Охранная зона: Пропадание питания на БУ" ||
                                 name == " Включена тревога охранной сигнализации" || name == " ";
        // Exactly the four names listed and the blank-named row may show "---". Any other row left
        // at "---" fails, and so does one of these five carrying a value.
        EXPECT_EQ(value == "---", neverFilled) << line;
    }
    // 19 + 1 + 11 + 3 + 8 + 24 = 66 rows in all, spread over six distinct group names, as many as
    // the default page shows.
    EXPECT_EQ(rows, 19 + 1 + 11 + 3 + 8 + 24);
    EXPECT_EQ(groups.size(), 6u);
}

TEST_F(BodyCliTest, CommandsAndPagesTheWindowsDoNotHave) {
    // The body windows refuse each case: page 2, item 1 set to "Ступенчатый", item 8 set to
    // "Гудок" although "Сирена" is accepted, an item 9, item 8 with no value, fault=7, a fault
    // command on page 0, and lock. Each must exit with 2, print nothing on stdout and leave a
    // message on stderr.
    const std::vector<std::vector<std::string>> cases{
        {"--page", "2"},
        {"--command", "config=1:Ступенчатый"},
        {"--command", "config=8:Гудок"},
        {"--command", "config=9:Да"},
        {"--command", "config=8"},
        {"--command", "fault=7"},
        {"--command", "fault=1", "--page", "0"},
        {"--command", "lock"},
    };
    for (const auto& extra : cases) {
        std::vector<std::string> args{"--port", "sim", "unit", "body"};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto result = Cli(args);
        EXPECT_EQ(result.ExitCode, 2) << extra.back();
        EXPECT_TRUE(result.Out.empty()) << extra.back();
        EXPECT_FALSE(result.Err.empty()) << extra.back();
    }
}

TEST_F(BodyCliTest, ACarWithoutTheBodyElectronicsGivesNoPage) {
    // Only address 0x10 answers, so the body page cannot be read and the run exits with 1; the
    // output is not checked here.
    const auto result =
        Cli({"--port", CarFile(CarText().Entry(0x10, {0x21, 0x01}, {0x61, 0x01}).Text()), "unit", "body"});
    EXPECT_EQ(result.ExitCode, 1);
}

} // namespace
} // namespace velmotra::test
