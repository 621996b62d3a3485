/*
 * Drives the EMUR and EMUR2 steering threads against a virtual car reached through a VirtualPort.
 * Each test then checks the requests the car saw, the unit addresses they went to, what the
 * SteeringScreen was given and the run log written into a temporary folder. Fixture tests first
 * call UseCar, which records every request and routes the link's "sim" port to that car; only then
 * does Run<Thread>(passes) build, start and join a thread and copy out its address and pass count.
 * The parameterised page cases list the exact requests of one pass. The last group asks the
 * virtual units directly and checks the layout decoders against the engine model.
 */
#include "steering/SteeringScreen.h"

#include "steering/EMUR2Thread.h"
#include "steering/EMURThread.h"
#include "steering/SteeringLayouts.h"

#include "core/PortStatusText.h"
#include "link/Cp1251.h"
#include "link/Frame.h"
#include "link/Hex.h"
#include "link/TCOMPortFunc.h"
#include "link/TErrorECU.h"
#include "sim/VirtualPort.h"
#include "sim/car/EngineModel.h"
#include "sim/car/SteeringUnits.h"
#include "support/RecordingNotifier.h"
#include "support/RunLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>
#include <numbers>

namespace velmotra::test {
namespace {

using Clock = VirtualCar::Clock;

// A unit that stays silent for its live data's second request and answers everything else.
class HiccupUnit : public VirtualUnit {
public:
    using VirtualUnit::VirtualUnit;

protected:
    // A two-byte 21 01 request is counted: the second one gets an empty answer, and every other
    // one gets a 32-byte record that starts 61 01, is zero-filled and is wrapped by Frame. Every
    // other request yields nullopt.
    std::optional<Bytes> Lookup(std::span<const std::uint8_t> request, Clock::time_point) override {
        if (request.size() == 2 && request[0] == 0x21 && request[1] == 0x01) {
            // Pre-increment makes the first call 1 and the second 2. The count never resets, so
            // the third and later requests (3, 4, …) are answered again.
            if (++live_ == 2) return Bytes{};
            Bytes data(32, 0);
            data[0] = 0x61;
            data[1] = 0x01;
            return Frame(data);
        }
        return std::nullopt;
    }

private:
    int live_ = 0;
};

// The steering threads and their decoders against a virtual car; the car's side records what was asked.
class SteeringThreadTest : public testing::Test {
protected:
    // Tests that need another interval set it before Run, as the Kaluga test does with 300.
    void SetUp() override { settings.Set(SettingId::RequestInterval, 100); }

    // Must precede Run: the observer is called from the thread's side, so it locks mutex_.
    // pop_back drops the hex text's last character, so a request compares as "21 01". Upper-casing
    // makes "3e 01" and "3E 01" alike.
    void UseCar(std::shared_ptr<VirtualCar> car) {
        car_ = std::move(car);
        car_->SetObserver([this](std::uint8_t address, std::span<const std::uint8_t> frame) {
            std::lock_guard lock(mutex_);
            std::string text = BytesToHexSpaced(RequestData(frame));
            text.pop_back();
            for (char& c : text)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            sent_.push_back(text);
            addresses_.push_back(address);
        });
        // Each port the link opens is a new VirtualPort on the current car_, and the override
        // makes the link ask for "sim" rather than a real device.
        link.SetPortFactory([this](const std::string&) { return std::make_shared<VirtualPort>(car_); });
        link.SetPortOverride("sim");
    }
    std::shared_ptr<VirtualCar> Car(std::unique_ptr<VirtualUnit> unit, FaultPlan faults = {}) {
        auto car = std::make_shared<VirtualCar>(std::move(faults));
        car->Add(std::move(unit));
        return car;
    }
    // Each call gives a separate model anchored at the moment of the call.
    std::shared_ptr<const EngineModel> Engine() const { return std::make_shared<EngineModel>(Clock::now()); }

    // Join blocks until the thread stops, so Address and Passes are read only once they are final.
    template <class Thread> void Run(int passes) {
        Thread thread(link, view, requests, errors, dir.Path(), ",");
        thread.MaxPasses = passes;
        thread.Start();
        thread.Join();
        address_ = thread.Address();
        passes_ = thread.Passes;
    }

    // The requests after StartCommunication (which the wake-up precedes).
    std::vector<std::string> Sent() const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> sent;
        // Every "81" request is dropped wherever it falls, retries included.
        for (const auto& s : sent_)
            if (s != "81") sent.push_back(s);
        return sent;
    }
    // Unlike Sent, the "81" requests stay in here, so address checks also see the start attempts.
    std::vector<std::uint8_t> Addresses() const {
        std::lock_guard lock(mutex_);
        return addresses_;
    }

    std::string Log(const char* name) const { return ReadRunLog(dir / "LOG" / name); }

