/*
 * Runs APS6_Thread and APS61_Thread against a virtual car reached through a VirtualPort. Each test
 * then checks the requests the thread logged, what it left on ImmoScreen, its pass count and its
 * status texts. The screen's OnStarted and OnList callbacks are called as the run reaches those
 * points. Tests use them to post commands into ImmoRequests or to terminate the thread at a chosen
 * step. A FaultPlan makes a unit silent or the line dead after a number of answers.
 */
#include "immobilizer/ImmoScreen.h"

#include "immobilizer/APS61_Thread.h"
#include "immobilizer/APS6_Thread.h"
#include "immobilizer/ImmoRequests.h"

#include "core/PortStatusText.h"
#include "link/Cp1251.h"
#include "link/Hex.h"
#include "link/TCOMPortFunc.h"
#include "link/TErrorECU.h"
#include "sim/VirtualPort.h"
#include "sim/car/BuiltInCar.h"
#include "sim/car/VirtualImmobilizer.h"
#include "support/RecordingNotifier.h"
#include "support/RunLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace velmotra::test {
namespace {

using Rows = std::vector<ListRow>;
using Texts = std::vector<std::string>;

// The requests sent once after the start, before the first cycle, in this order.
const Texts Aps6Identification{"c0 1a 80", "c0 21 53", "c0 21 54", "c0 21 55", "c0 21 70", "c0 21 71",
                               "c0 21 72", "c0 21 73", "c0 21 74", "c0 21 93", "c0 21 94"};
// One cycle's requests when no command or other input is posted.
const Texts Aps6Cycle{"c0 30 66 01", "c0 18 00", "c0 21 23"};

// Takes a by value and returns it with b appended.
Texts Join(Texts a, const Texts& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The immobilizer threads against a virtual car, read back through their trace logs.
class ImmoThreadTest : public testing::Test {
protected:
    void UseCar(std::shared_ptr<VirtualCar> car) {
        car_ = std::move(car);
        // The factory ignores the port name and builds a VirtualPort on car_, read at call time;
        // the override makes the link open that port.
        link.SetPortFactory([this](const std::string&) { return std::make_shared<VirtualPort>(car_); });
        link.SetPortOverride("sim");
    }
    void UseKalina(FaultPlan faults = {}) {
        UseCar(MakeBuiltInCar(VirtualCar::Clock::now(), std::move(faults)));
    }

    // MaxPasses caps the cycles, and Join waits until the thread ends. Passes is copied because
    // the thread object dies with this call.
    template <typename Thread> void Run(int passes) {
        Thread thread(link, view, requests, errors, dir.Path());
        thread.MaxPasses = passes;
        thread.Start();
        thread.Join();
        passes_ = thread.Passes;
    }

    std::string Log(const char* name) const { return ReadRunLog(dir / "LOG" / name); }

    // Every request the log shows: its target and data bytes ("c0 21 53").
    Texts Requests(const char* name) const {
        Texts requests;
        for (const auto& request : LoggedRequests(Log(name))) {
            Bytes shown{request.Target};
            shown.insert(shown.end(), request.Data.begin(), request.Data.end());
            requests.push_back(HexWords(shown));
        }
        return requests;
    }

    TempDir dir;
    SettingsInEffect settings;
    RecordingNotifier notifier;
    TCOMPortFunc link{settings, notifier};
    ImmoRequests requests;
    TErrorECU errors;
    ImmoScreen view;
    std::shared_ptr<VirtualCar> car_;
    int passes_ = 0;
};

TEST_F(ImmoThreadTest, Aps6ReadsItsDataOnceAndThenPolls) {
    UseKalina();
    Run<APS6_Thread>(2);
    // Two passes: identification once, then the cycle twice.
    EXPECT_EQ(Requests("aps6.log"), Join(Join(Aps6Identification, Aps6Cycle), Aps6Cycle));
    EXPECT_EQ(passes_, 2);
    EXPECT_EQ(view.Params(), (std::map<int, std::string>{{0, "4A7C"},
                                                         {1, "Рабочий"},
                                                         {2, "1234"},
                                                         {3, "A1B2C3D4"},
                                                         {4, "3"},
                                                         {5, "0A1B2C3D"},
                                                         {6, "11223344"},
                                                         {7, "55667788"},
                                                         {8, "41505336"},
                                                         {9, "0012D687"}}));
    EXPECT_EQ(view.Input(), "Включено");
    EXPECT_EQ(view.List(ImmoList::Current), (Rows{{"Нет ошибок", ""}}));
    EXPECT_EQ(view.List(ImmoList::Stored),
              (Rows{{" 6002", "Нет транспондера в замке зажигания"},
                    {" 6007", "Иммобилайзер определил ошибку хранения красного ключа"},
                    {" 6015", "Иммобилайзер обнаружил неисправность цепи антенны"},
                    {},
                    {"", "Этап идентификации транспондера, где произошла ошибка:"},
                    {"", "- чтение первого байта пароля"},
                    {}}));
    EXPECT_EQ(view.List(ImmoList::State), (Rows{{"", " Иммобилайзер имеет в памяти сохраненный код"},
                                                {"", " Иммобилайзер снят с охраны своим ключом"},
                                                {}}));
    // The lists are rebuilt on every cycle, never grown.
    EXPECT_EQ(view.Shows(ImmoList::State), 2);
    EXPECT_TRUE(view.WasEnded());
    EXPECT_EQ(view.Status(0), StatusPortClosed);
    EXPECT_EQ(view.Status(1), "Диагностика закончена");
    EXPECT_TRUE(notifier.Messages().empty());
}

// On goes to ImmoCommand, Off to ImmoOffCommand and Input to SelectedInput.
struct CommandCase {
    const char* Name;
    int On;
    int Off;
    int Input;
    Texts Sent; // the cycle's requests before the fault record and the state read
};

// One command a cycle, each posted as a window would while the run goes on: the next one when the cycle
// before has shown its state list.
const CommandCase Commands[] = {
    {"Nothing", 0, 0, 0, {"c0 30 66 01"}},
    {"WindowRelayOn", 1, 0, 0, {"c0 30 52 06 01", "c0 30 66 01"}},
    {"BuzzerOn", 3, 0, 0, {"c0 30 57 06 03", "c0 30 66 01"}},
    {"BaseStationTestOn", 8, 0, 0, {"c0 30 a3 06 01", "c0 30 66 01"}},
    {"LampOff", 0, 5, 0, {"c0 30 75 06 00", "c0 30 66 01"}},
    {"BuzzerOffHasThreeBytes", 0, 3, 0, {"c0 30 57 00", "c0 30 66 01"}},
    {"OnAndOffInOneCycle", 2, 2, 0, {"c0 30 53 06 01", "c0 30 53 06 00", "c0 30 66 01"}},
    {"AnotherInput", 0, 0, 2, {"c0 30 65 01"}},
    {"Clear", 9, 0, 2, {"c0 14 00", "c0 30 65 01"}},
    {"OutOfRangeIsIgnored", 12, 9, 0, {"c0 30 66 01"}},
};

// Switching the buzzer off (Off 3) sends fewer bytes than switching it on. On 9 clears while Off 9
// is ignored. Input 2 reads c0 30 65 01 instead of c0 30 66 01.
TEST_F(ImmoThreadTest, Aps6CommandCellsAreCarriedOutInTheirCycle) {
    UseKalina();
    // The start drops what was posted before it.
    requests.ImmoCommand = 7;
    std::size_t next = 0;
    // Each call posts the next command, and posts nothing once the table is used up.
    const auto post = [&] {
        if (next >= std::size(Commands)) return;
        requests.ImmoCommand = Commands[next].On;
        requests.ImmoOffCommand = Commands[next].Off;
        requests.SelectedInput = Commands[next].Input;
        ++next;
    };
    std::vector<Rows> stored;
    // The first command is posted at the start, and each later one after a cycle's state list.
    view.OnStarted = post;
    view.OnList = [&](ImmoList list) {
        if (list == ImmoList::Stored) stored.push_back(view.List(list));
        if (list == ImmoList::State) post();
    };
    // One pass per command.
    Run<APS6_Thread>(static_cast<int>(std::size(Commands)));

    Texts expected = Aps6Identification;
    // Each cycle sends its command requests, then the fault record and the state read.
    for (const auto& command : Commands)
        expected = Join(Join(expected, command.Sent), {"c0 18 00", "c0 21 23"});
    EXPECT_EQ(Requests("aps6.log"), expected);
    // Values without a meaning are left where they are.
    EXPECT_EQ(requests.ImmoCommand, 12);
    EXPECT_EQ(requests.ImmoOffCommand, 9);
    // The clear empties both fault lists at once; the record that follows has no stored faults left.
    ASSERT_EQ(stored.size(), std::size(Commands) + 1);
    // Cycles 0 to 7 give stored[0] to stored[7]. The clear in cycle 8 adds stored[8], its fault
    // record adds stored[9], and the last cycle adds stored[10], which is one more list than there
    // are commands.
    EXPECT_EQ(stored[8], (Rows{{}}));
    EXPECT_EQ(stored[9], (Rows{{"Нет ошибок", ""}}));
    // The actuators answer with the state they were switched to; the buzzer's short request is answered too.
    const std::string log = Log("aps6.log");
    // Both buzzer answers must appear in the log.
    EXPECT_NE(log.find("Ответ:\t84 f1 c0 70 57 06 03 "), std::string::npos);
    EXPECT_NE(log.find("Ответ:\t83 f1 c0 70 57 00 "), std::string::npos);
    EXPECT_EQ(view.Input(), "Включено");
}

TEST_F(ImmoThreadTest, Aps61ReadsTheDoorModuleInTheSameSession) {
    UseCar(MakeAps61Car(VirtualCar::Clock::now()));
    // Command 2 is posted before the first cycle and sends c0 31 62.
    view.OnStarted = [this] { requests.ImmoCommand = 2; };
    int statusLists = 0;
    std::vector<Rows> faults;
    view.OnList = [&](ImmoList list) {
        faults.push_back(view.List(list));
        // After the first cycle's status record: clear.
        if (++statusLists == 1) requests.ImmoCommand = 5;
    };
    Run<APS61_Thread>(2);
    // Key records 71 to 74 are read from unit 0xA1 as well, each right after the 0xC0 read.
    EXPECT_EQ(Requests("aps61.log"),
              (Texts{"c0 1a 80", "c0 21 53", "c0 21 54", "c0 21 55", "c0 21 70", "c0 21 71", "a1 21 71",
                     "c0 21 72", "a1 21 72", "c0 21 73", "a1 21 73", "c0 21 74", "a1 21 74", "c0 21 93",
                     "c0 21 94", "c0 31 62", "c0 21 23", "c0 14 00", "c0 21 23"}));
    EXPECT_EQ(view.Param(6), "10203041");
    EXPECT_EQ(view.Param(9), "00000000");
    EXPECT_EQ(view.Param(10), "10203041");
    EXPECT_EQ(view.Param(13), "FFFFFFFF");
    EXPECT_EQ(view.Param(15), "00345678");
    // The first cycle's status list, then the clear's empty list, then the status list after the
    // clear.
    ASSERT_EQ(faults.size(), 3u);
    EXPECT_EQ(faults[0].front(),
              (ListRow{"STAT1:", "Ошибки чтения транспондера, и выполнения процедуры обучения"}));
    EXPECT_EQ(faults[1], (Rows{{}}));
    EXPECT_EQ(faults[2], (Rows{{"Нет ошибок", ""}}));
    EXPECT_EQ(view.Status(1), "Диагностика закончена");
}

TEST_F(ImmoThreadTest, ASilentUnitEndsTheRunAtOnce) {
    FaultPlan faults;
    // Unit 0xC0 never answers, so no pass runs and nothing is logged.
    faults.Units[0xC0].Silent = true;
    UseKalina(faults);
    Run<APS6_Thread>(1);
    EXPECT_EQ(passes_, 0);
    EXPECT_TRUE(Requests("aps6.log").empty());
    EXPECT_EQ(view.Status(1), "Соединение установить не удалось");
}

TEST_F(ImmoThreadTest, ALostLineLeavesTheValuesAndGoesOn) {
    FaultPlan faults;
    // The start and the identification are answered, then nothing more.
    faults.DeadAfter = 12;
    UseKalina(faults);
    Run<APS6_Thread>(1);
    // The pass still counts although its cycle got no answers.
    EXPECT_EQ(passes_, 1);
    EXPECT_EQ(Requests("aps6.log"), Aps6Identification);
    EXPECT_EQ(view.Param(0), "4A7C");
    // The cycle's input read came after the line died, so its label shows ---.
    EXPECT_EQ(view.Input(), "---");
    EXPECT_EQ(view.Status(1), "Диагностика закончена");
}

TEST_F(ImmoThreadTest, AStopDuringACycleEndsItAfterTheCycle) {
    UseKalina();
    // running is set before Start so the callback can reach the thread.
    ImmoThread* running = nullptr;
    APS6_Thread thread(link, view, requests, errors, dir.Path());
    running = &thread;
    // The fault record is the cycle's fourth step; the state read still follows.
    view.OnList = [&](ImmoList list) {
        if (list == ImmoList::Current) running->Terminate();
    };
    thread.Start();
    thread.Join();
    // Passes stays at 1, and the log holds exactly one full cycle.
    EXPECT_EQ(thread.Passes, 1);
    EXPECT_EQ(Requests("aps6.log"), Join(Aps6Identification, Aps6Cycle));
    EXPECT_EQ(view.Status(1), "Диагностика закончена");
}

TEST_F(ImmoThreadTest, AStopBeforeTheUnitWasWokenSendsNothing) {
    UseKalina();
    APS6_Thread thread(link, view, requests, errors, dir.Path());
    // Terminates at the start callback, before any request goes out.
    view.OnStarted = [&] { thread.Terminate(); };
    thread.Start();
    thread.Join();
    EXPECT_EQ(thread.Passes, 0);
    EXPECT_TRUE(Requests("aps6.log").empty());
    EXPECT_EQ(view.Status(1), "Соединение установить не удалось");
}

TEST_F(ImmoThreadTest, APortThatDoesNotOpenShowsOnlyTheEnd) {
    // A path with no such device, so the port fails to open.
    link.SetPortOverride("/dev/velmotra-no-such-port");
    Run<APS6_Thread>(1);
    // No start is shown, only the end, and no log file is created.
    EXPECT_EQ(view.Starts(), 0);
    EXPECT_TRUE(view.WasEnded());
    EXPECT_EQ(view.Status(1), "Соединение установить не удалось");
    EXPECT_FALSE(std::filesystem::exists(dir / "LOG" / "aps6.log"));
}

} // namespace
} // namespace velmotra::test
