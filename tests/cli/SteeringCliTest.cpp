/*
 * Checks the steering windows "emur" and "mando" through the command-line tool: their parameter,
 * fault and passport pages on the built-in cars and on car files built from fixed answers, fault
 * clearing over two passes, and the options the pages refuse. FixedEmur and FixedMando each hold
 * one unit address and the answers its window reads, so the expected output pins exactly how those
 * bytes are shown.
 */
#include "CliFixture.h"
#include "support/CarText.h"

#include <gtest/gtest.h>

namespace velmotra::test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using SteeringCliTest = CliFixture;

// A Kaluga EMUR whose live answer holds fixed bytes: 800 rpm, 14 V, no torque, 40 °C on the radiator, one
// fault, ready and compensating.
std::string FixedEmur() {
    // 32 bytes, all zero except the ones the comment's values need; the first two echo the 21 01
    // request as 61 01.
    Bytes live(32, 0);
    live[0] = 0x61;
    live[1] = 0x01;
    live[4] = 0x03;
    live[5] = 0x20;
    live[6] = 147;
    live[9] = 0x08;
    live[12] = 0x12;
    live[14] = 0x05;
    live[18] = 0x80;
    live[23] = 113;
    live[24] = 1;
    live[27] = 0x03;
    // Address 30 is the only one in the file, so every other request goes unanswered.
    return CarText().Entry(0x30, {0x21, 0x01}, live).Text();
}

