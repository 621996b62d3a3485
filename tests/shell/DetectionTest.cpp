/*
 * Runs the whole detection, Define_ECU on its own thread, against a simulated car described as
 * text and served by VirtualPort. A CarJournal records every request each address received, so the
 * tests check both what reached the screen and the order in which units were asked. Other tests
 * compare the Cp1251 define.log byte for byte and stop detection from a screen callback. They also
 * cover a silent adapter and a port that never opens.
 */
#include "shell/DetectionScreen.h"

#include "shell/Define_ECU.h"

#include "core/PortStatusText.h"
#include "link/Cp1251.h"
#include "link/TCOMPortFunc.h"
#include "link/TErrorECU.h"
#include "sim/CarFile.h"
#include "sim/VirtualPort.h"
#include "support/CarJournal.h"
#include "support/CarText.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace velmotra::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Detection against a car file, with one attempt per address so that missing units cost two seconds.
class DetectionTest : public testing::Test {
protected:
    void SetUp() override { settings_.Set(SettingId::ConnectAttempts, 1); }

    void Run(const std::string& carText, bool gaz) {
        auto parsed = ParseCarFile(carText);
        // A car text that does not parse fails the test, with its errors listed.
        ASSERT_TRUE(parsed.Car) << DescribeErrors(parsed.Errors);
        car_ = parsed.Car;
        // The journal is attached to the car before any port exists, so even the start requests
        // are recorded.
        journal_ = std::make_unique<CarJournal>(*car_);
        // Every port the link opens is a new VirtualPort over the same car, whatever name it is
        // given.
        link_.SetPortFactory([this](const std::string&) { return std::make_shared<VirtualPort>(car_); });
        link_.SetPortOverride("sim");
        detection_ = std::make_unique<Define_ECU>(link_, view_, errors_, dir_.Path());
        detection_->Gaz = gaz;
        // Start and Join run the whole detection to its end before any check.
        detection_->Start();
        detection_->Join();
    }

    std::string Log() const {
        std::ifstream in(dir_ / "LOG" / "define.log", std::ios::binary);
        // The log is Cp1251 on disk; converting it lets the checks use plain UTF-8 text.
        return Cp1251ToUtf8(std::string(std::istreambuf_iterator<char>(in), {}));
    }

    TempDir dir_;
    SettingsInEffect settings_;
    RecordingNotifier notifier_;
    TErrorECU errors_;
    DetectionScreen view_;
    std::shared_ptr<VirtualCar> car_;
    std::unique_ptr<CarJournal> journal_;
    TCOMPortFunc link_{settings_, notifier_};
    // Declared last so it is destroyed first, before the link, screen and errors it was built
    // with.
    std::unique_ptr<Define_ECU> detection_;
};

// A GAZ engine with an APS-6.1, the Kalina Lux body, a heater, Mando steering, ABS at its second address and
// a Priora airbag unit.
std::string GazCar() {
    CarText car;
    // The car name is given as Cp1251 bytes; the screen shows it converted.
    car.Ident(0x10, 0x90, "X96330200").Ident(0x10, 0x91, "SN42").Ident(0x10, 0x97, "\xC3\xC0\xC7 3302");
    car.Ident(0x10, 0x9A, "I233L01");
    // Answers for the eight extra identification options that only a GAZ run asks for.
    for (std::uint8_t option : {0x80, 0x92, 0x93, 0x94, 0x95, 0x96, 0x98, 0x99})
        car.Ident(0x10, option, "GAZ");
    // The final 0x80 shows as "Не активирован" on the screen.
    car.Entry(0x10, {0x21, 0xA0}, {0x61, 0xA0, 0x00, 0x00, 0x80});
    // Ten characters, of which the screen keeps seven.
    car.Ident(0xC0, 0x80, "XM62R14ABC");
    car.Ident(0xA1, 0x80, "LUX");
    // Code 0 with '0' at data index 19 makes the climate unit a heater.
    Bytes climate{0x5A, 0x80, 0, 0, 0x00, 1, 2, 3, 4, 5};
    for (char c : std::string_view("ABCDEFGHI0KLMNOPQ"))
        climate.push_back(static_cast<std::uint8_t>(c));
    car.Entry(0xB1, {0x1A, 0x80}, climate);
    Bytes mando{0x61, 0x80};
    for (char c : std::string_view("MANDO-EPS-000004"))
        mando.push_back(static_cast<std::uint8_t>(c));
    car.Entry(0x04, {0x21, 0x80}, mando);
    car.Ident(0x1F, 0x80, "ABS");
    Bytes airbag{0x61, 0x80, 0x21, 0x70, 0x38, 0x24, 0x01};
    airbag.resize(24, 0);
    // Four channels on the Priora head give 2170-3824010-11.
    airbag.push_back(4);
    car.Entry(0x2C, {0x21, 0x80}, airbag);
    return car.Text();
}

