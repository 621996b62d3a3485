/*
 * Checks that the virtual immobilizers answer a key-record read with exactly the expected bytes.
 * The Aps6 cases ask the unit object directly and compare whole answer frames. The Aps61 cases go
 * through the complete virtual car: Ask builds a request frame, passes it to the car and strips
 * the first burst back to its data. Each case is one KeyRecord, printed by address and local id
 * when it fails.
 */
#include "link/Frame.h"
#include "sim/VirtualCar.h"
#include "sim/car/VirtualImmobilizer.h"

#include <gtest/gtest.h>

namespace velmotra::test {
namespace {

using Clock = VirtualCar::Clock;

// The virtual immobilizers build their key records from the grid's rows run backwards: the records must
// come out whole, as long as the rows read and no longer, since the trace logs show every byte.
struct KeyRecord {
    // The unit address the answer must come from.
    std::uint8_t Address;
    Bytes Data; // 61 <lid> ...
};

// Lets gtest name a failing case by its hex address and second data byte instead of dumping the
// whole record.
void PrintTo(const KeyRecord& r, std::ostream* os) {
    *os << std::hex << int(r.Address) << " " << int(r.Data[1]);
}

// The data of the car's answer to a request; empty when it gave none.
Bytes Ask(VirtualCar& car, std::uint8_t address, const Bytes& request, bool woken = false) {
    // The buffer is sized to the request plus five and then cut down to the length BuildFrame
    // reports it used.
    Bytes frame(request.size() + 5);
    frame.resize(static_cast<std::size_t>(BuildFrame(frame, address, request)));
    // Only the first burst is read; any later bursts the car returns are ignored.
    const auto bursts = car.Request(frame, woken, Clock::now());
    if (bursts.empty()) return {};
    const auto data = RequestData(bursts[0].Data);
    return {data.begin(), data.end()};
}

class Aps6KeyRecords : public testing::TestWithParam<KeyRecord> {};

TEST_P(Aps6KeyRecords, AreTheStoredValuesRunBackwards) {
    const auto unit = MakeVirtualAps6({}, Clock::now());
    // The record is requested by the data's second byte, the local id the answer echoes after 61.
    const Bytes request{0x21, GetParam().Data[1]};
    // The whole frame built from the address and the data is compared, so a wrong length or
    // address fails as well as wrong data.
    EXPECT_EQ(unit->Answer(request, Clock::now()), AnswerFrame(GetParam().Address, GetParam().Data));
}

INSTANTIATE_TEST_SUITE_P(Aps6, Aps6KeyRecords,
                         testing::Values(KeyRecord{0xC0, {0x61, 0x53, 0x4A, 0x7C}},
                                         KeyRecord{0xC0,
                                                   {0x61, 0x54, 0x06, 0x12, 0x34, 0xA1, 0xB2, 0xC3, 0xD4}},
                                         KeyRecord{0xC0, {0x61, 0x55, 0x03}},
                                         KeyRecord{0xC0, {0x61, 0x70, 0x0A, 0x1B, 0x2C, 0x3D}},
                                         KeyRecord{0xC0, {0x61, 0x73, 0x00, 0x00, 0x00, 0x00}},
                                         KeyRecord{0xC0, {0x61, 0x94, 0x00, 0x12, 0xD6, 0x87}}));

class Aps61KeyRecords : public testing::TestWithParam<KeyRecord> {};

TEST_P(Aps61KeyRecords, AreTheStoredValuesRunBackwards) {
    const auto car = MakeAps61Car(Clock::now());
    // A {0x81} request sent with woken set must draw an answer before the record is read. If it
    // draws none, the case stops before the comparison.
    ASSERT_FALSE(Ask(*car, GetParam().Address, {0x81}, true).empty());
    // Only the answer's data is compared here, not the frame around it.
    EXPECT_EQ(Ask(*car, GetParam().Address, {0x21, GetParam().Data[1]}), GetParam().Data);
}

// These cases use two addresses, C0 and A1, both asked through the same car.
INSTANTIATE_TEST_SUITE_P(Aps61, Aps61KeyRecords,
                         testing::Values(KeyRecord{0xC0,
                                                   {0x61, 0x54, 0x04, 0x0F, 0x2E, 0x10, 0x20, 0x30, 0x40}},
                                         KeyRecord{0xC0, {0x61, 0x55, 0x04}},
                                         KeyRecord{0xC0, {0x61, 0x74, 0x00, 0x00, 0x00, 0x00}},
                                         KeyRecord{0xC0, {0x61, 0x93, 0x41, 0x50, 0x53, 0x61}},
                                         KeyRecord{0xA1, {0x61, 0x71, 0x10, 0x20, 0x30, 0x41}},
                                         KeyRecord{0xA1, {0x61, 0x74, 0xFF, 0xFF, 0xFF, 0xFF}}));

} // namespace
} // namespace velmotra::test
