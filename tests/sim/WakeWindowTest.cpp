#include "SimFixture.h"

#include "sim/CarFile.h"
#include "sim/VirtualPort.h"

#include "link/TCOMPortFunc.h"
#include "shell/InitParam_Thread.h"
#include "shell/TuningView.h"
#include "support/CarText.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

namespace velmotra::test {
namespace {

// A low pulse on the line: a break held for BreakMs, or else Byte written at Baud.
struct PulseCase {
    const char* Name;
    int BreakMs;
    std::uint8_t Byte;
    int Baud;
    const char* Window; // a wake directive, or none for the default 20 to 40 ms
    bool Wakes;
};

void PrintTo(const PulseCase& c, std::ostream* os) {
    *os << c.Name;
}

class PulseTest : public testing::TestWithParam<PulseCase> {};

// The unit answers StartCommunication only after a low of the right length, and whatever the pulse, the
// adapter reads back what was on the line: a released break as a zero byte, a slow byte as itself.
TEST_P(PulseTest, WakesTheUnitOnlyWithinTheWindow) {
    const auto& c = GetParam();
    FaultPlan plan;
    if (c.Window) {
        ASSERT_EQ(ApplyFaultDirective(plan, c.Window), std::nullopt);
    }
    auto car = std::make_shared<VirtualCar>(plan);
    car->Add(LiveDataUnit());
    VirtualPort port(car);
    port.ApplyLineSettings(LineSettings{});

    Bytes expected;
    if (c.BreakMs > 0) {
        port.SetBreak(true);
        TCOMPortFunc::DelayMs(c.BreakMs);
        port.SetBreak(false);
        expected.push_back(0x00);
    } else {
        LineSettings slow;
        slow.Baud = c.Baud;
        port.ApplyLineSettings(slow);
        ASSERT_EQ(port.Write(&c.Byte, 1, 1000), WriteResult::Done);
        std::uint8_t readBack = 0;
        ASSERT_EQ(port.Read(&readBack, 1, 1000).Count, 1u) << "the slow byte is on the line";
        EXPECT_EQ(readBack, c.Byte);
        port.ApplyLineSettings(LineSettings{});
    }
    const Bytes start = RequestFrame(0x10, {0x81});
    ASSERT_EQ(port.Write(start.data(), start.size(), 1000), WriteResult::Done);
    expected.insert(expected.end(), start.begin(), start.end());
    if (c.Wakes) {
        const Bytes positive = AnswerFrame(0x10, Bytes{0xC1, 0xEF, 0x8F});
        expected.insert(expected.end(), positive.begin(), positive.end());
    }
    EXPECT_EQ(Drain(port), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pulses, PulseTest,
    testing::Values(PulseCase{"Break25", 25, 0, 0, nullptr, true},
                    PulseCase{"Break5", 5, 0, 0, nullptr, false},
                    PulseCase{"Break45", 45, 0, 0, nullptr, false},
                    PulseCase{"Break25OutsideANarrowWindow", 25, 0, 0, "wake 36 40", false},
                    PulseCase{"Break31InsideIt", 31, 0, 0, "wake 30 40", true},
                    PulseCase{"ZeroAt360Baud", 0, 0x00, 360, nullptr, true},
                    PulseCase{"F0At200Baud", 0, 0xF0, 200, nullptr, true},
                    PulseCase{"F0At400BaudIsTooShort", 0, 0xF0, 400, nullptr, false},
                    PulseCase{"ZeroAt200BaudIsTooLong", 0, 0x00, 200, nullptr, false},
                    PulseCase{"ZeroAt360BaudOutsideANarrowWindow", 0, 0x00, 360, "wake 36 40", false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(LowTime, IsTheStartBitAndTheLowOrderZeroBits) {
    using namespace std::chrono_literals;
    EXPECT_EQ(std::chrono::round<std::chrono::microseconds>(VirtualAdapter::LowTime(0x00, 360)), 25000us);
    EXPECT_EQ(std::chrono::round<std::chrono::microseconds>(VirtualAdapter::LowTime(0xF0, 200)), 25000us);
    EXPECT_EQ(std::chrono::round<std::chrono::microseconds>(VirtualAdapter::LowTime(0x01, 1000)), 1000us);
    EXPECT_EQ(std::chrono::round<std::chrono::microseconds>(VirtualAdapter::LowTime(0x80, 1000)), 8000us);
}

class NoTuningDialog : public TuningView {
public:
    void BeginTuning(int) override {}
    void StepTuning() override {}
    void EndTuning(bool, int) override {}
};

// The link and the tuning on a car whose units wake only on a narrow band of pulse widths.
class NarrowWindowTest : public testing::Test {
protected:
    void Car(const char* window) {
        auto parsed = ParseCarFile(CarText().Line(window).Ident(0x10, 0x9A, "I203E").Text());
        ASSERT_TRUE(parsed.Car) << DescribeErrors(parsed.Errors);
        car_ = parsed.Car;
        link_.SetPortFactory([this](const std::string&) { return std::make_shared<VirtualPort>(car_); });
        link_.SetPortOverride("sim");
        settings_.Set(SettingId::ConnectAttempts, 1);
    }

    std::shared_ptr<VirtualCar> car_;
    SettingsInEffect settings_;
    RecordingNotifier notifier_;
    TCOMPortFunc link_{settings_, notifier_};
};

TEST_F(NarrowWindowTest, OnlyTheSweepReachesIt) {
    // Far from the nominal width, so that a pulse stretched by a busy machine still falls outside.
    Car("@wake 36 40");
    settings_.Set(SettingId::PulseWidth, 25);
    ASSERT_EQ(link_.OpenPort(), PortStatus::Opened);
    settings_.Set(SettingId::InitCycle, 0);
    EXPECT_EQ(link_.StartCommunication(0x10), 0) << "25 ms is outside the window";
    EXPECT_TRUE(link_.EchoOk());
    settings_.Set(SettingId::InitCycle, 13);
    EXPECT_EQ(link_.StartCommunication(0x10), 1) << "the sweep from 38 ms down";
    link_.ClosePort();
}

TEST_F(NarrowWindowTest, TheTuningFindsAWidthInsideIt) {
    // Near the top of the tuning's range, so that few widths fail before it (each costs a second).
    Car("@wake 36 38");
    NoTuningDialog dialog;
    InitParam_Thread tuning(link_, dialog);
    tuning.Start();
    tuning.Join();
    ASSERT_TRUE(tuning.Found);
    EXPECT_GE(tuning.Width, 36);
    EXPECT_LE(tuning.Width, 38);
    EXPECT_TRUE(notifier_.Messages().empty());
}

} // namespace
} // namespace velmotra::test
