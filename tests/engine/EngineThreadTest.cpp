/*
 * Runs the engine polling thread end to end against a simulated car and checks what it did by
 * reading back the trace log it writes under a temporary directory. The fixture sends every port
 * the link opens to a VirtualPort wrapping the chosen car. Run then drives a fresh ECU_Thread for
 * a set number of passes, or until it stops by itself when passes is -1, and keeps the thread's
 * tally of answered passes and lost link. Tests compare the request bytes parsed from ECU.log, the
 * screen model's parameters, grids and status lines, the shared request fields and the notifier's
 * messages. UseCar or UseCarText must come before Run, so the port factory has a car to hand out.
 */
#include "engine/EngineScreen.h"

#include "engine/ECU_Thread.h"
#include "engine/EngineRequests.h"
#include "engine/SecurityKey.h"

#include "core/PortStatusText.h"
#include "link/Cp1251.h"
#include "link/Hex.h"
#include "link/TCOMPortFunc.h"
#include "link/TErrorECU.h"
#include "sim/CarFile.h"
#include "sim/VirtualPort.h"
#include "sim/car/NamedCars.h"
#include "support/CarText.h"
#include "support/RecordingNotifier.h"
#include "support/RunLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace velmotra::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The engine polling thread and its decoder against a virtual car, read back through the trace log.
class EngineThreadTest : public testing::Test {
protected:
    // Every test starts at a 100 ms request interval; the first test's log header check expects
    // exactly this value.
    void SetUp() override { settings.Set(SettingId::RequestInterval, 100); }

    void UseCar(std::shared_ptr<VirtualCar> car) {
        ASSERT_TRUE(car);
        car_ = std::move(car);
        // The factory ignores the port name and captures this, so each port opened later reaches
        // whatever car_ holds at that moment, not the car passed here.
        link.SetPortFactory([this](const std::string&) { return std::make_shared<VirtualPort>(car_); });
        link.SetPortOverride("sim");
    }
    void UseCarText(const std::string& text) {
        // ASSERT_TRUE only returns from this helper, so a parse failure leaves car_ unset and
        // lists the parse errors in the failure message.
        auto parsed = ParseCarFile(text);
        ASSERT_TRUE(parsed.Car) << DescribeErrors(parsed.Errors);
        UseCar(parsed.Car);
    }

    void Run(int unitType, int passes) {
        // A new thread is built for each Run, while view, requests and errors are fixture members.
        // Their state therefore carries from one Run to the next, which the interval and faults
        // tests rely on. Join blocks until the thread has stopped.
        ECU_Thread thread(link, view, requests, errors, dir.Path(), unitType);
        thread.MaxPasses = passes;
        thread.Start();
        thread.Join();
        // Copied out before the thread is destroyed at the end of this scope, so tests can check
        // how the run ended.
        answeredPasses = thread.Tally.Answered();
        linkLost = thread.Tally.Lost();
    }

    std::string Log() const { return ReadRunLog(dir / "LOG" / "ECU.log"); }

    // The data bytes of every request the log shows, as hex text ("21 01").
    std::vector<std::string> Requests() const {
        std::vector<std::string> requests;
        // Each logged request is kept in log order, including the final stop request.
        for (const auto& request : LoggedRequests(Log()))
            requests.push_back(HexWords(request.Data));
        return requests;
    }

    TempDir dir;
    SettingsInEffect settings;
    RecordingNotifier notifier;
    TCOMPortFunc link{settings, notifier};
    // How the last run went.
    int answeredPasses = -1;
    bool linkLost = false;
    EngineRequests requests;
    TErrorECU errors;
    EngineScreen view;
    std::shared_ptr<VirtualCar> car_;
};

