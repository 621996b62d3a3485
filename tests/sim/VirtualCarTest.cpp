/*
 * Checks how VirtualCar opens, keeps and ends a session with one scripted unit at 0x10, and how a
 * FaultPlan reshapes that unit's answer. CarWith turns fault directives into a plan and builds the
 * car. Identify sends a woken StartCommunication (81) and then the identification request 1A 9A at
 * the same instant. Request returns the answer as bursts, each a gap and its bytes, which the
 * parameterised cases compare one by one.
 */
#include "SimFixture.h"

#include "sim/Faults.h"
#include "sim/ScriptedUnit.h"

#include <gtest/gtest.h>

namespace velmotra::test {
namespace {

using Clock = VirtualCar::Clock;
using namespace std::chrono_literals;

const Bytes Ident = AnswerFrame(0x10, Bytes{0x5A, 0x9A, 'A', 'B', 'C'});

std::shared_ptr<VirtualCar> CarWith(const std::vector<std::string>& directives) {
    FaultPlan plan;
    for (const auto& directive : directives)
        EXPECT_EQ(ApplyFaultDirective(plan, directive), std::nullopt) << directive;
    auto car = std::make_shared<VirtualCar>(plan);
    auto unit = std::make_unique<ScriptedUnit>(0x10);
    unit->Add({0x1A, 0x9A}, Ident);
    car->Add(std::move(unit));
    return car;
}

// The start's answer is dropped, so every FaultCase lists only the bursts of the identification
// answer. Both requests share now, so no silence passes between them.
std::vector<Burst> Identify(VirtualCar& car, Clock::time_point now = Clock::now()) {
    car.Request(RequestFrame(0x10, {0x81}), true, now);
    return car.Request(RequestFrame(0x10, {0x1A, 0x9A}), false, now);
}

TEST(VirtualCar, OnlyAWokenUnitStartsAndOnlyAStartedUnitAnswers) {
    auto car = CarWith({});
    const auto now = Clock::now();
    EXPECT_TRUE(car->Request(RequestFrame(0x10, {0x1A, 0x9A}), false, now).empty()) << "no session yet";
    EXPECT_TRUE(car->Request(RequestFrame(0x10, {0x81}), false, now).empty()) << "not woken";
    EXPECT_FALSE(car->Request(RequestFrame(0x10, {0x81}), true, now).empty());
    EXPECT_FALSE(car->Request(RequestFrame(0x10, {0x1A, 0x9A}), false, now + 1s).empty());
    // Answered at now + 1 s but not six seconds later, so the silence limit lies under six
    // seconds.
    EXPECT_TRUE(car->Request(RequestFrame(0x10, {0x1A, 0x9A}), false, now + 7s).empty())
        << "the session ends when the tester is silent too long";
    car->Request(RequestFrame(0x10, {0x81}), true, now + 8s);
    // After a fresh start, 82 is answered, and at the same instant the identification request is
    // no longer answered.
    EXPECT_FALSE(car->Request(RequestFrame(0x10, {0x82}), false, now + 8s).empty());
    EXPECT_TRUE(car->Request(RequestFrame(0x10, {0x1A, 0x9A}), false, now + 8s).empty()) << "stopped";
}

struct FaultCase {
    const char* Name;
    std::vector<std::string> Directives;
    std::vector<Burst> Expected;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.Name;
}

class FaultTest : public testing::TestWithParam<FaultCase> {};

TEST_P(FaultTest, ShapesTheAnswer) {
    auto car = CarWith(GetParam().Directives);
    const auto bursts = Identify(*car);
    ASSERT_EQ(bursts.size(), GetParam().Expected.size());
    for (std::size_t i = 0; i < bursts.size(); ++i) {
        EXPECT_EQ(bursts[i].Gap, GetParam().Expected[i].Gap) << i;
        EXPECT_EQ(bursts[i].Data, GetParam().Expected[i].Data) << i;
    }
}

// Takes a copy and needs a non-empty frame; here it makes Ident with its last byte, the checksum,
// one higher.
Bytes WithLast(Bytes bytes, std::uint8_t last) {
    bytes.back() = last;
    return bytes;
}

const Bytes Pending = AnswerFrame(0x10, Bytes{0x7F, 0x1A, 0x78});

// A Burst's gap comes before its bytes. It is 25 ms by default, the slow value instead when one is
// given, and 120 ms between pending frames when that is given. With "pending 10" alone, one
// pending frame comes and the answer follows 50 ms later. Directives name an address, so "silent
// 11" leaves 0x10 unchanged.
INSTANTIATE_TEST_SUITE_P(
    Faults, FaultTest,
    testing::Values(
        FaultCase{"None", {}, {{25ms, Ident}}}, FaultCase{"Silent", {"silent 10"}, {}},
        FaultCase{"NoAdapter", {"no-adapter"}, {}},
        FaultCase{"OtherUnitSilent", {"silent 11"}, {{25ms, Ident}}},
        FaultCase{"BadChecksum",
                  {"bad-checksum 10"},
                  {{25ms, WithLast(Ident, static_cast<std::uint8_t>(Ident.back() + 1))}}},
        FaultCase{"Truncate", {"truncate 10 3"}, {{25ms, Bytes(Ident.begin(), Ident.end() - 3)}}},
        FaultCase{"Slow", {"slow 10 600"}, {{600ms, Ident}}},
        FaultCase{"PendingSpread", {"pending 10 2 120"}, {{25ms, Pending}, {120ms, Pending}, {120ms, Ident}}},
        FaultCase{"SlowAndPending", {"slow 10 300", "pending 10"}, {{300ms, Pending}, {50ms, Ident}}}),
    [](const auto& info) { return std::string(info.param.Name); });

// Only the answer's prefix is compared, since the five added bytes are not fixed here.
TEST(VirtualCar, GarbageFollowsTheAnswer) {
    auto car = CarWith({"garbage 10 5"});
    const auto bursts = Identify(*car);
    ASSERT_EQ(bursts.size(), 1u);
    ASSERT_EQ(bursts[0].Data.size(), Ident.size() + 5);
    EXPECT_TRUE(std::equal(Ident.begin(), Ident.end(), bursts[0].Data.begin()));
}

TEST(VirtualCar, TheLineGoesDeadAfterSomeExchanges) {
    // dead-after 3 allows three answered requests: the start, the identification and one more.
    auto car = CarWith({"dead-after 3"});
    const auto now = Clock::now();
    EXPECT_FALSE(Identify(*car, now).empty()); // two answered: the start and the identification
    EXPECT_FALSE(car->Request(RequestFrame(0x10, {0x1A, 0x9A}), false, now).empty());
    EXPECT_TRUE(car->Request(RequestFrame(0x10, {0x1A, 0x9A}), false, now).empty());
}

TEST(Faults, MalformedDirectivesAreRefused) {
    FaultPlan plan;
    // Each is refused for one reason: too few or too many numbers, a slow delay of 901, an address
    // that is not a number, an unknown word, a stray argument, a wake window whose low end is
    // above its high end, starts at zero or ends above 1000.
    for (const char* bad : {"slow 10", "slow 10 901", "slow zz 10", "teleport 10", "no-adapter 3",
                            "pending 10 1 2 3", "wake 30", "wake 32 30", "wake 0 30", "wake 30 1001"})
        EXPECT_TRUE(ApplyFaultDirective(plan, bad).has_value()) << bad;
}

} // namespace
} // namespace velmotra::test