    TempDir dir;
    SettingsInEffect settings;
    RecordingNotifier notifier;
    // Built from settings and notifier, which must be declared above it so they are constructed
    // first.
    TCOMPortFunc link{settings, notifier};
    SteeringRequests requests;
    TErrorECU errors;
    SteeringScreen view;
    std::shared_ptr<VirtualCar> car_;
    std::uint8_t address_ = 0;
    int passes_ = 0;

private:
    // Mutable so that the const readers Sent and Addresses can lock it.
    mutable std::mutex mutex_;
    std::vector<std::string> sent_;
    std::vector<std::uint8_t> addresses_;
};

TEST_F(SteeringThreadTest, TheKalugaUnitsParametersPage) {
    // Longer than an exchange takes: the pause fills the interval up.
    settings.Set(SettingId::RequestInterval, 300);
    UseCar(Car(MakeVirtualEmur(EmurKind::KalugaA, Engine())));
    Run<EMURThread>(2);
    // Two passes give two live requests, then 82 as the stop. At 300 ms the thread waits out the
    // rest of each interval instead of asking sooner.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"21 01", "21 01", "82"}));
    EXPECT_EQ(address_, 0x30);
    // Layout A has 15 values; index 1 is the engine speed of an idling model.
    ASSERT_EQ(view.Values().size(), 15u);
    const int rpm = std::stoi(view.Value(1));
    EXPECT_GE(rpm, 700);
    EXPECT_LE(rpm, 1500);
    EXPECT_EQ(view.Value(0), "0") << "the car stands";
    EXPECT_NE(view.Value(10), "---");
    // Bit 0 of the mode flags must be set.
    EXPECT_EQ(view.ModeFlags() & 0x01, 0x01) << "ready";
    EXPECT_EQ(view.Status(3), "Интервал: 300мс");
    // The sample interval is kept in seconds: 300 ms becomes 0.3.
    EXPECT_DOUBLE_EQ(requests.SampleInterval, 0.3);
    EXPECT_EQ(view.Status(0), StatusPortClosed);
    EXPECT_EQ(view.Status(1), "Диагностика закончена");
    const std::string log = Log("emur.log");
    // The log opens with the two intervals and the start's result, each followed by blank lines.
    EXPECT_TRUE(log.starts_with("Интервал между запросами тестера: 300\tИнтервал Р3: 55\n\n"
                                "\nИнициализация ЭМУР завершилась удачно\n\n"))
        << log;
    EXPECT_NE(log.find("Время обмена: "), std::string::npos);
}

// One page case: which thread, which page, which fault command, and the requests expected from
// that single pass.
struct PageCase {
    const char* Name;
    bool Mando;
    int Page;
    int Command;
    std::vector<std::string> Sent; // after StartCommunication: one pass, then the stop
};

// gtest prints the case name in failure messages instead of the struct's raw bytes.
void PrintTo(const PageCase& c, std::ostream* os) {
    *os << c.Name;
}

class SteeringPages : public SteeringThreadTest, public testing::WithParamInterface<PageCase> {};

// A single pass is run, and afterwards the fault command must be back to none whatever it was.
TEST_P(SteeringPages, SendWhatThePageShows) {
    const auto& c = GetParam();
    UseCar(Car(c.Mando ? MakeVirtualMando(Engine()) : MakeVirtualEmur(EmurKind::KalugaA, Engine())));
    requests.Page = c.Page;
    requests.SteeringFaultCommand = c.Command;
    if (c.Mando)
        Run<EMUR2Thread>(1);
    else
        Run<EMURThread>(1);
    EXPECT_EQ(Sent(), c.Sent);
    // The command is consumed by the pass that sends it, so it cannot be sent twice.
    EXPECT_EQ(requests.SteeringFaultCommand, SteeringCommandNone);
}

// On the EMUR thread, page 1 reads 18 FF 00; command 1 adds 14 FF 00 and command 2 adds 11 01.
// Page 2 reads 1A 80 before the live 21 01. The lambda turns each Name into the test name's
// suffix.
INSTANTIATE_TEST_SUITE_P(
    Pages, SteeringPages,
    testing::Values(PageCase{"EmurFaults", false, 1, 0, {"18 FF 00", "82"}},
                    PageCase{"EmurClear", false, 1, 1, {"18 FF 00", "14 FF 00", "82"}},
                    PageCase{"EmurReset", false, 1, 2, {"18 FF 00", "11 01", "82"}},
                    PageCase{"EmurPassport", false, 2, 0, {"1A 80", "21 01", "82"}},
                    // The identification is read once, after the start, whatever the page.
                    PageCase{"MandoParams", true, 0, 0, {"21 90", "21 80", "21 C2", "82"}},
                    PageCase{"MandoFaults", true, 1, 0, {"21 90", "21 80", "13 FF 00", "82"}},
                    PageCase{"MandoClear", true, 1, 1, {"21 90", "21 80", "13 FF 00", "14 FF 00", "82"}},
                    PageCase{"MandoReset", true, 1, 2, {"21 90", "21 80", "13 FF 00", "11 01", "82"}}),
    [](const testing::TestParamInfo<PageCase>& info) { return info.param.Name; });

// Pass 1 shows the two stored faults, then an empty grid before the clear is sent. Pass 2 reads
// the unit's now empty memory as the single "Ошибок нет" row.
TEST_F(SteeringThreadTest, ClearingEmptiesTheListAndTheUnitsMemory) {
    UseCar(Car(MakeVirtualEmur(EmurKind::KalugaA, Engine())));
    requests.Page = SteeringPageFaults;
    requests.SteeringFaultCommand = SteeringCommandClear;
    Run<EMURThread>(2);
    const auto updates = view.FaultUpdates();
    ASSERT_EQ(updates.size(), 3u);
    EXPECT_EQ(updates[0].size(), 2u) << "the stored faults";
    EXPECT_EQ(updates[1], EmptyFaultGrid()) << "emptied before the clear goes out";
    EXPECT_EQ(updates[2], (std::vector<FaultRow>{{"Ошибок нет", ""}}));
}

// The start at 0x30 goes unanswered, so the thread switches to 0x60. Layout B has no values 9 and
// 10, so they show "---".
TEST_F(SteeringThreadTest, TheDaazUnitAnswersAtItsSecondAddressInLayoutB) {
    UseCar(Car(MakeVirtualEmur(EmurKind::DaazB, Engine())));
    requests.Page = SteeringPagePassport;
    Run<EMURThread>(1);
    EXPECT_EQ(address_, 0x60);
    const auto addresses = Addresses();
    // The start at 0x30 (with its retries) goes unanswered; from then on everything goes to 0x60.
    const auto first60 = std::find(addresses.begin(), addresses.end(), 0x60);
    ASSERT_NE(first60, addresses.end());
    EXPECT_TRUE(std::all_of(addresses.begin(), first60, [](auto a) { return a == 0x30; }));
    EXPECT_TRUE(std::all_of(first60, addresses.end(), [](auto a) { return a == 0x60; }));
    EXPECT_NE(first60, addresses.begin());
    EXPECT_EQ(view.Value(9), "---");
    EXPECT_EQ(view.Value(10), "---");
    EXPECT_EQ(view.Identification()[1], "21700-3450010-10");
    EXPECT_EQ(view.Status(1), "Диагностика закончена");
}

// A Kaluga car with the EMUR2 thread: every attempt goes to 0x04 only, nothing answers there, so
// no pass is counted.
TEST_F(SteeringThreadTest, AMandoCarStartsOnlyAt04) {
    UseCar(Car(MakeVirtualEmur(EmurKind::KalugaA, Engine())));
    requests.Page = SteeringPageParams;
    Run<EMUR2Thread>(1);
    const auto addresses = Addresses();
    EXPECT_FALSE(addresses.empty());
    EXPECT_TRUE(std::all_of(addresses.begin(), addresses.end(), [](auto a) { return a == 0x04; }));
    EXPECT_EQ(passes_, 0);
    EXPECT_EQ(view.Status(1), "Соединение установить не удалось");
}

// With DeadAfter 3, the start and two live answers get through and the third 21 01 meets silence.
// Three 3E 01 requests then go unanswered and the thread gives up without sending 82.
TEST_F(SteeringThreadTest, ALinkThatGoesDeadEndsAfterThreeTesterPresents) {
    FaultPlan faults;
    faults.DeadAfter = 3; // StartCommunication and two live answers
    UseCar(Car(MakeVirtualEmur(EmurKind::KalugaA, Engine()), faults));
    Run<EMURThread>(10);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"21 01", "21 01", "21 01", "3E 01", "3E 01", "3E 01"}));
    EXPECT_EQ(view.Status(1), "Соединение установить не удалось");
    EXPECT_NE(Log("emur.log").find("\nОБРЫВ СВЯЗИ\n\n"), std::string::npos);
}

