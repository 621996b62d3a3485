/*
 * Drives the airbag polling thread, PBThread, over a virtual car and checks what it did in three
 * places: the requests recorded in the trace log LOG/pb.log under a temporary folder, the texts
 * and status panels left on the screen object, and the pending fields of AirbagRequests. The
 * link's port factory hands each opened port the car set last, so changing the car between runs
 * changes what answers. Each Run builds a new thread over the same link, view, requests and errors
 * and blocks until it ends, so the page choice, posted commands and screen contents carry from one
 * run into the next.
 */
#include "airbag/AirbagScreen.h"

#include "airbag/AirbagRequests.h"
#include "airbag/PBThread.h"

#include "core/PortStatusText.h"
#include "link/Cp1251.h"
#include "link/Hex.h"
#include "link/TCOMPortFunc.h"
#include "link/TErrorECU.h"
#include "sim/CarFile.h"
#include "sim/VirtualPort.h"
#include "sim/car/BuiltInCar.h"
#include "support/CarText.h"
#include "support/FakePort.h"
#include "support/RecordingNotifier.h"
#include "support/RunLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace velmotra::test {
namespace {

// The airbag polling thread and its decoder against a virtual car, read back through the trace log.
class AirbagThreadTest : public testing::Test {
protected:
    void SetUp() override {
        // Every run's log header reports this interval, as the first test checks with its value
        // 100.
        settings.Set(SettingId::RequestInterval, 100);
        // Tests that need a unit with other answers replace this car through UseCarText before
        // calling Run; the car is only read when a port opens.
        UseCar(MakeBuiltInCar(VirtualCar::Clock::now()));
    }

    void UseCar(std::shared_ptr<VirtualCar> car) {
        ASSERT_TRUE(car);
        car_ = std::move(car);
        // The lambda reads car_ at the moment a port is opened and ignores the port name, so every
        // connection of a run, and every later run, talks to whichever car was set last.
        link.SetPortFactory([this](const std::string&) { return std::make_shared<VirtualPort>(car_); });
        link.SetPortOverride("sim");
    }
    void UseCarText(const std::string& text) {
        auto parsed = ParseCarFile(text);
        // A failed parse stops with the parser's errors; as an ASSERT inside a helper it only
        // leaves this function, so the fixture keeps its previous car.
        ASSERT_TRUE(parsed.Car) << DescribeErrors(parsed.Errors);
        UseCar(parsed.Car);
    }

    void Run(int passes) {
        // A fresh thread per call, but it shares the fixture's link, view, requests and errors, so
        // whatever one run leaves there is what the next run starts with.
        PBThread thread(link, view, requests, errors, dir.Path());
        // Number of polling passes before the thread stops by itself;
        // ALinkThatStaysLostEndsTheConnection passes -1 and relies on the lost link to end the
        // run.
        thread.MaxPasses = passes;
        thread.Start();
        // Join blocks until the thread has ended, so the log and the view are complete when Run
        // returns.
        thread.Join();
    }

    // The file holds only the latest run: FaultsAreReadThenClearedAndTheGridEmptiedFirst expects
    // just the second run's two requests after two runs.
    std::string Log() const { return ReadRunLog(dir / "LOG" / "pb.log"); }

    // The data bytes of every request the log shows, as hex text ("21 8a").
    std::vector<std::string> Requests() const {
        std::vector<std::string> sent;
        for (const auto& request : LoggedRequests(Log()))
            sent.push_back(HexWords(request.Data));
        return sent;
    }

