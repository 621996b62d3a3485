/*
 * Covers the parts of velmotra-cli outside the unit windows: settings, usage errors, raw requests,
 * the address scan, port and adapter errors, car file errors, detection, and where an installed
 * copy keeps its files. Each test runs the binary through Cli in the fixture's temporary folder;
 * the installed copy instead runs through /usr/bin/env with XDG_DATA_HOME set. Tests compare the
 * exit code with the exact stdout or stderr. Exit code 2 marks bad usage or a bad car file, 1 a
 * car or adapter that can't be reached, and 0 success.
 */
#include "CliFixture.h"
#include "support/CarText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace velmotra::test {
namespace {

namespace fs = std::filesystem;

using CliTest = CliFixture;

TEST_F(CliTest, SettingsComeFromOptionCfgAndSet) {
    // With no option.cfg in the folder, the settings command prints the defaults.
    const auto defaults = Cli({"settings"});
    EXPECT_EQ(defaults.ExitCode, 0);
    EXPECT_EQ(defaults.Out, "PortIndex=0\nBaudIndex=0\nInitCycle=0\nRequestInterval=200\nP3Interval=55\n"
                            "PulseWidth=25\nDtr=0\nRts=0\nAltInit=0\nConnectAttempts=3\n");

    const unsigned char saved[40] = {2,  0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0x2C, 1, 0, 0, 100, 0, 0, 0,
                                     27, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0,    0, 0, 0, 5,   0, 0, 0};
    // Writes the 40-byte settings file in binary, so no byte is altered on the way to disk.
    std::ofstream(dir_ / "option.cfg", std::ios::binary)
        .write(reinterpret_cast<const char*>(saved), sizeof saved);
    // The values then come from the file, while --set Rts=1 makes Rts print as 1.
    const auto loaded = Cli({"--set", "Rts=1", "settings"});
    EXPECT_EQ(loaded.Out, "PortIndex=2\nBaudIndex=0\nInitCycle=1\nRequestInterval=300\nP3Interval=100\n"
                          "PulseWidth=27\nDtr=1\nRts=1\nAltInit=0\nConnectAttempts=5\n");
}

TEST_F(CliTest, BadUsageExitsWithTwo) {
    // Each case must exit with 2 and write to stderr. The cases cover bad values for --set, a
    // setting without a value, an unknown command or option, no arguments, raw without request
    // bytes, scan without an address, and unit with no name, an unknown name or the number 99.
    const std::vector<std::vector<std::string>> cases{{"--set", "P3Interval=10", "settings"},
                                                      {"--set", "PortIndex=1", "settings"},
                                                      {"--set", "Dtr", "settings"},
                                                      {"launch"},
                                                      {"--bogus", "settings"},
                                                      {},
                                                      {"raw", "10"},
                                                      {"detect", "--vaz"},
                                                      {"scan"},
                                                      {"unit"},
                                                      {"unit", "toaster"},
                                                      {"unit", "99"}};
    for (const auto& args : cases) {
        const auto result = Cli(args);
        EXPECT_EQ(result.ExitCode, 2) << testing::PrintToString(args);
        EXPECT_FALSE(result.Err.empty()) << testing::PrintToString(args);
    }
    // The message gives the allowed range of 55 to 1000, so 10 fails as below it.
    EXPECT_EQ(Cli({"--set", "P3Interval=10", "settings"}).Err,
              "velmotra-cli: значение P3Interval должно быть от 55 до 1000\n");
}

TEST_F(CliTest, RawPrintsThePaneInTextAndJson) {
    const auto port = CarFile(CarText().Entry(0x10, {0x21, 0x01}, {0x61, 0x01, 0x42}).Text());
    // The request bytes may be written as "21 01" or "2101". --init is accepted with both, and the
    // text form ends with "Процесс закончен" (process finished).
    const auto text = Cli({"--port", port, "raw", "10", "21 01", "--init"});
    EXPECT_EQ(text.ExitCode, 0) << text.Err;
    EXPECT_EQ(text.Out, "Запрос : 82 10 f1 21 01 a5 \nОтвет   : 83 f1 10 61 01 42 28 \nПроцесс закончен\n");
    // --loop 2 repeats the exchange twice, and JSON gathers every printed line, including the
    // last, into one "lines" array.
    const auto json = Cli({"--port", port, "--json", "raw", "10", "2101", "--init", "--loop", "2"});
    EXPECT_EQ(json.ExitCode, 0) << json.Err;
    EXPECT_EQ(json.Out, "{\"lines\": [\"Запрос : 82 10 f1 21 01 a5 \", \"Ответ   : 83 f1 10 61 01 42 28 \", "
                        "\"Запрос : 82 10 f1 21 01 a5 \", \"Ответ   : 83 f1 10 61 01 42 28 \", "
                        "\"Процесс закончен\"]}\n");
}

TEST_F(CliTest, RawWithoutAnAnswerOrWithABadAddress) {
    const auto port = CarFile(CarText().Entry(0x10, {0x21, 0x01}, {0x61, 0x01, 0x42}).Text());
    // No entry exists at address 33, so the run prints the no-answer line and exits with 1.
    const auto silent = Cli({"--port", port, "raw", "33", "2101"});
    EXPECT_EQ(silent.ExitCode, 1);
    EXPECT_EQ(silent.Out, "Нет ответа (неправильная команда)\nПроцесс закончен\n");
    // Address 0 is refused before anything is sent: exit 2, the message on stderr and nothing on
    // stdout.
    const auto bad = Cli({"--port", port, "raw", "0", "2101"});
    EXPECT_EQ(bad.ExitCode, 2);
    EXPECT_EQ(bad.Err, "ОШИБКА:  Введите адрес устройства:  - адрес не должен быть нулевым  - адрес должен "
                       "иметь вид 'XX'\n");
    EXPECT_EQ(bad.Out, "");
}

TEST_F(CliTest, ScanListsWhatItFound) {
    // Only FE answers an identification request. Scanning from FE also prints FF, but the "found"
    // list holds only FE.
    const auto port = CarFile(CarText().Ident(0xFE, 0x80, "x").Text());
    const auto json = Cli({"--port", port, "--json", "--set", "ConnectAttempts=1", "scan", "FE"});
    EXPECT_EQ(json.ExitCode, 0) << json.Err;
    EXPECT_EQ(json.Out,
              "{\"lines\": [\"\", \"Сканирование адресного пространства\", "
              "\"(сканирование ВСЕХ адресов занимает около 30 мин)\", \"\", \"Сканируется адрес: FF\", "
              "\"Обнаружено устройство по адресу: FE\", \"\", "
              "\"Сканирование адресного пространства завершено\"], \"found\": [\"FE\"]}\n");
}

TEST_F(CliTest, NoAdapterAndNoPort) {
    // A car file made of the "@no-adapter" line gets no adapter answer, which is error 021 on
    // stderr with exit 1.
    const auto noAdapter = Cli({"--port", CarFile("@no-adapter\n"), "detect"});
    EXPECT_EQ(noAdapter.ExitCode, 1);
    EXPECT_NE(noAdapter.Err.find("ОШИБКА (021):  Нет ответа адаптера    Возможные причины:"),
              std::string::npos);
    // A port path that doesn't exist fails to open, also with exit 1.
    const auto noPort = Cli({"--port", "/dev/velmotra-no-such-port", "detect"});
    EXPECT_EQ(noPort.ExitCode, 1);
    EXPECT_EQ(noPort.Err,
              "velmotra-cli: Не удалось открыть порт: /dev/velmotra-no-such-port: нет такого устройства\n");
}

TEST_F(CliTest, ACarFileWithErrorsIsRefused) {
    const auto result = Cli({"--port", CarFile("Запрос:\t82 10 f1 zz\n@slow 10 5000\n"), "detect"});
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_EQ(result.Err, "строка 1: не шестнадцатеричный байт: zz\nстрока 2: неверное значение: 5000\n");
}

TEST_F(CliTest, DetectTheBuiltInCarAsText) {
    // The built-in car detected in full as tab-separated label and value lines.
    const auto result = Cli({"--port", "sim", "--set", "ConnectAttempts=1", "detect"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out, "Автомобиль:\tВАЗ 11194 Калина\n"
                          "Модель:\tXTA111940C0123456\n"
                          "Контроллер:\tBosch 7.9.7 EURO3\n"
                          "Заводской номер:\tB0812305678\n"
                          "Версия прошивки:\tB118DS03 11194-1411020-10\n"
                          "Иммобилайзер:\tАПС6(4)\n"
                          "Состояние иммо:\tАктивирован\n"
                          "Электропакет:\tКалина ЛЮКС\n"
                          "Идентификатор:\tAM62A04\n"
                          "САУО/САУКУ:\tКлимат Panasonic\n"
                          "Заводской номер:\t11186-8121020\n"
                          "Усилитель руля:\tЭМУР (Калуга)\n"
                          "Заводской номер:\t11180-3450010-02\n"
                          "Система ABS:\tABS8.0\n"
                          "Заводской номер:\t11180-3538010\n"
                          "Система НПБ:\t1 канал (1 ПБ)\n"
                          "Заводской номер:\t1118-3824010-01\n");
    // Detection also writes LOG/define.log in the program folder.
    EXPECT_TRUE(fs::exists(dir_ / "LOG" / "define.log"));
}

// A copy in an installed prefix's bin folder keeps its files in the user's data folder, made on its first
// start, and says so in its help; --dir still names another.
TEST_F(CliTest, AnInstalledProgramKeepsItsFilesInTheUsersDataFolder) {
    const fs::path bin = dir_ / "usr" / "bin";
    fs::create_directories(bin);
    fs::copy_file(VELMOTRA_CLI, bin / "velmotra-cli");
    const fs::path data = dir_ / "data";
    // Runs the copy through env so XDG_DATA_HOME points into the test folder, which makes
    // data/velmotra the program folder.
    const auto installed = [&](std::vector<std::string> args) {
        args.insert(args.begin(),
                    {"/usr/bin/env", "XDG_DATA_HOME=" + data.string(), (bin / "velmotra-cli").string()});
        return RunProcess(args);
    };

    const auto help = installed({"--help"});
    EXPECT_NE(help.Out.find("\nПапка программы: " + (data / "velmotra").string() + "\n"), std::string::npos)
        << help.Out;
    // Printing the help must not create the data folder.
    EXPECT_FALSE(fs::exists(data)) << "the help makes nothing";

    // A real run makes data/velmotra with its LOG folder and leaves the bin folder without one.
    const auto detect = installed({"--port", "sim", "--set", "ConnectAttempts=1", "detect"});
    EXPECT_EQ(detect.ExitCode, 0) << detect.Err;
    EXPECT_TRUE(fs::exists(data / "velmotra" / "LOG" / "define.log"));
    EXPECT_FALSE(fs::exists(bin / "LOG"));

    // --dir overrides the data folder, and the help prints the given path.
    const auto given = installed({"--dir", (dir_ / "given").string(), "--help"});
    EXPECT_NE(given.Out.find("\nПапка программы: " + (dir_ / "given").string() + "\n"), std::string::npos);
}

TEST_F(CliTest, DetectAsJson) {
    CarText car;
    // At 0x10 the 0x97 text becomes the car name, its quotes escaped in the JSON, and the 0x9A
    // text shows as the firmware. The expected output also has the immobilizer found while body is
    // absent.
    car.Ident(0x10, 0x9A, "J505").Ident(0x10, 0x97, "Lada \"2107\"");
    car.Ident(0xC0, 0x80, "AM62A04");
    const auto result =
        Cli({"--port", CarFile(car.Text()), "--set", "ConnectAttempts=1", "--json", "detect"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out,
              "{\"car\": \"Lada \\\"2107\\\"\", \"model\": \"\",\n"
              " \"engine\": {\"type\": \"Январь 5 EURO2\", \"serial\": \"\", \"firmware\": \"J505\"},\n"
              " \"immobilizer\": {\"found\": true, \"type\": \"АПС6(4)\", \"detail\": \"\"},\n"
              " \"body\": {\"found\": false, \"type\": \"Отсутствует\", \"detail\": \"\"},\n"
              " \"climate\": {\"found\": false, \"type\": \"Отсутствует\", \"detail\": \"\"},\n"
              " \"steering\": {\"found\": false, \"type\": \"Отсутствует\", \"detail\": \"\"},\n"
              " \"abs\": {\"found\": false, \"type\": \"Отсутствует\", \"detail\": \"\"},\n"
              " \"airbag\": {\"found\": false, \"type\": \"Отсутствует\", \"detail\": \"\"},\n"
              " \"status\": [\"Порт закрыт\", \"\", \"0\"]}\n");
}

} // namespace
} // namespace velmotra::test
