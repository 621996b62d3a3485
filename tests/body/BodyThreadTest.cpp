/*
 * Runs EPLux_Thread against a simulated car behind a VirtualPort and checks what a run sends and
 * shows. It reads the requests back from the trace log and the screen state from ActingScreen
 * snapshots. The fixture builds the link, settings, notifier, request flags, error table and
 * screen once per test. Run makes a fresh thread on them, caps its passes, starts it and joins it,
 * so every check runs after the thread has finished. The ActingScreen hooks let a test change
 * request flags from inside the polling thread at fixed points in a run. A parameterised suite
 * repeats one fault-command scenario for six command numbers.
 */
#include "body/BodyScreen.h"
#include "body/EPLux_Thread.h"

#include "core/PortStatusText.h"
#include "link/Cp1251.h"
#include "link/Hex.h"
#include "link/TCOMPortFunc.h"
#include "link/TErrorECU.h"
#include "sim/VirtualPort.h"
#include "sim/car/BuiltInCar.h"
#include "support/PullablePort.h"
#include "support/RecordingNotifier.h"
#include "support/RunLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

namespace velmotra::test {
namespace {

using Requests = std::vector<std::string>;

// A screen whose user acts at the moments a test names: once the run has started, when a status record has
// filled the configuration list, and when the doors record has come.
class ActingScreen : public BodyScreen {
public:
    // Each hook runs on the polling thread right after the base class has recorded the call, and
    // does nothing unless a test sets it.
    std::function<void()> OnStarted;
    std::function<void()> OnConfigFilled;
    std::function<void()> OnDoors;

    void Started(const std::string& portStatus) override {
        BodyScreen::Started(portStatus);
        if (OnStarted) OnStarted();
    }
    void SetConfig(int item, const std::string& text) override {
        BodyScreen::SetConfig(item, text);
        // The hook fires only for the item numbered ConfigItemCount, so it runs once per full
        // refill of the configuration list rather than once per item.
        if (item == static_cast<int>(ConfigItemCount) && OnConfigFilled) OnConfigFilled();
    }
    void SetStateLabel(int row, const std::string& text) override {
        BodyScreen::SetStateLabel(row, text);
        // Only the last state-label row triggers the hook, so it fires once for every doors
        // record, including those of later passes.
        if (row == static_cast<int>(StateLabelCount) - 1 && OnDoors) OnDoors();
    }
};

// The body polling thread and its decoder against the built-in car, read back through the trace log.
class BodyThreadTest : public testing::Test {
protected:
    void SetUp() override {
        // A small request interval keeps multi-pass runs short.
        settings.Set(SettingId::RequestInterval, 20);
        UseCar(MakeBuiltInCar(VirtualCar::Clock::now()));
    }
    void UseCar(std::shared_ptr<VirtualCar> car) {
        car_ = std::move(car);
        // The factory ignores the port name and builds a VirtualPort on whatever car_ holds when
        // the link opens the port, so calling UseCar before Run swaps the car for that run.
        link.SetPortFactory([this](const std::string&) { return std::make_shared<VirtualPort>(car_); });
        link.SetPortOverride("sim");
    }
    void Run(int passes) {
        // Each Run builds a new thread but reuses screen, requests and errors, so state left by
        // one Run carries into the next. A negative pass count is used for runs that end only by
        // Terminate or by losing the port. Join blocks until the thread has ended.
        thread = std::make_unique<EPLux_Thread>(link, screen, requests, errors, dir.Path());
        thread->MaxPasses = passes;
        thread->Start();
        thread->Join();
    }
    std::string Log() const { return ReadRunLog(dir / "LOG" / "eplux.log"); }
    // Every request the log shows, as its target and data in hex ("C0 21 26").
    Requests Sent() const {
        Requests sent;
        for (const auto& request : LoggedRequests(Log())) {
            // Each byte is converted alone, so every byte becomes its own two-digit field in the
            // joined text.
            std::string text = BytesToHexCompact(std::vector<std::uint8_t>{request.Target});
            for (const std::uint8_t b : request.Data)
                text += " " + BytesToHexCompact(std::vector<std::uint8_t>{b});
            sent.push_back(text);
        }
        return sent;
    }