    TempDir dir;
    SettingsInEffect settings;
    RecordingNotifier notifier;
    // Built from settings and notifier, so both must stay declared above it: members are
    // initialised in declaration order.
    TCOMPortFunc link{settings, notifier};
    AirbagRequests requests;
    TErrorECU errors;
    AirbagScreen view;
    std::shared_ptr<VirtualCar> car_;
};

TEST_F(AirbagThreadTest, TheParametersPageOfTheBuiltInCar) {
    Run(1);
    // One pass of the default parameters page reads three records; the run then ends with 82, the
    // StopCommunication request that later tests name.
    EXPECT_EQ(Requests(), (std::vector<std::string>{"21 8a", "21 85", "21 89", "82"}));
    const AirbagTexts texts = view.Texts();
    EXPECT_EQ(texts.Params[0], "2") << "two stored faults";
    EXPECT_EQ(texts.Params[16], "да");
    EXPECT_EQ(texts.Fitted, (std::array<std::string, 4>{"да", "да", "да", "да"}));
    EXPECT_EQ(texts.SystemLocked, "нет");
    // Each resistance text must parse as a number from 1.9 to 3.1; std::stod throws on text that
    // is not a number, which gtest reports as a failure.
    for (const auto& ohms : texts.Resistances) {
        const double value = std::stod(ohms);
        EXPECT_GE(value, 1.9);
        EXPECT_LE(value, 3.1);
    }
    EXPECT_TRUE(view.WasEnded());
    EXPECT_EQ(view.Status(0), StatusPortClosed);
    EXPECT_EQ(view.Status(1), "Диагностика закончена");
    const std::string log = Log();
    // The log opens with the two intervals, the first being the 100 set in SetUp, then the line
    // reporting a successful initialisation.
    EXPECT_TRUE(log.starts_with("Интервал между запросами тестера: 100\tИнтервал Р3: 55\n\n"
                                "\nИнициализация завершилась удачно\n\n"))
        << log;
    EXPECT_NE(log.find("Время обмена: "), std::string::npos);
    // A good run raises no message through the notifier.
    EXPECT_TRUE(notifier.Messages().empty());
}

TEST_F(AirbagThreadTest, APortThatDoesNotOpenAfterAGoodRunEndsAsNeverConnected) {
    Run(1);
    ASSERT_EQ(view.Status(1), "Диагностика закончена");
    // From here on every opened port fails while view still holds the first run's panels, so the
    // second run must overwrite the finished status rather than leave it.
    link.SetPortFactory([](const std::string&) {
        auto port = std::make_shared<FakePort>();
        port->OpenFails = true;
        return port;
    });
    Run(1);
    EXPECT_EQ(view.Status(1), "Соединение установить не удалось");
}

TEST_F(AirbagThreadTest, ThePassportPageAsksItsFiveRecords) {
    requests.Page = PageUnitPassport;
    Run(1);
    // The passport page reads five records instead of the parameters page's three, and is still
    // closed by 82.
    EXPECT_EQ(Requests(), (std::vector<std::string>{"21 80", "21 c1", "21 b0", "21 c0", "21 81", "82"}));
    const AirbagTexts texts = view.Texts();
    EXPECT_EQ(texts.Passport[0], "1183824010");
    EXPECT_EQ(texts.Passport[12], "да");
    EXPECT_EQ(texts.Passport[14], "48213");
    EXPECT_EQ(texts.Vehicle[0], "15.03.12");
    EXPECT_EQ(texts.Vehicle[2], "XTA111940C0123456");
    // The log carries the readable part of the two records with texts.
    EXPECT_NE(Log().find("VLM"), std::string::npos);
}

// One posted airbag command: the value put in AirbagCommand, the bytes it sends, and the lock and
// passenger texts read on the pass after it.
struct CommandCase {
    const char* Name;
    int Command;
    const char* Sent;
    const char* Locked;       // what the next pass reads
    const char* PassengerOff; // what the next pass reads
};

// Lets gtest print the parameter by its name in failure messages instead of as raw bytes.
void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.Name;
}

class AirbagCommandTest : public AirbagThreadTest, public testing::WithParamInterface<CommandCase> {};