// Two passes of type 7 each ask record 0x03 and then 0x01, and the stop request 82 follows. The
// engine speed in parameter 3 is checked against a range rather than an exact value.
TEST_F(EngineThreadTest, TheTablePageOfAVirtualR83Engine) {
    UseCar(MakeNamedCar("j51r83", VirtualCar::Clock::now()));
    Run(7, 2);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"21 03", "21 01", "21 03", "21 01", "82"}));
    const int rpm = std::stoi(view.Param(3));
    EXPECT_GE(rpm, 700);
    EXPECT_LE(rpm, 1500);
    EXPECT_EQ(view.Grid(EngineGrid::Adc).size(), 6u);
    EXPECT_TRUE(view.Status(3).starts_with("Интервал: "));
    EXPECT_TRUE(view.WasEnded());
    EXPECT_EQ(view.Status(0), StatusPortClosed);
    EXPECT_EQ(view.Status(1), "Диагностика закончена");
    const std::string log = Log();
    // The header shows the 100 ms interval set in SetUp, a P3 interval of 55 and a successful
    // start line, each followed by blank lines exactly as given.
    EXPECT_TRUE(log.starts_with("Интервал между запросами тестера: 100\tИнтервал Р3: 55\n\n"
                                "\nИнициализация ЭБУ завершилась удачно\n\n"));
    EXPECT_NE(log.find("Время обмена: "), std::string::npos);
    // A run that starts and stops cleanly raises no message box.
    EXPECT_TRUE(notifier.Messages().empty());
}

// An R83 unit whose records always answer.
std::string FixedRecords() {
    // Each entry answers its record with only the service and record ids echoed, so every pass is
    // answered.
    return CarText().Entry(0x10, {0x21, 0x03}, {0x61, 0x03}).Entry(0x10, {0x21, 0x01}, {0x61, 0x01}).Text();
}

// One parameterised case: the expected requests of a single pass, without the stop request, which
// the test appends.
struct PageCase {
    const char* Name;
    int UnitType;
    int Page;
    std::vector<std::string> Sent; // after StartCommunication, one pass, then the stop request
};

// Lets gtest print a case by its name instead of by its raw bytes.
void PrintTo(const PageCase& c, std::ostream* os) {
    *os << c.Name;
}

class PageRequestsTest : public EngineThreadTest, public testing::WithParamInterface<PageCase> {};

// Each page's requests for each kind of type, against a unit that answers every record it is asked.
TEST_P(PageRequestsTest, OnePassAsksWhatThePageShows) {
    const auto& c = GetParam();
    // Types 3 and 4 are addressed at 0x11 and every other type at 0x10; the car must answer on the
    // address the thread uses.
    const std::uint8_t address = c.UnitType == 3 || c.UnitType == 4 ? 0x11 : 0x10;
    CarText car;
    // The car answers every record that any listed page asks for. This way a case's requests
    // depend only on its page and type, never on which records the car happens to have.
    for (std::uint8_t record : {0x01, 0x02, 0x03, 0x04, 0x07, 0x08, 0xA1, 0xA2, 0xA3})
        car.Entry(address, {0x21, record}, {0x61, record});
    // The timing request and its reply, needed by the type 4 passport case, which sends this
    // request first.
    car.Entry(address, {0x83, 0x03, 0x00, 0x50, 0x01, 0x14, 0x00}, {0xC3, 0x03});
    UseCarText(car.Text());
    // Set before the run; none of the expected lists contains an access exchange.
    requests.AccessGranted = 1;
    requests.Page = c.Page;
    Run(c.UnitType, 1);
    auto expected = c.Sent;
    expected.push_back("82");
    EXPECT_EQ(Requests(), expected);
}