TEST_F(DetectionTest, AGazCarWithEveryKindOfUnit) {
    Run(GazCar(), true);
    const std::pair<DetectionLine, const char*> expected[] = {
        {DetectionLine::Car, "ГАЗ 3302"},
        {DetectionLine::Model, "X96330200"},
        {DetectionLine::EngineType, "Январь 7.2 EURO2 (Ителма)"},
        {DetectionLine::EngineSerial, "SN42"},
        {DetectionLine::Firmware, "I233L01"},
        {DetectionLine::ImmobilizerType, "АПС6.1"},
        {DetectionLine::ImmobilizerState, "Не активирован"},
        {DetectionLine::BodyType, "Калина ЛЮКС"},
        {DetectionLine::BodyId, "XM62R14"},
        {DetectionLine::ClimateType, "Отопитель"},
        {DetectionLine::ClimateDetail, "ABCDEFGHI0KLMNOPQ"},
        {DetectionLine::SteeringType, "ЭМУР MANDO (Корея)"},
        {DetectionLine::SteeringDetail, "MANDO-EPS-000004"},
        {DetectionLine::AbsType, ""},
        {DetectionLine::AirbagType, "4 канала (2 ПБ)"},
        {DetectionLine::AirbagDetail, "2170-3824010-11"},
    };
    for (const auto& [line, text] : expected)
        EXPECT_EQ(view_.Line(line), text) << int(line);
    for (int row = 0; row < EquipmentRowCount; ++row)
        EXPECT_EQ(view_.Found(static_cast<EquipmentRow>(row)), true) << row;
    EXPECT_TRUE(view_.Ended());
    EXPECT_EQ(view_.Status(0), StatusPortClosed);
    // Panel 0 ends at port closed, and panel 1 received no remark.
    EXPECT_EQ(view_.Status(1), "");
    EXPECT_LE(view_.Progress(), Define_ECU::ProgressRange);
    EXPECT_TRUE(notifier_.Messages().empty());

    // The engine got the eight GAZ requests and a stop request before the immobilizer was tried; the
    // APS-6.1 gets no 1A 91; the Lux body is identified by a second start at 0xC0.
    const std::vector<Bytes> engine{{0x81},       {0x1A, 0x90}, {0x1A, 0x91}, {0x1A, 0x97}, {0x1A, 0x9A},
                                    {0x1A, 0x80}, {0x1A, 0x92}, {0x1A, 0x93}, {0x1A, 0x94}, {0x1A, 0x95},
                                    {0x1A, 0x96}, {0x1A, 0x98}, {0x1A, 0x99}, {0x21, 0xA0}, {0x82}};
    EXPECT_EQ(journal_->To(0x10), engine);
    const std::vector<Bytes> immobilizer{{0x81}, {0x1A, 0x80}, {0x82}, {0x81}, {0x1A, 0x80}, {0x82}};
    EXPECT_EQ(journal_->To(0xC0), immobilizer);
    const auto requests = journal_->Requests();
    // The request just before the first one to 0xC0 must be the engine's stop, so the engine is
    // released before the immobilizer is started.
    const auto firstC0 =
        std::find_if(requests.begin(), requests.end(), [](const auto& r) { return r.first == 0xC0; });
    // Keeps std::prev from stepping before the beginning.
    ASSERT_NE(firstC0, requests.begin());
    EXPECT_EQ(std::prev(firstC0)->second, Bytes{0x82});

    // The GAZ answers show in the log only.
    const std::string log = Log();
    EXPECT_NE(log.find("Запрос:\t82 10 f1 1a 99 36 \r\nОтвет:\t85 f1 10 5a 99 47 41 5a "), std::string::npos);
    // "1a 91 de" is the tail of a request to 0xC0: 0x82 + 0xC0 + 0xF1 + 0x1A + 0x91 = 0x2DE, whose
    // low byte is 0xDE.
    EXPECT_EQ(log.find("1a 91 de"), std::string::npos) << "no 1A 91 to an APS-6.1";
}