// A command goes out once, after the page's records, and the unit's next record reports its effect.
TEST_P(AirbagCommandTest, SentOnceAndSeenOnTheNextPass) {
    const auto& c = GetParam();
    requests.AirbagCommand = c.Command;
    Run(2);
    // The command goes out after the first pass's three reads and before the second pass, and only
    // once, because the thread sets AirbagCommand back to 0 after sending it.
    EXPECT_EQ(Requests(),
              (std::vector<std::string>{"21 8a", "21 85", "21 89", c.Sent, "21 8a", "21 85", "21 89", "82"}));
    EXPECT_EQ(requests.AirbagCommand, 0);
    EXPECT_EQ(view.Texts().SystemLocked, c.Locked);
    EXPECT_EQ(view.Texts().PassengerOff, c.PassengerOff);
}

// The name generator gives each case its Name, so the four instances are reported as Lock, Unlock,
// PassengerOn and PassengerOff.
INSTANTIATE_TEST_SUITE_P(Commands, AirbagCommandTest,
                         testing::Values(CommandCase{"Lock", 1, "3b e0", "да", "нет"},
                                         CommandCase{"Unlock", 2, "3b d0", "нет", "нет"},
                                         CommandCase{"PassengerOn", 3, "3b d7 06", "нет", "нет"},
                                         CommandCase{"PassengerOff", 4, "3b d7 19", "нет", "да"}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AirbagThreadTest, CommandsPostedDuringTheRunGoOutInTheirOrder) {
    // The user locks the system, then switches the passenger airbag off and unlocks again, one button after
    // the other as each has been carried out.
    std::vector<int> posted{1, 4, 2};
    // The hook runs on the polling thread each time a pass is shown; it hands over the next
    // command only after the thread has reset the previous one to 0, so no command overwrites one
    // still pending.
    view.OnRefresh = [&] {
        if (!posted.empty() && requests.AirbagCommand == 0) {
            requests.AirbagCommand = posted.front();
            posted.erase(posted.begin());
        }
    };
    // Four passes leave room for all three commands, each sent after the pass whose refresh posted
    // it.
    Run(4);
    std::vector<std::string> commands;
    for (const auto& sent : Requests())
        if (sent.starts_with("3b")) commands.push_back(sent);
    EXPECT_EQ(commands, (std::vector<std::string>{"3b e0", "3b d7 19", "3b d0"}));
    // Ends unlocked because 2 came last, with the passenger airbag still off from 4.
    EXPECT_EQ(view.Texts().SystemLocked, "нет");
    EXPECT_EQ(view.Texts().PassengerOff, "да");
}

TEST_F(AirbagThreadTest, NoCommandIsSentThatWasNotPosted) {
    requests.AirbagCommand = 7; // names no command
    Run(2);
    for (const auto& sent : Requests())
        EXPECT_FALSE(sent.starts_with("3b") || sent.starts_with("14") || sent.starts_with("11")) << sent;
    // The unknown value is dropped rather than left waiting.
    EXPECT_EQ(requests.AirbagCommand, 0);
}

TEST_F(AirbagThreadTest, ACommandWaitsForItsPage) {
    requests.Page = PageFaultList;
    requests.AirbagCommand = 1;
    Run(1);
    // The fault page reads its list with 17 ff 00; a parameters-page command stays pending in
    // AirbagCommand, neither sent nor dropped.
    EXPECT_EQ(Requests(), (std::vector<std::string>{"17 ff 00", "82"}));
    EXPECT_EQ(requests.AirbagCommand, 1);
}

TEST_F(AirbagThreadTest, FaultsAreReadThenClearedAndTheGridEmptiedFirst) {
    requests.Page = PageFaultList;
    requests.AirbagFaultCommand = 1;
    Run(1);
    // The first run shows one row and has emptied the grid once.
    EXPECT_EQ(view.Faults().size(), 1u);
    EXPECT_EQ(view.Clears(), 1);
    // The command was consumed by the first run, so the second only reads the list, finds it empty
    // and shows the single no-errors row.
    Run(1);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"17 ff 00", "82"}));
    EXPECT_EQ(view.Faults(), (std::vector<FaultRow>{{"Ошибок нет", ""}}));
}