// The last argument names each generated test after its case, for example
// Pages/PageRequestsTest.OnePassAsksWhatThePageShows/ExtraMe1797.
INSTANTIATE_TEST_SUITE_P(
    Pages, PageRequestsTest,
    testing::Values(PageCase{"GraphR83", 7, PageGraph, {"21 01"}},
                    PageCase{"TableGaz", 33, PageTable, {"21 01"}},
                    PageCase{"ExtraGaz", 33, PageExtra, {"21 01"}},
                    PageCase{"ExtraMikas", 30, PageExtra, {"21 04"}},
                    PageCase{"ExtraMe1797", 10, PageExtra, {"21 02", "21 07"}},
                    PageCase{"TableMikas11E2", 30, PageTable, {"21 03", "21 01"}},
                    PageCase{"PassportMp70", 4, PagePassport, {"83 03 00 50 01 14 00", "1a 80"}},
                    PageCase{"PassportM797", 6, PagePassport, {"1a 80", "21 a1", "21 a2", "21 a3"}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(EngineThreadTest, ACycleShorterThanTheRequestIntervalIsStretchedToIt) {
    UseCarText(FixedRecords());
    // A one-pass cycle against FixedRecords ends well under 1000 ms, so the status line shows the
    // setting itself.
    settings.Set(SettingId::RequestInterval, 1000);
    Run(7, 1);
    EXPECT_EQ(view.Status(3), "Интервал: 1000мс");
    // With 100 ms set, the shown interval is expected above 100, the measured cycle being the
    // longer of the two.
    settings.Set(SettingId::RequestInterval, 100);
    Run(7, 1);
    const std::string shown = view.Status(3);
    ASSERT_TRUE(shown.starts_with("Интервал: ") && shown.ends_with("мс")) << shown;
    // std::stoi reads the leading digits after the prefix and stops at the unit suffix; "Интервал:
    // 1000мс" gives 1000.
    EXPECT_GT(std::stoi(shown.substr(std::string("Интервал: ").size())), 100)
        << "a longer one is not shortened";
}

TEST_F(EngineThreadTest, FaultsAreClearedAfterTheReadAndComeBackAfterAResetWhileStillPresent) {
    UseCar(MakeNamedCar("j72e2", VirtualCar::Clock::now()));
    requests.Page = PageFaults;
    // Command 1 makes the pass read faults, clear them with 14 00 00 and read again. The command
    // is then reset to 0, as checked below.
    requests.FaultCommand = 1;
    Run(9, 2);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"18 00 ff 00", "14 00 00", "18 00 ff 00", "82"}));
    EXPECT_EQ(view.Faults(), (std::vector<FaultRow>{{"Ошибок нет", ""}}));
    EXPECT_EQ(view.Clears(), 1);
    EXPECT_EQ(requests.FaultCommand, 0);

    // Command 3 sends 11 01 in place of the clear. The car's fault is still present, so the second
    // read shows P0135 again.
    requests.FaultCommand = 3;
    Run(9, 2);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"18 00 ff 00", "11 01", "18 00 ff 00", "82"}));
    ASSERT_EQ(view.Faults().size(), 1u);
    EXPECT_EQ(view.Faults()[0].Code, "P0135");
}

TEST_F(EngineThreadTest, AnActuatorIsHandedBackBeforeTheNextPagePolls) {
    UseCar(MakeNamedCar("j51e2", VirtualCar::Clock::now()));
    requests.SelectedIdTable = 0x09;
    requests.ActuatorAction = 1;
    requests.ActuatorPending = 1;
    // Runs each time the view refreshes during a pass, acting as the user who releases the
    // actuator and switches to the faults page while the pass is under way.
    view.OnRefresh = [this] {
        // The user switched the fuel pump on and then went to the faults page.
        requests.ReleaseIdTable = 0x09;
        requests.ActuatorActive = 1;
        requests.ActuatorRelease = 1;
        requests.ActuatorPending = 1;
        requests.Page = PageFaults;
    };
    // Type 8 first sends the actuator request 30 09 06 ff, then the table page's records, and then
    // hands the actuator back with 30 09 00 before any faults read.
    Run(8, 2);
    // The page changed during the first pass, so that pass goes on with the faults page; the second is a
    // faults pass of its own.
    EXPECT_EQ(Requests(), (std::vector<std::string>{"30 09 06 ff", "21 03", "21 01", "30 09 00",
                                                    "18 00 ff 00", "18 00 ff 00", "82"}));
    // The table page's actuator text still shows the state from the switch-on, while the release
    // fields are cleared once the release was sent.
    EXPECT_EQ(view.Actuator(PageTable), "Включено");
    EXPECT_EQ(requests.ReleaseIdTable, 0);
    EXPECT_EQ(requests.ActuatorActive, 0);
}

