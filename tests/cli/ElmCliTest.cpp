/*
 * Runs the command-line program against virtual cars to check that the ELM327 adapter path gives
 * the same results as the direct K-line path. A fixed-byte car is polled through the default
 * adapter, then through the ELM327 setting on both port forms. The printed table and the trace
 * log, with timing lines removed, must match. The other tests cover detection over the virtual
 * ELM, the adapter settings and a silent adapter.
 */
#include "CliFixture.h"
#include "support/CarText.h"

#include <gtest/gtest.h>

namespace velmotra::test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using ElmCliTest = CliFixture;

// An R83 unit whose records hold fixed bytes, so that both runs decode the same values.
std::string FixedR83() {
    // Only a few bytes are set and the rest stay zero, so every run reads the same record.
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

// The trace log without the measured times, which differ between the adapters.
std::string WithoutTimes(const std::string& log) {
    // Splits the log into lines and keeps each line that lacks the marked text, adding back the
    // newline that getline drops.
    std::string out;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.find("\xC2\xF0\xE5\xEC\xFF") == std::string::npos) out += line + "\n"; // "Время" in cp1251
    return out;
}

TEST_F(ElmCliTest, TheEngineDecodesAndLogsAlikeThroughEitherAdapter) {
    const std::string car = CarFile(FixedR83());
    // CarFile's result has a four-character prefix before the file; substr(4) keeps only the file,
    // so the same car can be named through the virtual ELM.
    const std::string elmCar = "sim-elm:" + car.substr(4);
    const auto kline = Cli({"--port", car, "engine", "7", "--cycles", "2"});
    ASSERT_EQ(kline.ExitCode, 0) << kline.Err;
    // This is read right after the K-line run, because every later run is compared against the log
    // at this same path.
    const std::string klineLog = WithoutTimes(Read(dir_ / "LOG" / "ECU.log"));

    // The chosen adapter kind takes the virtual car behind the virtual ELM327 as well.
    for (const auto& port : {elmCar, car}) {
        const auto elm = Cli({"--port", port, "--set", "Adapter=elm327", "engine", "7", "--cycles", "2"});
        EXPECT_EQ(elm.ExitCode, 0) << elm.Err;
        EXPECT_EQ(elm.Out, kline.Out);
        EXPECT_EQ(WithoutTimes(Read(dir_ / "LOG" / "ECU.log")), klineLog);
    }
}

TEST_F(ElmCliTest, DetectionFindsTheBuiltInCarThroughTheVirtualElm) {
    const auto result = Cli({"--port", "sim-elm", "--set", "ConnectAttempts=1", "detect"});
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
}

TEST_F(ElmCliTest, TheAdapterSettingAndItsErrors) {
    const auto shown = Cli({"--set", "Adapter=elm327", "--set", "ElmBaud=115200", "settings"});
    EXPECT_NE(shown.Out.find("Adapter=elm327\nElmBaud=115200\n"), std::string::npos);
    // Written straight into the program's folder, then picked up by the next run, which sets
    // nothing on the command line.
    std::ofstream(dir_ / "adapter.cfg") << "Adapter=elm327\nElmBaud=9600\n";
    EXPECT_NE(Cli({"settings"}).Out.find("Adapter=elm327\nElmBaud=9600\n"), std::string::npos);

    // An unknown adapter kind and a baud rate outside the accepted list are both refused with
    // status 2.
    EXPECT_EQ(Cli({"--set", "Adapter=usb", "settings"}).ExitCode, 2);
    EXPECT_EQ(Cli({"--set", "ElmBaud=12345", "settings"}).ExitCode, 2);

    // With the @no-adapter line, the adapter fails to answer ATZ; this runtime failure ends with
    // status 1, unlike the status 2 given for the bad settings above.
    const auto noAdapter = Cli({"--port", "sim-elm:" + CarFile("@no-adapter\n").substr(4), "detect"});
    EXPECT_EQ(noAdapter.ExitCode, 1);
    EXPECT_NE(noAdapter.Err.find("адаптер не ответил на команду ATZ"), std::string::npos) << noAdapter.Err;
}

} // namespace
} // namespace velmotra::test