// Pass 2's live request meets the HiccupUnit's silence, and one 3E 01 brings the link back. Pass
// 3's live request is answered and the run ends with 82, but the log still records the break.
TEST_F(SteeringThreadTest, ALinkRestoredByTesterPresentGoesOn) {
    UseCar(Car(std::make_unique<HiccupUnit>(0x30)));
    Run<EMURThread>(3);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"21 01", "21 01", "3E 01", "21 01", "82"}));
    EXPECT_EQ(view.Status(1), "Диагностика закончена");
    EXPECT_NE(Log("emur.log").find("\nОБРЫВ СВЯЗИ\n\n"), std::string::npos);
}

// A 150 ms answer delay at 0x04 pushes the measured interval past both the delay and the 100 ms
// setting. The status shows that interval rounded to milliseconds.
TEST_F(SteeringThreadTest, ASlowUnitStretchesTheSampleInterval) {
    FaultPlan faults;
    faults.Units[0x04].P2Ms = 150;
    UseCar(Car(MakeVirtualMando(Engine()), faults));
    requests.Page = SteeringPageParams;
    Run<EMUR2Thread>(1);
    const double interval = requests.SampleInterval;
    EXPECT_GT(interval, 0.15);
    EXPECT_LT(interval, 0.5);
    EXPECT_EQ(view.Status(3), "Интервал: " + std::to_string(std::lround(interval * 1000)) + "мс");
    EXPECT_EQ(view.Label(3), "56300-1G100 R1.04");
    EXPECT_EQ(view.Values().size(), 6u);
}