TEST_F(EngineThreadTest, APassportPageAsksTheIdentificationAndTheVehicleRecords) {
    UseCar(MakeNamedCar("m154e2", VirtualCar::Clock::now()));
    requests.Page = PagePassport;
    // Type 2's passport pass asks the identification and records a1 to a3, and then still reads
    // live record 0x01.
    Run(2, 1);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"1a 80", "21 a1", "21 a2", "21 a3", "21 01", "82"}));
    EXPECT_EQ(view.Passport(PassportGrid::Ecu, 0), "XTA21110040000002");
    EXPECT_EQ(view.Passport(PassportGrid::Vehicle, 2), "2007-03-12");
    // Passes when at least one of the two equipment cells is filled.
    EXPECT_FALSE(view.Passport(PassportGrid::Equipment, 15).empty() &&
                 view.Passport(PassportGrid::Equipment, 0).empty());
}

// An R83 unit whose live record goes unanswered once.
std::string FlakyUnit() {
    // Record 0x03 answers every time. Record 0x01 has two identical entries with a request line
    // between them whose answer is left empty.
    CarText car;
    car.Entry(0x10, {0x21, 0x03}, {0x61, 0x03, 0x80, 0x80, 0x80, 0x9A, 0x80, 0x80});
    const Bytes live{0x61, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0x82, 0, 0, 0x15};
    car.Entry(0x10, {0x21, 0x01}, live);
    car.Line("Запрос:\t82 10 f1 21 01 a5").Line("Ответ:\t");
    car.Entry(0x10, {0x21, 0x01}, live);
    car.Entry(0x10, {0x3E, 0x01}, {0x7E, 0x01});
    return car.Text();
}

TEST_F(EngineThreadTest, ALostAnswerIsFollowedByTesterPresentAndTheLinkRecovers) {
    UseCarText(FlakyUnit());
    Run(7, 4);
    // The second pass sends tester present where its live record would follow, and the third and
    // fourth passes are full again.
    EXPECT_EQ(Requests(), (std::vector<std::string>{"21 03", "21 01", "21 03", "3e 01", "21 03", "21 01",
                                                    "21 03", "21 01", "82"}));
    EXPECT_NE(Log().find("\nОБРЫВ СВЯЗИ\n\n"), std::string::npos);
    EXPECT_EQ(view.Status(1), "Диагностика закончена");
}

TEST_F(EngineThreadTest, ALinkThatStaysLostEndsTheConnection) {
    // Start, both records of the first pass, then nothing answers any more.
    UseCarText("@dead-after 3\n" + FlakyUnit());
    // With -1 no pass limit is given, so only the lost link ends the run.
    Run(7, -1); // ends by itself
    EXPECT_EQ(Requests(), (std::vector<std::string>{"21 03", "21 01"}));
    EXPECT_NE(Log().find("\nОБРЫВ СВЯЗИ\n\n"), std::string::npos);
    EXPECT_EQ(view.Status(0), StatusPortClosed);
    EXPECT_EQ(view.Status(1), "Соединение установить не удалось")
        << "CommEstablished is 0 once the link is lost";
    // One pass was answered, yet the tally still reports the link as lost.
    EXPECT_EQ(answeredPasses, 1);
    EXPECT_TRUE(linkLost) << "whatever the first pass read, the run failed";
}