TEST_F(DetectionTest, TheLogOfTheEngineUnitByteForByte) {
    CarText car;
    car.Ident(0x10, 0x90, "XTA").Ident(0x10, 0x91, "7").Ident(0x10, 0x97, "Lada").Ident(0x10, 0x9A, "J505");
    car.Entry(0x10, {0x21, 0xA0}, {0x61, 0xA0, 0x00, 0x00, 0x00});
    // Each other unit answers its 1A 80 with a one-character id.
    for (std::uint8_t address : {0xC0, 0xA1, 0xB1, 0x30, 0x22, 0x2C})
        car.Ident(address, 0x80, "x");
    Run(car.Text(), false);
    EXPECT_EQ(view_.Line(DetectionLine::EngineType), "Январь 5 EURO2");
    std::ifstream in(dir_ / "LOG" / "define.log", std::ios::binary);
    const std::string log(std::istreambuf_iterator<char>(in), {});
    // The engine's section as written: a header line, each request with its answer and text part,
    // a blank line after each pair, and the immobilizer's header closing it. The 21 A0 answer
    // keeps an empty text part after its tab.
    const std::string engine = Utf8ToCp1251("Блок управления двигателем \r\n\r\n"
                                            "Запрос:\t82 10 f1 1a 90 2d \r\n"
                                            "Ответ:\t85 f1 10 5a 90 58 54 41 5d \tXTA\r\n\r\n"
                                            "Запрос:\t82 10 f1 1a 91 2e \r\n"
                                            "Ответ:\t83 f1 10 5a 91 37 a6 \t7\r\n\r\n"
                                            "Запрос:\t82 10 f1 1a 97 34 \r\n"
                                            "Ответ:\t86 f1 10 5a 97 4c 61 64 61 ea \tLada\r\n\r\n"
                                            "Запрос:\t82 10 f1 1a 9a 37 \r\n"
                                            "Ответ:\t86 f1 10 5a 9a 4a 35 30 35 5f \tJ505\r\n\r\n"
                                            "Запрос:\t82 10 f1 21 a0 44 \r\n"
                                            "Ответ:\t85 f1 10 61 a0 00 00 00 87 \t\r\n\r\n"
                                            "АПС6(4) \r\n\r\n");
    // Only the start of the log is compared, up to the end of the engine's part.
    EXPECT_EQ(log.substr(0, engine.size()), engine);
}

TEST_F(DetectionTest, EngineAtItsSecondAddressPrioraBodyAndAStopRequest) {
    CarText car;
    car.Ident(0x11, 0x9A, "M705");
    // Here the immobilizer at 0xC0 answers 1A 91, so that request is sent, unlike on the GAZ car.
    car.Ident(0xC0, 0x80, "AM62A04").Ident(0xC0, 0x91, "APS6");
    Bytes priora{0x5A, 0x80};
    priora.resize(21, 'x');
    for (char c : std::string_view("2170-6512010-00Z"))
        priora.push_back(static_cast<std::uint8_t>(c));
    car.Entry(0x41, {0x1A, 0x80}, priora);
    // Stops detection from the screen's callback as soon as the body id is shown, so the units
    // after the body are skipped.
    view_.OnLine = [this](DetectionLine line, const std::string&) {
        if (line == DetectionLine::BodyId) detection_->Terminate();
    };
    Run(car.Text(), false);
    // The engine answers only at 0x11 and is still found there.
    EXPECT_EQ(view_.Line(DetectionLine::EngineType), "MP7.0 EURO2");
    EXPECT_EQ(view_.Line(DetectionLine::ImmobilizerType), "АПС PRIORA")
        << "the Priora body has its own immobilizer";
    EXPECT_EQ(view_.Found(EquipmentRow::Immobilizer), true);
    EXPECT_EQ(view_.Line(DetectionLine::BodyType), "PRIORA");
    EXPECT_EQ(view_.Line(DetectionLine::BodyId), "2170-6512010-00Z");
    EXPECT_EQ(journal_->To(0xC0), (std::vector<Bytes>{{0x81}, {0x1A, 0x80}, {0x1A, 0x91}, {0x82}}));
    // Stopped after the body: the climate unit is never tried, and the end step ran.
    EXPECT_TRUE(journal_->To(0xB1).empty());
    EXPECT_FALSE(view_.Found(EquipmentRow::Climate).has_value());
    EXPECT_TRUE(view_.Ended());
    EXPECT_FALSE(link_.PortOpen());
    EXPECT_NE(Log().find("Запрос:\t82 c0 f1 1a 91 de"), std::string::npos);
}

