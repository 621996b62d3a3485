/*
 * Checks the simulated car from the side that talks to it: each built-in unit must answer
 * StartCommunication on a wake-up request, then answer with the bytes that detection reads, while
 * addresses with no unit stay silent. The engine model is sampled over time to check that it warms
 * up and idles near its target. Each named car is asked for identification 1A 9A, and the text
 * after the two echo bytes must classify as the expected engine. The security test drives the seed
 * and key exchange of service 27 against one named car, and then checks that a second named car
 * has no such exchange.
 */
#include "SimFixture.h"

#include "shell/EngineClassification.h"
#include "sim/car/BuiltInCar.h"
#include "sim/car/EngineModel.h"
#include "sim/car/NamedCars.h"

#include "engine/EngineTypeCases.h"
#include "engine/SecurityKey.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <string_view>
#include <vector>

namespace velmotra::test {
namespace {

using Clock = VirtualCar::Clock;
using namespace std::chrono_literals;

// One identification or read request sent to one unit, with the text that its answer must carry at
// a known offset in the data.
struct Probe {
    std::uint8_t Address;
    Bytes Request;
    std::size_t At;       // data byte where the expected text begins
    std::string Expected; // bytes as the unit stores them
};

// Lets gtest name a failing case by its address and second request byte in hex; every probe has a
// request of at least two bytes.
void PrintTo(const Probe& p, std::ostream* os) {
    *os << std::hex << int(p.Address) << " " << int(p.Request[1]);
}

class BuiltInCarTest : public testing::TestWithParam<Probe> {};

// What detection reads from each unit of the built-in car, at the data byte it reads it from.
TEST_P(BuiltInCarTest, UnitsAnswerWhatDetectionReads) {
    auto car = MakeBuiltInCar(Clock::now());
    const auto& p = GetParam();
    const auto now = Clock::now();
    // The wake flag and 0x81 open the session first, because the request that follows is only
    // answered inside an open session.
    ASSERT_FALSE(car->Request(RequestFrame(p.Address, {0x81}), true, now).empty());
    const auto bursts = car->Request(RequestFrame(p.Address, p.Request), false, now);
    ASSERT_EQ(bursts.size(), 1u);
    const auto data = RequestData(bursts[0].Data);
    // Makes sure the slice below stays inside the data before it is compared.
    ASSERT_GE(data.size(), p.At + p.Expected.size());
    // A positive answer echoes the service id plus 0x40, for example 0x1A gives 0x5A and 0x21
    // gives 0x61.
    EXPECT_EQ(data[0], p.Request[0] + 0x40);
    EXPECT_EQ(std::string(data.begin() + static_cast<long>(p.At),
                          data.begin() + static_cast<long>(p.At + p.Expected.size())),
              p.Expected);
}

// Instances are named Unit0 to Unit8 by their position in the list.
INSTANTIATE_TEST_SUITE_P(
    Units, BuiltInCarTest,
    testing::Values(Probe{0x10, {0x1A, 0x9A}, 2, "B118D"},              // Bosch M7.9.7, EURO3
                    Probe{0x10, {0x1A, 0x97}, 2, "\xC2\xC0\xC7"},       // "ВАЗ" in the Cyrillic code page
                    Probe{0x10, {0x21, 0xA0}, 4, std::string(1, '\0')}, // immobilizer armed
                    Probe{0xC0, {0x1A, 0x80}, 3, "M62A0"},              // APS-6, not 6.1
                    Probe{0xA1, {0x1A, 0x80}, 2, "11196"},              // body electronics
                    Probe{0xB1, {0x1A, 0x80}, 4, "\xB5"},               // Panasonic climate
                    Probe{0x30, {0x1A, 0x80}, 19, "11180-3450010-02"},  // EMUR, Kaluga
                    Probe{0x22, {0x1A, 0x80}, 15, "ABS8.0"},            // ABS
                    Probe{0x2C, {0x21, 0x80}, 2, "\x11\x83\x82\x40\x10"}), // airbag part number
    [](const auto& info) { return "Unit" + std::to_string(info.index); });

TEST(BuiltInCar, EveryUnitAnswersTesterPresent) {
    auto car = MakeBuiltInCar(Clock::now());
    // Covers 0xA0 as well, which no probe above reads.
    for (std::uint8_t address : {0x10, 0xC0, 0xA1, 0xA0, 0xB1, 0x30, 0x22, 0x2C}) {
        const auto now = Clock::now();
        ASSERT_FALSE(car->Request(RequestFrame(address, {0x81}), true, now).empty()) << int(address);
        const auto bursts = car->Request(RequestFrame(address, {0x3E}), false, now);
        ASSERT_EQ(bursts.size(), 1u) << int(address);
        // TesterPresent 0x3E gets the plain positive answer 0x7E with no further data.
        EXPECT_EQ(bursts[0].Data, AnswerFrame(address, Bytes{0x7E})) << int(address);
    }
}

TEST(BuiltInCar, AbsentAddressesAreSilent) {
    auto car = MakeBuiltInCar(Clock::now());
    // An empty result even for the wake-up StartCommunication means that no unit sits at that
    // address.
    for (std::uint8_t address : {0x11, 0x41, 0x04, 0x60, 0x1F})
        EXPECT_TRUE(car->Request(RequestFrame(address, {0x81}), true, Clock::now()).empty()) << int(address);
}

TEST(EngineModel, WarmsUpAndIdlesPlausibly) {
    const auto start = Clock::now();
    const EngineModel engine(start);
    double lastCoolant = -100;
    // Samples every 7 s up to 20 minutes: coolant must rise at every sample, rpm must stay within
    // 30 of the idle target, and the battery must stay between 13.5 and 14.5 V.
    for (int s = 0; s <= 1200; s += 7) {
        const auto state = engine.At(start + std::chrono::seconds(s));
        EXPECT_GT(state.CoolantC, lastCoolant) << s;
        lastCoolant = state.CoolantC;
        EXPECT_NEAR(state.Rpm, state.IdleTargetRpm, 30) << s;
        EXPECT_GT(state.BatteryV, 13.5);
        EXPECT_LT(state.BatteryV, 14.5);
    }
    // The cold idle target must exceed the idle target at 20 minutes by more than 300 rpm.
    EXPECT_GT(engine.At(start).IdleTargetRpm, engine.At(start + 20min).IdleTargetRpm + 300)
        << "cold idle is higher";
    EXPECT_NEAR(engine.At(start + 30min).CoolantC, 90, 1);
    // Two samples half a second apart must differ, so the idle speed is not a constant.
    EXPECT_NE(engine.At(start + 1s).Rpm, engine.At(start + 1500ms).Rpm) << "idle speed hunts";
}

} // namespace
} // namespace velmotra::test