TEST_F(EngineThreadTest, Mp70TalksAt0x11AndSetsItsTimingFirst) {
    CarText car;
    car.Entry(0x11, {0x83, 0x03, 0x00, 0x50, 0x01, 0x14, 0x00}, {0xC3, 0x03});
    car.Entry(0x11, {0x21, 0x03}, {0x61, 0x03, 0x80});
    car.Entry(0x11, {0x21, 0x01}, {0x61, 0x01, 0x05});
    UseCarText(car.Text());
    // Two passes of type 3: the timing request goes out once, before the first pass's records, and
    // is not repeated in the second.
    Run(3, 2);
    EXPECT_EQ(Requests(),
              (std::vector<std::string>{"83 03 00 50 01 14 00", "21 03", "21 01", "21 03", "21 01", "82"}));
    EXPECT_EQ(requests.TimingSet, 1);
}

TEST(SecurityKey, TheDocumentedExample) {
    // Pins one seed-to-key pair; MikasUnit below uses the same seed, so its key request matches
    // what the thread computes.
    EXPECT_EQ(SecurityKeyOf(0x12345678), 0x6BE24F07u);
}

std::string MikasUnit(bool knowsTheKey) {
    const Bytes seed{0x12, 0x34, 0x56, 0x78};
    // The seed bytes 12 34 56 78 read high byte first give the seed 0x12345678, whose key
    // 0x6BE24F07 the SecurityKey test pins.
    const std::uint32_t key = SecurityKeyOf(0x12345678);
    Bytes seedRequest{0x27, 0x01};
    // The seed request is 27 01 followed by SeedRequestBytes; the thread must send these bytes
    // exactly for the car to answer.
    seedRequest.insert(seedRequest.end(), SeedRequestBytes.begin(), SeedRequestBytes.end());
    CarText car;
    car.Entry(0x10, seedRequest, {0x67, 0x01, seed[0], seed[1], seed[2], seed[3]});
    // The key is sent high byte first: 0x6BE24F07 becomes 27 02 6B E2 4F 07.
    const Bytes keyRequest{0x27,
                           0x02,
                           static_cast<std::uint8_t>(key >> 24),
                           static_cast<std::uint8_t>(key >> 16),
                           static_cast<std::uint8_t>(key >> 8),
                           static_cast<std::uint8_t>(key)};
    // Without this entry the key request gets no positive answer, which drives the wrong-key test.
    if (knowsTheKey) car.Entry(0x10, keyRequest, {0x67, 0x02});
    for (std::uint8_t record : {0x03, 0x07, 0x08})
        car.Entry(0x10, {0x21, record}, {0x61, record});
    return car.Text();
}

TEST_F(EngineThreadTest, MikasSecurityAccessComesBeforeAnyLiveRecord) {
    UseCarText(MikasUnit(true));
    // One pass of type 31: seed, key, records 0x03, 0x07 and 0x08, then the stop request, which
    // makes six requests.
    Run(31, 1);
    const auto sent = Requests();
    ASSERT_EQ(sent.size(), 6u);
    EXPECT_TRUE(sent[0].starts_with("27 01 56 45"));
    EXPECT_TRUE(sent[1].starts_with("27 02 "));
    EXPECT_EQ(std::vector<std::string>(sent.begin() + 2, sent.end()),
              (std::vector<std::string>{"21 03", "21 07", "21 08", "82"}));
    EXPECT_TRUE(notifier.Messages().empty());
}

TEST_F(EngineThreadTest, ElevenWrongKeysEndTheConnectionWithBox031) {
    UseCarText(MikasUnit(false));
    Run(31, -1);
    // Each failed round sends a seed request and a key request; eleven rounds give 22 requests,
    // and the stop request makes 23.
    EXPECT_EQ(Requests().size(), 22u + 1u) << "eleven rounds, then the stop request";
    EXPECT_EQ(notifier.Titles(), std::vector<std::string>{"ОШИБКА (031)"});
    // One message box numbered 031, whose text names a wrong key as the reason.
    EXPECT_EQ(notifier.Messages()[0].Text, " Не удалось соединиться с ЭБУ \n \n Причина: - неверный ключ");
}

} // namespace
} // namespace velmotra::test