TEST_F(DetectionTest, AnUnansweredRequestDoesNotCostTheNextUnit) {
    // The engine stays silent to one identification request; the exchange after it, and the immobilizer's
    // start after the engine, must still wait for their own answers.
    CarText car;
    car.Ident(0x10, 0x90, "XTA").Ident(0x10, 0x91, "7").Ident(0x10, 0x9A, "J505");
    // A request line followed by an empty answer makes the engine silent to 1A 97.
    car.Line("Запрос:\t82 10 f1 1a 97 34").Line("Ответ:\t");
    car.Entry(0x10, {0x21, 0xA0}, {0x61, 0xA0, 0x00, 0x00, 0x00});
    car.Ident(0xC0, 0x80, "AM62A04").Ident(0xC0, 0x91, "APS6");
    for (std::uint8_t address : {0xA0, 0xB1, 0x30, 0x22, 0x2C})
        car.Ident(address, 0x80, "x");
    Run(car.Text(), false);
    EXPECT_EQ(view_.Line(DetectionLine::Firmware), "J505");
    // The immobilizer's type is still read, so the missed answer did not carry over into its
    // start.
    EXPECT_EQ(view_.Line(DetectionLine::ImmobilizerType), "АПС6(4)");
    for (int row = 0; row < EquipmentRowCount; ++row)
        EXPECT_EQ(view_.Found(static_cast<EquipmentRow>(row)), true) << row;
    EXPECT_EQ(journal_->To(0xC0), (std::vector<Bytes>{{0x81}, {0x1A, 0x80}, {0x1A, 0x91}, {0x82}}));
    EXPECT_TRUE(notifier_.Messages().empty());
}

TEST_F(DetectionTest, NoAdapterEndsAtTheEngine) {
    // The @no-adapter line ahead of the car text gives the same single error notice as a missing
    // echo, and detection ends before any engine line is filled.
    Run("@no-adapter\n" + CarText().Ident(0x10, 0x9A, "J505").Text(), false);
    EXPECT_EQ(notifier_.Titles(), std::vector<std::string>{"ОШИБКА (021)"});
    EXPECT_TRUE(detection_->AdapterSilent);
    EXPECT_EQ(view_.Line(DetectionLine::EngineType), "");
    EXPECT_TRUE(view_.Ended());
}

TEST_F(DetectionTest, APortThatDoesNotOpenSkipsTheStartStep) {
    // The factory yields no port, so opening fails. The status shows the failure with its reason,
    // and the start step never begins.
    link_.SetPortFactory([](const std::string&) { return nullptr; });
    // Built directly, without Run, because there is no car to parse.
    detection_ = std::make_unique<Define_ECU>(link_, view_, errors_, dir_.Path());
    detection_->Start();
    detection_->Join();
    EXPECT_FALSE(view_.Begun());
    EXPECT_EQ(view_.Status(0), std::string(StatusOpenFailed) + "(нет такого устройства)");
    EXPECT_TRUE(view_.Ended()) << "the end step gives the buttons back";
}

} // namespace
} // namespace velmotra::test