namespace velmotra::test {
namespace {

// Each named car's engine identifies itself so that detection shows its type.
TEST(NamedCars, EachEngineClassifiesAsItsType) {
    // Each engine type's car, and the cars built around other units.
    std::vector<std::pair<const char*, const char*>> expected;
    // Each engine type case pairs a car name with the line that classification must produce for
    // it.
    for (const auto& c : EngineTypeCases)
        expected.emplace_back(c.Car, c.Detected);
    expected.emplace_back("kalina", "Bosch 7.9.7 EURO3");
    // The power steering cars carry the Priora's engine.
    expected.emplace_back("emur-daaz", "Bosch 7.9.7 EURO3");
    expected.emplace_back("mando", "Bosch 7.9.7 EURO3");
    // Cars built for another unit carry no engine (type 0).
    const auto cars = NamedCars();
    // Equates the count of named cars with a nonzero engine type with the length of the list, so a
    // new car with an engine that is not listed here fails the test.
    ASSERT_EQ(
        std::count_if(cars.begin(), cars.end(), [](const NamedCar& car) { return car.EngineType != 0; }),
        std::ssize(expected));
    for (const auto& [name, line] : expected) {
        auto car = MakeNamedCar(name, Clock::now());
        ASSERT_TRUE(car) << name;
        const auto now = Clock::now();
        // The MP7.0 units answer at 0x11 only, where the detection tries next.
        const std::uint8_t address = std::string_view(name).starts_with("mp70") ? 0x11 : 0x10;
        // Checks both ways: the mp70 cars must be silent at 0x10, and every other car must answer
        // there.
        EXPECT_TRUE(car->Request(RequestFrame(0x10, {0x81}), true, now).empty() == (address == 0x11)) << name;
        ASSERT_FALSE(car->Request(RequestFrame(address, {0x81}), true, now).empty()) << name;
        const auto bursts = car->Request(RequestFrame(address, {0x1A, 0x9A}), false, now);
        ASSERT_EQ(bursts.size(), 1u) << name;
        const auto data = RequestData(bursts[0].Data);
        // Data from index 2 onward skips the 5A 9A echo and leaves the identification text that
        // ClassifyEngine reads.
        EXPECT_EQ(ClassifyEngine(std::string(data.begin() + 2, data.end())), std::optional<std::string>(line))
            << name;
    }
    // An unknown name gives a null car.
    EXPECT_FALSE(MakeNamedCar("no-such-car", Clock::now()));
}

// The 11MT keeps its live records locked until a key made from its latest seed comes back.
TEST(NamedCars, OnlyTheMikas11MTAnd11ETLockTheirLiveRecordsUntilSecurityAccess) {
    auto car = MakeNamedCar("m11mt", Clock::now());
    ASSERT_TRUE(car);
    // Returns the data bytes of a single answer burst, or an empty Bytes when there were none or
    // several.
    const auto ask = [&](Bytes request) {
        const auto bursts = car->Request(RequestFrame(0x10, request), false, Clock::now());
        if (bursts.size() != 1) return Bytes{};
        const auto data = RequestData(bursts[0].Data);
        return Bytes(data.begin(), data.end());
    };
    ASSERT_FALSE(car->Request(RequestFrame(0x10, {0x81}), true, Clock::now()).empty());
    // While locked, the live record read is refused with the negative answer 7F 21 33.
    EXPECT_EQ(ask({0x21, 0x07}), (Bytes{0x7F, 0x21, 0x33}));
    // A key sent before any seed was asked for is refused with code 35.
    EXPECT_EQ(ask({0x27, 0x02, 0, 0, 0, 0}), (Bytes{0x7F, 0x27, 0x35})) << "no seed asked for";

    const auto keyFor = [](const Bytes& seedAnswer) {
        // The seed is read big-endian from the answer 67 01 s s s s, so 67 01 12 34 56 78 gives
        // 0x12345678, and the key goes back big-endian in the same way.
        const std::uint32_t seed = std::uint32_t{seedAnswer[2]} << 24 | std::uint32_t{seedAnswer[3]} << 16 |
                                   std::uint32_t{seedAnswer[4]} << 8 | seedAnswer[5];
        const std::uint32_t key = SecurityKeyOf(seed);
        return Bytes{0x27,
                     0x02,
                     static_cast<std::uint8_t>(key >> 24),
                     static_cast<std::uint8_t>(key >> 16),
                     static_cast<std::uint8_t>(key >> 8),
                     static_cast<std::uint8_t>(key)};
    };
    const Bytes first = ask({0x27, 0x01});
    ASSERT_EQ(first.size(), 6u);
    EXPECT_EQ(first[0], 0x67);
    auto wrong = keyFor(first);
    // Flipping the lowest bit of the key makes it wrong for this seed.
    wrong[5] ^= 0x01;
    EXPECT_EQ(ask(wrong), (Bytes{0x7F, 0x27, 0x35}));
    // After one wrong key, even the right key for the same seed is refused, so a fresh seed is
    // needed.
    EXPECT_EQ(ask(keyFor(first)), (Bytes{0x7F, 0x27, 0x35})) << "a seed answers one key only";
    EXPECT_EQ(ask({0x21, 0x07}), (Bytes{0x7F, 0x21, 0x33}));

    const Bytes second = ask({0x27, 0x01});
    ASSERT_EQ(second.size(), 6u);
    EXPECT_NE(second, first);
    EXPECT_EQ(ask(keyFor(second)), (Bytes{0x67, 0x02}));
    const auto live = ask({0x21, 0x07});
    // Once unlocked, record 07 comes back as 64 data bytes, with the record number echoed at index
    // 1.
    ASSERT_EQ(live.size(), 64u);
    EXPECT_EQ(live[1], 0x07);
    // Starting communication again begins a new session, which drops the unlock.
    ASSERT_FALSE(car->Request(RequestFrame(0x10, {0x81}), true, Clock::now()).empty());
    EXPECT_EQ(ask({0x21, 0x07}), (Bytes{0x7F, 0x21, 0x33})) << "a new session starts locked";

    // The 11E2 has no security access: its records come at once and service 27 is not supported.
    car = MakeNamedCar("m11e2", Clock::now());
    ASSERT_FALSE(car->Request(RequestFrame(0x10, {0x81}), true, Clock::now()).empty());
    EXPECT_EQ(ask({0x27, 0x01}), (Bytes{0x7F, 0x27, 0x11}));
    // Records are readable at once, without any key.
    EXPECT_EQ(ask({0x21, 0x01}).size(), 64u);
}

} // namespace
} // namespace velmotra::test