    TempDir dir;
    SettingsInEffect settings;
    RecordingNotifier notifier;
    TCOMPortFunc link{settings, notifier};
    BodyRequests requests;
    TErrorECU errors;
    ActingScreen screen;
    std::shared_ptr<VirtualCar> car_;
    std::unique_ptr<EPLux_Thread> thread;
};

// Every test that checks the whole request list expects these two requests first, ahead of any
// cycle.
const Requests Identification{"A0 1A 80", "A1 1A 80"};

// Keeps the parts in the order given, so Concat({{"a"}, {"b", "c"}}) yields a, b, c.
Requests Concat(std::initializer_list<Requests> parts) {
    Requests all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST_F(BodyThreadTest, NormalCyclesReadTheLockStateOnceThenTheStatusAndTheDoors) {
    Run(2);
    // With two passes, A1 21 30 appears only in the first pass. Each pass sends C0 21 26 then A0
    // 21 34, and C0 82 closes the run once.
    EXPECT_EQ(Sent(), Concat({Identification,
                              {"A1 21 30", "C0 21 26", "A0 21 34", "C0 21 26", "A0 21 34", "C0 82"}}));
    const auto state = screen.Snapshot();
    EXPECT_TRUE(state.Started);
    EXPECT_TRUE(state.Ended);
    EXPECT_EQ(state.Status[0], StatusPortClosed);
    EXPECT_EQ(state.Status[1], "Диагностика закончена");
    EXPECT_EQ(state.Indicator(BodyIndicator::Image5), true) << "the lock starts off";
    EXPECT_EQ(state.Labels[5], "ДА");
    EXPECT_EQ(state.Labels[10], "ДА");
    EXPECT_EQ(state.Params[0], "Да");
    EXPECT_NE(state.Params[23], "---");
    // The virtual unit writes its supply voltage through the row that reads it back: 13.8 V give or take 0.4.
    EXPECT_NEAR(std::stod(state.Params[23]), 13.8, 0.45) << state.Params[23];
    EXPECT_NE(state.Software[1].find("3131313936"), std::string::npos) << state.Software[1];
    EXPECT_EQ(state.Config[7], "Звуковой сигнал");
    // The configuration is loaded once, even across two passes.
    EXPECT_EQ(requests.ConfigLoaded, 1);
    const std::string log = Log();
    // The log opens with a header line that begins with the request column.
    EXPECT_TRUE(log.starts_with("Запрос:\t")) << "no header line";
    EXPECT_NE(log.find("Время обмена: "), std::string::npos);
    EXPECT_TRUE(notifier.Messages().empty());
}

TEST_F(BodyThreadTest, AllParametersAddTheExtraAndAlarmRecords) {
    requests.AllParams = true;
    Run(1);
    // AllParams inserts A0 21 33 and A0 21 35 between the lock-state read and the status read.
    EXPECT_EQ(Sent(), Concat({Identification,
                              {"A1 21 30", "A0 21 33", "A0 21 35", "C0 21 26", "A0 21 34", "C0 82"}}));
    const auto state = screen.Snapshot();
    EXPECT_EQ(state.Params[7], "Да");
    EXPECT_EQ(state.Params[5], "2");
    EXPECT_EQ(state.Params[17], "30");
    EXPECT_EQ(state.Params[19], "Нет");
}

TEST_F(BodyThreadTest, TheSirenChosenAloneIsWrittenAndTheListReadBack) {
    screen.OnStarted = [this] {
        screen.Choose(8, "Сирена");
        // Clearing ConfigLoaded makes the thread read the list back after the write, which is why
        // item 8 shows the unit's value afterwards. Only item 8 was chosen, so a single C0 3B 38
        // 00 goes out instead of the eight-write sequence.
        requests.ConfigLoaded = 0;
        requests.ConfigWritePending = 1;
    };
    Run(1);
    EXPECT_EQ(Sent(), Concat({Identification, {"A1 21 30", "C0 3B 38 00", "C0 21 26", "A0 21 34", "C0 82"}}));
    const auto state = screen.Snapshot();
    EXPECT_EQ(state.ConfigWrites, 1);
    EXPECT_EQ(requests.ConfigWritePending, 0);
    EXPECT_EQ(state.Config[7], "Сирена") << "refilled from the unit";
    EXPECT_EQ(state.Config[0], "Одновременный");
}

TEST_F(BodyThreadTest, PressingWriteAfterTheFirstRecordWritesEveryItemInOrder) {
    // The user presses the button once the first cycle's records are shown.
    screen.OnDoors = [this] {
        // OnDoors fires on the second pass's doors record too, so this guard raises the write
        // flags only once.
        if (screen.Snapshot().ConfigWrites > 0) return;
        requests.ConfigLoaded = 0;
        requests.ConfigWritePending = 1;
    };
    Run(2);
    // The writes go out after the first pass's reads and before the second pass's, item by item
    // from 3B 32 to 3B 38.
    EXPECT_EQ(Sent(), Concat({Identification,
                              {"A1 21 30", "C0 21 26", "A0 21 34", "C0 3B 32 00", "C0 3B 33 00",
                               "C0 3B 34 00", "C0 3B 35 55", "C0 3B 36 00", "C0 3B 37 00", "C0 3B 38 55",
                               "C0 21 26", "A0 21 34", "C0 82"}}));
}

TEST_F(BodyThreadTest, ClickingTheLitLockSwitchesItOffAndReadsItAgain) {
    screen.OnStarted = [this] {
        requests.BlockCommand = BlockOn;
        requests.BlockReadPending = 1;
    };
    Run(1);
    EXPECT_EQ(screen.Snapshot().Indicator(BodyIndicator::block), true);
    // The second Run reuses the same requests and screen, so it switches off the lock the first
    // Run lit. Its log holds only this run, because one identification pair is expected. The lock
    // command goes out before the lock-state read.
    screen.OnStarted = [this] {
        requests.BlockCommand = BlockOff;
        requests.BlockReadPending = 1;
    };
    Run(1);
    EXPECT_EQ(Sent(), Concat({Identification, {"A1 3B 30 00", "A1 21 30", "C0 21 26", "A0 21 34", "C0 82"}}));
    EXPECT_EQ(screen.Snapshot().Indicator(BodyIndicator::Image5), true);
    EXPECT_EQ(requests.BlockCommand, BlockNothing);
}

TEST_F(BodyThreadTest, TheFaultWindowReadsBothListsAndTheLinError) {
    requests.FaultWindowActive = true;
    Run(1);
    // While the fault window is active, the cycle reads the two fault lists and the LIN error
    // instead of the status records, and the run ends with A1 82 rather than C0 82.
    EXPECT_EQ(Sent(), Concat({Identification, {"A0 13 00", "A1 13 00", "A1 21 23", "A1 82"}}));
    const auto state = screen.Snapshot();
    EXPECT_EQ(state.List(BodyFaultList::Controller),
              (std::vector<FaultRow>{{"B1110", "Короткое замыкание цепи указателей поворотов левого борта"},
                                     {"B1142", "Повышенное напряжение бортсети"}}));
    EXPECT_EQ(state.List(BodyFaultList::DoorModule),
              (std::vector<FaultRow>{{"B1252", "Залипание клавиш МДВ"}}));
    EXPECT_EQ(state.List(BodyFaultList::Lin)[0], (FaultRow{"0003", "Перегрузка сети LIN"}));
}

struct CommandCase {
    int Command;
    // Per case: the command number, the requests it adds before the fault reads, and which lists
    // it leaves showing the no-faults row.
    Requests Sent; // the command's requests and the next cycle's reads
    bool ControllerCleared;
    bool DoorModuleCleared;
};

// Makes gtest name a failing case by its command number.
void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << "command " << c.Command;
}

class BodyCommandTest : public BodyThreadTest, public testing::WithParamInterface<CommandCase> {};

TEST_P(BodyCommandTest, AFaultCommandEmptiesTheListsAndGoesOutBeforeTheNextRead) {
    const auto& c = GetParam();
    requests.FaultWindowActive = true;
    // Chosen before the run, it waits for the first fault-reading cycle.
    requests.BodyFaultCommand = c.Command;
    Run(2);
    // Of the two passes, the first carries only the command's requests and the second the reads,
    // so a single set of fault reads follows c.Sent.
    EXPECT_EQ(Sent(), Concat({Identification, c.Sent, {"A0 13 00", "A1 13 00", "A1 21 23", "A1 82"}}));
    const auto state = screen.Snapshot();
    // The lists are emptied once per command, and the command number is reset to 0 once it has
    // gone out.
    EXPECT_EQ(state.FaultListsEmptied, 1);
    EXPECT_EQ(requests.BodyFaultCommand, 0);
    EXPECT_EQ(state.List(BodyFaultList::Controller)[0].Code == "Ошибок нет", c.ControllerCleared);
    EXPECT_EQ(state.List(BodyFaultList::DoorModule)[0].Code == "Ошибок нет", c.DoorModuleCleared);
}

// Commands 1 to 3 clear the controller list, the door-module list or both. Commands 4 to 6 each
// send one request and clear neither list.
INSTANTIATE_TEST_SUITE_P(Commands, BodyCommandTest,
                         testing::Values(CommandCase{1, {"A0 14 00"}, true, false},
                                         CommandCase{2, {"A1 14 00"}, false, true},
                                         CommandCase{3, {"A0 14 00", "A1 14 00"}, true, true},
                                         CommandCase{4, {"A1 31 11"}, false, false},
                                         CommandCase{5, {"A0 11 00"}, false, false},
                                         CommandCase{6, {"A1 11 00"}, false, false}));

TEST_F(BodyThreadTest, StopFinishesTheCycleAndEndsCommunication) {
    // Terminate is called from the polling thread itself, mid-cycle. With no pass limit, this is
    // what ends the run.
    screen.OnConfigFilled = [this] { thread->Terminate(); };
    Run(-1);
    const auto sent = Sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), "C0 82");
    // The request before the closing one is the cycle's last read, which shows the cycle was
    // completed before communication ended.
    EXPECT_EQ(sent[sent.size() - 2], "A0 21 34") << "the cycle was finished";
    EXPECT_TRUE(screen.Snapshot().Ended);
}