TEST_F(AirbagThreadTest, AControllerResetLeavesTheStoredFaults) {
    requests.Page = PageFaultList;
    requests.AirbagFaultCommand = 2;
    Run(2);
    // Command 2 sends 11 01 between the two reads, and the list read afterwards still holds the
    // stored faults.
    EXPECT_EQ(Requests(), (std::vector<std::string>{"17 ff 00", "11 01", "17 ff 00", "82"}));
    EXPECT_EQ(requests.AirbagFaultCommand, 0);
    const auto faults = view.Faults();
    ASSERT_EQ(faults.size(), 8u) << "B1001 with four rows, B1042 with two";
    EXPECT_EQ(faults[0].Code, "B1001");
    EXPECT_EQ(faults[5].Code, "B1042");
    // The reset does not empty the grid.
    EXPECT_EQ(view.Clears(), 0);
}

// An airbag unit whose last record of a pass goes unanswered once.
std::string FlakyUnit() {
    // Three records answered at 0x2C, followed by a raw exchange line whose answer is empty.
    CarText car;
    car.Entry(0x2C, {0x21, 0x8A}, {0x61, 0x8A, 0x01});
    car.Entry(0x2C, {0x21, 0x85}, {0x61, 0x85, 0x20});
    car.Entry(0x2C, {0x21, 0x89}, {0x61, 0x89, 0x00});
    car.Line("Запрос:\t82 2c f1 21 89 49").Line("Ответ:\t");
    return car.Text();
}

TEST_F(AirbagThreadTest, ALostAnswerIsFollowedByTesterPresentAndTheLinkRecovers) {
    UseCarText(FlakyUnit());
    // Pass one reads all three records; pass two loses its last answer and the log then shows 3e
    // 01 (tester present); pass three reads all three again before the closing 82.
    Run(3);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"21 8a", "21 85", "21 89", "21 8a", "21 85", "3e 01",
                                                    "21 8a", "21 85", "21 89", "82"}));
    // The log marks the lost answer with its own line, ОБРЫВ СВЯЗИ, between blank lines.
    EXPECT_NE(Log().find("\nОБРЫВ СВЯЗИ\n\n"), std::string::npos);
    EXPECT_EQ(view.Status(1), "Диагностика закончена");
}

TEST_F(AirbagThreadTest, ALinkThatStaysLostEndsTheConnection) {
    // Start and the first pass, then nothing answers any more.
    UseCarText("@dead-after 4\n" + FlakyUnit());
    Run(-1); // ends by itself
    EXPECT_NE(Log().find("\nОБРЫВ СВЯЗИ\n\n"), std::string::npos);
    EXPECT_EQ(view.Status(0), StatusPortClosed);
    // A link that stays lost ends with the text a failed connection shows, not the finished
    // status.
    EXPECT_EQ(view.Status(1), "Соединение установить не удалось");
    const auto sent = Requests();
    EXPECT_EQ(sent.back(), "21 89") << "no StopCommunication to a unit that is gone";
}

TEST_F(AirbagThreadTest, AStopRequestEndsTheRunWithStopCommunication) {
    PBThread thread(link, view, requests, errors, dir.Path());
    // Terminate is asked at the first refresh, so the thread stops after that pass: at most the
    // three reads and the closing 82.
    view.OnRefresh = [&] { thread.Terminate(); };
    thread.Start();
    thread.Join();
    const auto sent = Requests();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), "82");
    EXPECT_LE(sent.size(), 4u);
    EXPECT_EQ(view.Status(1), "Диагностика закончена");
}

TEST_F(AirbagThreadTest, NoUnitAtTheAddress) {
    // The car answers only at 0x10, so initialisation finds no unit: no request is logged and the
    // connection status is the failure text.
    UseCarText(CarText().Entry(0x10, {0x21, 0x01}, {0x61, 0x01}).Text());
    Run(1);
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(view.Status(1), "Соединение установить не удалось");
}

} // namespace
} // namespace velmotra::test
