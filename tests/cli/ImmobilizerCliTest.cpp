/*
 * Runs the command-line tool against the built-in car or a car file built with CarText, and checks
 * the immobilizer windows "aps6" and "aps61" row for row, in text and in JSON. Each car file entry
 * pairs a unit address and request bytes with the answer the simulated unit gives. After each run
 * the tests compare the printed table and look in the trace log under LOG for the requests that
 * the --command options sent. The last tests check two failures: a unit that never answers ends
 * with exit code 1, and a command or page the window lacks ends with exit code 2 before anything
 * is printed.
 */
#include "CliFixture.h"
#include "support/CarText.h"

#include <gtest/gtest.h>

namespace velmotra::test {
namespace {

using ImmobilizerCliTest = CliFixture;

// The parameter rows of the built-in car's "aps6" window, kept apart so the first test can append
// the state, actuator and fault rows after them; each row is group, tab, caption, tab, value.
const std::string Aps6Identification = " Параметры\t Идентификатор кода иммобилайзера в EEPROM\t4A7C\n"
                                       " Параметры\t Тип ключа\tРабочий\n"
                                       " Параметры\t Метка ключа\t1234\n"
                                       " Параметры\t Идентификатор рабочего ключа\tA1B2C3D4\n"
                                       " Параметры\t Количество обученных ключей\t3\n"
                                       " Параметры\t Идентификатор обученного красного ключа\t0A1B2C3D\n"
                                       " Параметры\t Идентификатор обученного черного ключа 1\t11223344\n"
                                       " Параметры\t Идентификатор обученного черного ключа 2\t55667788\n"
                                       " Параметры\t Идентификационные данные завода-изготовителя\t41505336\n"
                                       " Параметры\t Серийный номер изделия\t0012D687\n";

TEST_F(ImmobilizerCliTest, TheAps6OfTheBuiltInCar) {
    // The bare port "sim" picks the built-in car, so no car file is written for this run.
    const auto result = Cli({"--port", "sim", "unit", "aps6"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out,
              Aps6Identification +
                  " Текущее состояние иммобилайзера\t\t Иммобилайзер имеет в памяти сохраненный код\n"
                  " Текущее состояние иммобилайзера\t\t Иммобилайзер снят с охраны своим ключом\n"
                  " Состояние ИМ\tЗажигание\tВключено\n"
                  " Накопленные ошибки\t 6002\tНет транспондера в замке зажигания\n"
                  " Накопленные ошибки\t 6007\tИммобилайзер определил ошибку хранения красного ключа\n"
                  " Накопленные ошибки\t 6015\tИммобилайзер обнаружил неисправность цепи антенны\n"
                  " Накопленные ошибки\t\t\n" // the row the window leaves empty before the stage
                  " Накопленные ошибки\t\tЭтап идентификации транспондера, где произошла ошибка:\n"
                  " Накопленные ошибки\t\t- чтение первого байта пароля\n"
                  " Текущие ошибки\tНет ошибок\t\n");
}

// An APS-6 that knows the front door's input, one actuator and a fault record with learning lines.
std::string Aps6Car() {
    // Each answer repeats the request's second byte after its first, as 61 53 answers 21 53. The
    // expected output traces the data bytes: 01 02 becomes the code identifier 0102, 00 AA BB
    // gives the key type Обучающий and the label AABB, and 02 gives the count of learned keys.
    return CarText()
        .Entry(0xC0, {0x21, 0x53}, {0x61, 0x53, 0x01, 0x02})
        .Entry(0xC0, {0x21, 0x54}, {0x61, 0x54, 0x00, 0xAA, 0xBB})
        .Entry(0xC0, {0x21, 0x55}, {0x61, 0x55, 0x02})
        .Entry(0xC0, {0x30, 0x65, 0x01}, {0x70, 0x65, 0x01, 0x00})
        .Entry(0xC0, {0x30, 0x53, 0x06, 0x00}, {0x70, 0x53, 0x06, 0x00})
        .Entry(0xC0, {0x18, 0x00}, {0x58, 0x01, 0x00, 0x00, 0x20, 0x00, 0x80, 0x01})
        .Entry(0xC0, {0x21, 0x23}, {0x61, 0x23, 0x00})
        .Text();
}

TEST_F(ImmobilizerCliTest, AnAps6FromACarFileWithItsCommands) {
    // The unit is chosen by its number 15 rather than by name, yet its trace still goes to
    // aps6.log. input=2 adds the driver's door row, and actuator=1:off must reach the unit, which
    // the log check below confirms.
    const auto result = Cli(
        {"--port", CarFile(Aps6Car()), "unit", "15", "--command", "input=2", "--command", "actuator=1:off"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    // Reads the file has no entry for are refused by the unit and leave their rows as they were.
    EXPECT_EQ(result.Out,
              " Параметры\t Идентификатор кода иммобилайзера в EEPROM\t0102\n"
              " Параметры\t Тип ключа\tОбучающий\n"
              " Параметры\t Метка ключа\tAABB\n"
              " Параметры\t Идентификатор рабочего ключа\t---\n"
              " Параметры\t Количество обученных ключей\t2\n"
              " Параметры\t Идентификатор обученного красного ключа\t---\n"
              " Параметры\t Идентификатор обученного черного ключа 1\t---\n"
              " Параметры\t Идентификатор обученного черного ключа 2\t---\n"
              " Параметры\t Идентификационные данные завода-изготовителя\t---\n"
              " Параметры\t Серийный номер изделия\t---\n"
              " Текущее состояние иммобилайзера\t\t Нет данных\n"
              " Состояние ИМ\tСостояние водительской двери\tОткрыта\n"
              " Накопленные ошибки\tНет ошибок\t\n"
              " Накопленные ошибки\t\tЭтап процедуры обучения\n"
              " Накопленные ошибки\t\tПроцедура обучения начата\n"
              " Накопленные ошибки\t\tИммобилайзер ждет сеанса обучения с контроллером\n"
              " Текущие ошибки\t 6003\tКонтроллер не запросил у иммобилайзера разрешение на запуск\n");
    // The trace writes each byte as two lowercase hex digits and a space, so finding this text
    // shows the actuator request went out with its four bytes in this order.
    const std::string log = Read(dir_ / "LOG" / "aps6.log");
    EXPECT_NE(log.find("84 c0 f1 30 53 06 00 "), std::string::npos);
}

// Both addresses, C0 and A1, sit in one file behind the @group line, and each gives a different
// answer to the same read 21 71, so the expected rows show which address filled which row.
std::string Aps61Car() {
    return CarText()
        .Line("@group c0 a1")
        .Entry(0xC0, {0x21, 0x71}, {0x61, 0x71, 0xDE, 0xAD, 0xBE, 0xEF})
        .Entry(0xA1, {0x21, 0x71}, {0x61, 0x71, 0xDE, 0xAD, 0xBE, 0xEE})
        .Entry(0xC0, {0x21, 0x94}, {0x61, 0x94, 0x00, 0x00, 0x12, 0x34})
        .Entry(0xC0, {0x31, 0x57}, {0x71, 0x57})
        .Entry(0xC0, {0x21, 0x23}, {0x61, 0x23, 0xC1, 0x00, 0x00, 0x01, 0x00, 0x00})
        .Text();
}

TEST_F(ImmobilizerCliTest, AnAps61AndItsDoorModuleFromACarFile) {
    const auto result =
        Cli({"--port", CarFile(Aps61Car()), "--json", "unit", "aps61", "--command", "actuator=3:on"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    std::string rows;
    const char* captions[] = {" Идентификатор кода иммобилайзера в EEPROM",
                              " Тип ключа",
                              " Метка ключа",
                              " Идентификатор рабочего ключа",
                              " Количество обученных ключей",
                              " Идентификатор обученного красного ключа",
                              " Идентификатор обученного черного ключа 1",
                              " Идентификатор обученного черного ключа 2",
                              " Идентификатор обученного черного ключа 3",
                              " Идентификатор обученного черного ключа 4",
                              " Идентификатор обученного черного ключа 1 в МДВ",
                              " Идентификатор обученного черного ключа 2 в МДВ",
                              " Идентификатор обученного черного ключа 3 в МДВ",
                              " Идентификатор обученного черного ключа 4 в МДВ",
                              " Идентификационные данные завода-изготовителя",
                              " Серийный номер изделия"};
    // Builds the expected rows from the sixteen captions. Index 6 (black key 1) holds C0's
    // DEADBEEF, index 10 (the same key in МДВ) holds A1's DEADBEEE, and index 15 (the serial
    // number) holds 00001234 from the 21 94 answer; every other row stays ---.
    for (std::size_t i = 0; i < std::size(captions); ++i) {
        const std::string value = i == 6 ? "DEADBEEF" : i == 10 ? "DEADBEEE" : i == 15 ? "00001234" : "---";
        // The first row is preceded by a newline and two spaces and every later one by a comma as
        // well, matching the window's JSON layout of one row per line.
        rows += std::string(i ? ",\n  " : "\n  ") + "{\"group\": \" Параметры\", \"name\": \"" + captions[i] +
                "\", \"value\": \"" + value + "\"}";
    }
    // The fault list comes from the 61 23 answer. The status ends with ERROR 11:
    // serviceNotSupported, yet the run still exits with 0.
    EXPECT_EQ(
        result.Out,
        "{\"unit\": \"aps61\", \"caption\": \" Диагностика АПС 6.1\", \"page\": 0,\n \"rows\": [" + rows +
            "],\n \"faults\": [\n"
            "  {\"list\": \" Ошибки\", \"code\": \"STAT0:\", \"text\": \"Ошибки коммуникации иммобилайзера и "
            "КСУД\"},\n"
            "  {\"list\": \" Ошибки\", \"code\": \"\", \"text\": \"Получено подряд два запроса "
            "StartSecuritySession\"},\n"
            "  {\"list\": \" Ошибки\", \"code\": \"\", \"text\": \"Неизвестная ошибка\"},\n"
            "  {\"list\": \" Ошибки\", \"code\": \"STAT3:\", \"text\": \"Дополнительные данные об ошибке "
            "работы с транспондером\"},\n"
            "  {\"list\": \" Ошибки\", \"code\": \"\", \"text\": \"Неизвестная ошибка\"}],\n"
            " \"status\": [\"Порт закрыт\", \"Диагностика закончена\", \"ERROR 11: "
            "serviceNotSupported\"]}\n");
    const std::string log = Read(dir_ / "LOG" / "aps61.log");
    // Only C0 answers 31 57 in the car file, so the routine goes to the immobilizer's address and
    // not to A1.
    EXPECT_NE(log.find("82 c0 f1 31 57 "), std::string::npos) << "the buzzer's routine";
}

TEST_F(ImmobilizerCliTest, ACarWithoutAnImmobilizerDoesNotAnswer) {
    // The file's only entry answers address 10, so the immobilizer's requests go unanswered and
    // the run exits with 1, not with the 2 of a refused command line.
    const auto result =
        Cli({"--port", CarFile(CarText().Entry(0x10, {0x21, 0x01}, {0x61, 0x01}).Text()), "unit", "aps6"});
    EXPECT_EQ(result.ExitCode, 1) << result.Err;
}

TEST_F(ImmobilizerCliTest, CommandsTheWindowHasNotAreRefused) {
    // Each case names a number, form or page the window lacks: actuator=1 without :on or :off,
    // reset, input=8 and actuator=8 on "aps6", 0 and 4 on "aps61", and page 1 of "aps6".
    const std::vector<std::vector<std::string>> refused = {
        {"unit", "aps6", "--command", "actuator=8:on"},   {"unit", "aps6", "--command", "actuator=1"},
        {"unit", "aps6", "--command", "input=8"},         {"unit", "aps6", "--command", "reset"},
        {"unit", "aps61", "--command", "actuator=0:off"}, {"unit", "aps61", "--command", "input=0"},
        {"unit", "aps61", "--command", "actuator=4:on"},  {"unit", "aps6", "--page", "1"},
    };
    for (auto args : refused) {
        // Once the port options are put in front, args[4] is the option and args.back() its value,
        // which the failure message prints; for example, args[4] is "--command" and args.back() is
        // "reset".
        args.insert(args.begin(), {"--port", "sim"});
        const auto result = Cli(args);
        EXPECT_EQ(result.ExitCode, 2) << args[4] << " " << args.back();
        // Exit code 2 with empty standard output means the command line was refused before any
        // table was printed.
        EXPECT_TRUE(result.Out.empty());
    }
    // The help text must document the actuator=N:on form that these refusals point to.
    const auto help = Cli({"--help"});
    EXPECT_NE(help.Out.find("actuator=N:on"), std::string::npos);
}

} // namespace
} // namespace velmotra::test