TEST_F(BodyThreadTest, ALineThatGoesDeadLeavesTheCyclesRunningWithoutAnswers) {
    FaultPlan faults;
    faults.DeadAfter = 4;
    // The run still counts its one pass and ends with the normal end status, although no answer is
    // tallied.
    UseCar(MakeBuiltInCar(VirtualCar::Clock::now(), faults));
    Run(1);
    EXPECT_EQ(Sent(), Concat({Identification, {"A1 21 30"}}));
    const auto state = screen.Snapshot();
    EXPECT_TRUE(state.Ended);
    EXPECT_EQ(state.Status[1], "Диагностика закончена");
    EXPECT_EQ(thread->Passes, 1);
    EXPECT_EQ(thread->Tally.Answered(), 0) << "a cycle without its answers";
}

TEST_F(BodyThreadTest, APulledAdapterEndsTheRunAsItEndsEveryOtherUnits) {
    std::shared_ptr<PullablePort> port;
    // The factory stores the port it creates in the test's variable, so OnDoors can pull the very
    // port this run opened.
    link.SetPortFactory([&](const std::string&) { return port = std::make_shared<PullablePort>(car_); });
    screen.OnDoors = [&] { port->Pulled = true; };
    Run(-1); // never returns if the cycles go on against the dead port
    EXPECT_EQ(thread->Passes, 2) << "the doors record ends the first cycle; the second finds the port gone";
    EXPECT_EQ(thread->Tally.Answered(), 1);
    EXPECT_TRUE(thread->Tally.Lost());
    EXPECT_FALSE(thread->Tally.Succeeded());
    // Only these two titles appear, even though the run's second pass finds the port gone.
    EXPECT_EQ(notifier.Titles(), (std::vector<std::string>{"ОШИБКА (011)", "ОШИБКА (021)"}))
        << "the user hears of it once";
    EXPECT_TRUE(screen.Snapshot().Ended);
}

TEST_F(BodyThreadTest, WithoutTheBodyUnitsNoCommunicationStarts) {
    // One connection attempt against a car with no units fails the start quickly, and no pass is
    // run.
    settings.Set(SettingId::ConnectAttempts, 1);
    UseCar(std::make_shared<VirtualCar>());
    Run(1);
    const auto state = screen.Snapshot();
    EXPECT_TRUE(state.Ended);
    EXPECT_EQ(state.Status[1], "Соединение установить не удалось");
    EXPECT_EQ(thread->Passes, 0);
}

TEST_F(BodyThreadTest, WithoutTheAdapterTheRunEndsAtOnce) {
    FaultPlan faults;
    // With no adapter the run ends with the same failure status as with no units, before any pass.
    faults.NoAdapter = true;
    UseCar(MakeBuiltInCar(VirtualCar::Clock::now(), faults));
    Run(1);
    EXPECT_EQ(screen.Snapshot().Status[1], "Соединение установить не удалось");
    EXPECT_EQ(thread->Passes, 0);
}

} // namespace
} // namespace velmotra::test