// The data of a virtual unit's answer to request at now.
Bytes AnswerData(VirtualUnit& unit, std::initializer_list<std::uint8_t> request, Clock::time_point now) {
    // The frame is three leading bytes, the data and one last byte, so its size is the data length
    // plus 4; only the data is returned.
    const Bytes frame = unit.Answer(std::span(request.begin(), request.size()), now);
    const std::size_t length = AnswerDataLength(frame);
    EXPECT_EQ(frame.size(), length + 4);
    return Bytes(frame.begin() + 3, frame.begin() + 3 + static_cast<std::ptrdiff_t>(length));
}

// Times run at t = 0, 0.37, …, 4.07 s. The modelled torque is 4.5·sin(2πt/6); at t = 1.48 that is
// 4.5·sin(1.55) ≈ 4.50.
TEST(SteeringVirtualUnits, LiveRecordsDecodeToWhatTheyModel) {
    const auto started = Clock::now();
    const auto engine = std::make_shared<EngineModel>(started);
    const auto emurA = MakeVirtualEmur(EmurKind::KalugaA, engine);
    const auto emurB = MakeVirtualEmur(EmurKind::DaazB, engine);
    const auto mando = MakeVirtualMando(engine);
    // Moments across the steering swing and the engine's wobble, fractions of a revolution included.
    for (int k = 0; k < 12; ++k) {
        const double t = 0.37 * k;
        const auto now =
            started + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(t));
        const auto e = engine->At(now);
        const double torque = 4.5 * std::sin(2 * std::numbers::pi * t / 6);
        for (const bool a : {true, false}) {
            const Bytes data = AnswerData(a ? *emurA : *emurB, {0x21, 0x01}, now);
            // Layout A's record is 32 bytes and layout B's is 33.
            ASSERT_EQ(data.size(), a ? 32u : 33u);
            std::array<Value, EmurValueCount> values{};
            ApplyValues(EmurLayoutOf(a ? EmurLayout::A : EmurLayout::B).Values, data, values, ".");
            EXPECT_EQ(values[0].Text, "0") << "the car stands";
            // Layout B counts tenths of a revolution, which the shown value drops.
            EXPECT_EQ(values[1].Number, a ? std::round(e.Rpm) : std::floor(std::round(e.Rpm * 10) / 10)) << t;
            EXPECT_NEAR(values[2].Number.value_or(0), e.BatteryV, 0.1);
            EXPECT_EQ(values[3].Text, "120.00");
            // Layout B's torque zero lies 9 Nm below the shaft's centre.
            EXPECT_NEAR(values[4].Number.value_or(-99), a ? torque : torque + 9, 0.05) << t;
            EXPECT_EQ(values[12].Text, a ? "2" : "1") << "the stored faults";
            EXPECT_EQ(values[13].Text, a ? "5A3C" : "6B12");
        }
        // The Mando unit's live record is asked with 21 C2; its torque and engine speed come with
        // wider tolerances than the EMUR ones.
        const Bytes data = AnswerData(*mando, {0x21, 0xC2}, now);
        std::array<Value, MandoValueCount> values{};
        ApplyValues(MandoValues(), data, values, ".");
        EXPECT_NEAR(values[0].Number.value_or(0), e.BatteryV, 0.1);
        EXPECT_NEAR(values[1].Number.value_or(-99), torque, 0.3);
        EXPECT_EQ(values[3].Text, "0");
        EXPECT_NEAR(values[4].Number.value_or(0), e.Rpm, 10);
    }
}

// UseCar is not called, so no port factory is set, and the named device does not exist. The screen
// is ended without ever being started.
TEST_F(SteeringThreadTest, NoPortNoRun) {
    link.SetPortOverride("/nonexistent/tty");
    Run<EMURThread>(1);
    EXPECT_FALSE(view.WasStarted());
    EXPECT_TRUE(view.WasEnded());
    EXPECT_EQ(view.Status(1), "Соединение установить не удалось");
}

} // namespace
} // namespace velmotra::test