TEST_F(SteeringCliTest, TheEmurParametersPageAsTheWindowShowsIt) {
    // Without --page the "emur" window shows its parameter rows, while the "mando" window below
    // opens on its faults.
    const auto result = Cli({"--port", CarFile(FixedEmur()), "unit", "emur"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    // The radiator row reads 39.90 and the voltage 14.00, so the text pins the exact value and two
    // decimals the window prints, not the rounded figures of the comment above.
    EXPECT_EQ(result.Out, "Параметры\tУсилие с датчика момента, Нм\t0.0\n"
                          "Параметры\tПоложение фазы А\t18\n"
                          "Параметры\tПоложение фазы В\t5\n"
                          "Параметры\tПоложение фазы С\t0\n"
                          "Параметры\tТок потребления (ток фазы А), А\t50\n"
                          "Параметры\tТок фазы В, А\t0\n"
                          "Параметры\tТок фазы С, А\t0\n"
                          "Параметры\tСкорость автомобиля, км/час\t0\n"
                          "Параметры\tСкорость вращения ДВС, об/мин\t800\n"
                          "Параметры\tНапряжение бортовой сети, В\t14.00\n"
                          "Параметры\tТемпература радиатора, °С\t39.90\n"
                          "Параметры\tКоличество ошибок\t1\n"
                          "Режимы работы\tРежим \"Готовность\"\tвкл\n"
                          "Режимы работы\tРежим \"Компенсация\"\tвкл\n"
                          "Режимы работы\tРежим \"Снижение мощности\"\tвыкл\n"
                          "Режимы работы\tЗадержка выкл. по замку  зажигания\tвыкл\n"
                          "Режимы работы\t\"Авария\" отключение силового реле\tвыкл\n"
                          "Режимы работы\t\"Авария\" силовое реле включено\tвыкл\n");
}

TEST_F(SteeringCliTest, TheBuiltInKalinasFaultsAndTheirClearing) {
    // Page 1 of the built-in car lists its two stored faults.
    auto result = Cli({"--port", "sim", "unit", "emur", "--page", "1"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out, "Ошибки ЭМУР\tC1012\tЦепь сигнала датчика скорости автомобиля, отсутствие сигнала\n"
                          "Ошибки ЭМУР\tC1075\tБлок управления, превышение температуры радиатора\n");
    // The clear empties the list, the next pass finds nothing.
    result = Cli({"--port", "sim", "unit", "24", "--cycles", "2", "--command", "clear"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out, "Ошибки ЭМУР\tОшибок нет\t\n");
}

TEST_F(SteeringCliTest, TheBuiltInKalinasPassportInJson) {
    const auto result = Cli({"--json", "--port", "sim", "unit", "emur", "--page", "2"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    // The status array holds four entries, the last two empty on this run.
    EXPECT_EQ(
        result.Out,
        "{\"unit\": \"emur\", \"caption\": \"Диагностика усилителя руля (Калуга/Махачкала/ДААЗ)\", "
        "\"page\": 2,\n"
        " \"rows\": [\n"
        "  {\"group\": \"Паспорт блока управления\", \"name\": \"Номер по каталогу автопроизводителя\", "
        "\"value\": \"EMUR 1118 SW 0305\"},\n"
        "  {\"group\": \"Паспорт блока управления\", \"name\": \"Код ЭБУ поставщика\", \"value\": "
        "\"11180-3450010-02\"},\n"
        "  {\"group\": \"Паспорт блока управления\", \"name\": \"Код программы ЭБУ поставщика\", \"value\": "
        "\"KLG03112\"},\n"
        "  {\"group\": \"Паспорт блока управления\", \"name\": \"Версия программы ЭБУ поставщика\", "
        "\"value\": \"0305A12\"},\n"
        "  {\"group\": \"Паспорт блока управления\", \"name\": \"Код мастерской или номер тестера\", "
        "\"value\": \"7\"},\n"
        "  {\"group\": \"Паспорт блока управления\", \"name\": \"Дата программирования или производства "
        "ЭБУ\", \"value\": \"1209\"},\n"
        "  {\"group\": \"Паспорт блока управления\", \"name\": \"Контрольная сумма ПЗУ\", \"value\": "
        "\"5A3C\"},\n"
        "  {\"group\": \"Паспорт блока управления\", \"name\": \"Контрольная сумма EEPROM\", \"value\": "
        "\"1F07\"},\n"
        "  {\"group\": \"Комплектация\", \"name\": \"Тип электродвигателя ЭМУР\", \"value\": "
        "\"Бесколлекторный, индукторный\"},\n"
        "  {\"group\": \"Комплектация\", \"name\": \"Датчик положения рулевого вала\", \"value\": "
        "\"Да\"},\n"
        "  {\"group\": \"Комплектация\", \"name\": \"Датчик положения ротора электродвигателя\", "
        "\"value\": \"Да\"},\n"
        "  {\"group\": \"Комплектация\", \"name\": \"Датчик температуры радиатора ЭБУ\", \"value\": "
        "\"Да\"},\n"
        "  {\"group\": \"Комплектация\", \"name\": \"Датчик момента\", \"value\": \"Да\"},\n"
        "  {\"group\": \"Комплектация\", \"name\": \"Механический редуктор\", \"value\": \"Нет\"}],\n"
        " \"status\": [\"Порт закрыт\", \"Диагностика закончена\", \"\", \"\"]}\n");
}

TEST_F(SteeringCliTest, TheDaazCarsLayoutBLeavesTwoCurrentsEmpty) {
    const auto result = Cli({"--port", "sim:emur-daaz", "unit", "emur"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    // On this car the phase B and C current rows keep the --- of a freshly shown window.
    EXPECT_NE(result.Out.find("Параметры\tТок фазы В, А\t---\n"), std::string::npos) << result.Out;
    EXPECT_NE(result.Out.find("Параметры\tТок фазы С, А\t---\n"), std::string::npos);
    // 12 is the count of Параметры rows on this page, from the torque row to the fault count, as
    // the first test's output shows; the two --- rows above must not be reported.
    EXPECT_EQ(UnfilledLines(result.Out, 12), std::vector<std::string>{});
}

// The Mando unit of the worked example: 100, 128, 10, 60, 45, 20.
std::string FixedMando() {
    // Each identification answer is 61 and its identifier followed by ASCII text. The 32
    // characters of t80 are split into 17, 7 and 8 characters: 11180-3450010-04K, MDS0321 and
    // SW104.02.
    Bytes id80{0x61, 0x80};
    const std::string t80 = "11180-3450010-04KMDS0321SW104.02";
    id80.insert(id80.end(), t80.begin(), t80.end());
    Bytes id90{0x61, 0x90};
    const std::string t90 = "56300-1G100 R1.04";
    id90.insert(id90.end(), t90.begin(), t90.end());
    return CarText()
        .Entry(0x04, {0x21, 0x90}, id90)
        .Entry(0x04, {0x21, 0x80}, id80)
        .Entry(0x04, {0x21, 0xC2}, {0x61, 0xC2, 100, 128, 10, 60, 45, 20})
        .Entry(0x04, {0x13, 0xFF, 0x00}, {0x53, 2, 0x56, 0x21, 0x00, 0x56, 0x44, 0x00})
        .Text();
}

TEST_F(SteeringCliTest, TheMandoPages) {
    // Page 0 shows both the parameter and the identification groups.
    auto result = Cli({"--port", CarFile(FixedMando()), "unit", "mando", "--page", "0"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out, "Параметры\tУсилие с датчика момента, Нм\t0.0\n"
                          "Параметры\tЖелаемый ток электродвигателя, А\t3.0\n"
                          "Параметры\tСкорость автомобиля, км/час\t60\n"
                          "Параметры\tСкорость вращения двигателя, об/мин\t900\n"
                          "Параметры\tИзмеренный ток электродвигателя, А\t6.0\n"
                          "Параметры\tНапряжение бортовой сети, В\t11.80\n"
                          "Идентификация\tНомер по каталогу производителя\t11180-3450010-04K\n"
                          "Идентификация\tКод ЭБУ поставщика\tMDS0321\n"
                          "Идентификация\tКод программы ЭБУ поставщика\tSW104.02\n"
                          "Идентификация\tИдентификатор ROM\t56300-1G100 R1.04\n");
    // The window opens on its fault page.
    result = Cli({"--port", CarFile(FixedMando()), "unit", "25"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out, "Ошибки ЭМУР\tC121\tОтказ в цепи сигнала скорости автомобиля\n"
                          "Ошибки ЭМУР\t5644\tНеизвестная ошибка\n");
}

TEST_F(SteeringCliTest, TheBuiltInMandoCarClearsItsFaults) {
    // Two passes again, so the list printed after the clear is empty.
    const auto result = Cli({"--port", "sim:mando", "unit", "mando", "--cycles", "2", "--command", "clear"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out, "Ошибки ЭМУР\tОшибок нет\t\n");
}

struct UsageCase {
    const char* Name;
    std::vector<std::string> Args;
};

// Each case is appended to --port sim unit and must be refused with exit code 2, no standard
// output and a message on the error stream.
class SteeringCliUsage : public CliFixture, public testing::WithParamInterface<UsageCase> {};

TEST_P(SteeringCliUsage, IsRefused) {
    std::vector<std::string> args{"--port", "sim", "unit"};
    args.insert(args.end(), GetParam().Args.begin(), GetParam().Args.end());
    const auto result = Cli(args);
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_TRUE(result.Out.empty());
    EXPECT_FALSE(result.Err.empty());
}

// The pages asked for lie just past those the other tests use: "emur" shows pages 0 to 2 and
// "mando" pages 0 and 1.
INSTANTIATE_TEST_SUITE_P(Steering, SteeringCliUsage,
                         testing::Values(UsageCase{"EmurHasThreePages", {"emur", "--page", "3"}},
                                         UsageCase{"MandoHasTwoPages", {"mando", "--page", "2"}},
                                         UsageCase{"UnknownCommand", {"emur", "--command", "lock"}},
                                         UsageCase{"CommandsBelongToTheFaultPage",
                                                   {"emur", "--page", "0", "--command", "reset"}}),
                         [](const testing::TestParamInfo<UsageCase>& info) { return info.param.Name; });

TEST_F(SteeringCliTest, NoUnitNoAnswer) {
    // The built-in Kalina has no Mando unit.
    const auto result = Cli({"--port", "sim", "unit", "mando"});
    // The built-in car never answers at that unit's address, yet the fault window still prints one
    // row with an empty code and text, and the run exits with 1.
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_NE(result.Out.find("Ошибки ЭМУР\t\t\n"), std::string::npos);
}

} // namespace
} // namespace velmotra::test
