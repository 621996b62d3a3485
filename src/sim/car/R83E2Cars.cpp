// The virtual engines of the R83 and E2 families: the shared engine model's quantities for their live and
// ADC records, and one car for each type.

#include "EngineCars.h"
#include "EngineQuantities.h"

#include <algorithm>
#include <cmath>

namespace velmotra {

namespace {

using namespace quantity;

// Parameters 0 and 2 to 11 mean the same in the R83 and E2 families.
constexpr Quantity CommonLive[] = {
    {0, [](const State& s) { return s.CoolantC; }},
    {2, [](const State& s) { return s.ThrottlePct; }},
    {3, [](const State& s) { return s.Rpm; }},
    {4, [](const State& s) { return s.Rpm; }},
    {5, IdlePosition},
    {6, IdlePosition},
    {7, [](const State& s) { return 1.0 + 0.02 * std::sin(s.InjectionMs * 10); }},
    {8, Advance},
    {9, [](const State&) { return 0.0; }},
    {10, [](const State& s) { return s.BatteryV; }},
    {11, [](const State& s) { return s.IdleTargetRpm; }},
};

// These are the R83 parameters beyond the common ones. Their numbers never repeat one in
// CommonLive, and no quantity is given for 17, 19, 20, 22 to 25 or 27 to 30.
constexpr Quantity R83Live[] = {
    {1, [](const State&) { return 0.0; }},
    {12, [](const State& s) { return s.InjectionMs; }},
    {13, [](const State& s) { return s.AirFlowKgH; }},
    {14, CyclicAir},
    {15, FuelPerHour},
    {16, [](const State&) { return 0.0; }},
    {18, [](const State&) { return 1.0; }},
    {21, [](const State& s) { return Warm(s) ? 1.0 : 0.0; }},
    {26, [](const State&) { return 1.0; }},
    {31, [](const State& s) { return OxygenVolts(s) > 0.45 ? 1.0 : 0.0; }},
    {32, [](const State& s) { return OxygenVolts(s) > 0.45 ? 1.0 : 0.0; }},
    {33, [](const State&) { return double{0x5A3C}; }},
};

// Parameter 1 wavers by up to 0.3 around 14.7 once Warm holds. While cold it stays at 13.5, which
// is 14.7 − 1.2.
constexpr Quantity E2Live[] = {
    {1, [](const State& s) { return 14.7 + (Warm(s) ? 0.3 * std::sin(s.InjectionMs * 40) : -1.2); }},
    {12, OxygenVolts},
    {13, [](const State& s) { return Warm(s) ? 1.0 : 0.0; }},
    {14, [](const State&) { return 1.0; }},
    {15, [](const State& s) { return s.InjectionMs; }},
    {16, [](const State& s) { return s.AirFlowKgH; }},
    {17, CyclicAir},
    {18, FuelPerHour},
    {19, [](const State&) { return 0.0; }},
    {21, [](const State&) { return 1.0; }},
    {24, [](const State& s) { return Warm(s) ? 1.0 : 0.0; }},
};
// The plain E2 types end with a fixed value at parameter 35. The extended tail puts intake air
// temperature there instead and adds parameters 36 and 37.
constexpr Quantity E2Tail[] = {{35, [](const State&) { return double{0x5A3C}; }}};
constexpr Quantity E2ExtendedTail[] = {
    {35, [](const State& s) { return s.IntakeAirC; }},
    {36, [](const State&) { return 2.0; }},
    {37, [](const State&) { return double{0x6B4D}; }},
};

// Sensor voltages: the coolant sensor's falls as the engine warms, the air-flow meter's follows the flow.
constexpr Quantity AdcValues[] = {
    {0, [](const State& s) { return 0.6 + 0.05 * std::sin(s.Rpm); }},
    {1, [](const State& s) { return 3.9 - 2.4 * (1 - Coldness(s)); }},
    {2, [](const State& s) { return 1.0 + s.AirFlowKgH / 40; }},
    {3, [](const State& s) { return s.BatteryV; }},
    {4, OxygenVolts},
    {5, [](const State& s) { return 0.5 + s.ThrottlePct * 0.04; }},
    {6, [](const State& s) { return 2.8 - s.IntakeAirC / 40; }},
};

// Every type's ADC record has this length, although AdcValues fills only channels 0 to 6.
constexpr std::size_t AdcSize = 9;
// Each live length is one more than the highest parameter number in its set: R83 goes up to 33,
// giving 34; E2 goes up to 35, giving 36; the extended set goes up to 37, giving 38. Adding a
// parameter past the top means raising the matching length.
constexpr RecordLength R83Lengths[] = {{0x01, 34}, {0x03, AdcSize}};
constexpr RecordLength E2Lengths[] = {{0x01, 36}, {0x03, AdcSize}};
constexpr RecordLength E2ExtendedLengths[] = {{0x01, 38}, {0x03, AdcSize}};

// Params joins several quantity lists into one record. CommonLive and AdcValues are shared by all
// three sets, so changing them changes every type in this family.
constexpr VirtualRecords R83Records{
    .Params = {CommonLive, R83Live}, .Adc = {AdcValues}, .Lengths = R83Lengths};
constexpr VirtualRecords E2Records{
    .Params = {CommonLive, E2Live, E2Tail}, .Adc = {AdcValues}, .Lengths = E2Lengths};
constexpr VirtualRecords E2ExtendedRecords{
    .Params = {CommonLive, E2Live, E2ExtendedTail}, .Adc = {AdcValues}, .Lengths = E2ExtendedLengths};

} // namespace

// The array is a function-local static, so the span returned from it stays valid after the call.
std::span<const EngineCarEntry> R83E2Cars() {
    // Each entry pairs a name, a description and a number with the engine data. The engine data's
    // first field repeats that number, and the three record sets are reused across types.
    static const EngineCarEntry entries[] = {
        {{"m154r83", "ВАЗ 2110, Bosch М1.5.4 R83 (тип 1)", 1},
         {1, 0x10, "M1V07B12", "XTA21100030000001", "ВАЗ 2110", R83Records}},
        {{"m154e2", "ВАЗ 2111, Bosch М1.5.4 E2 (тип 2)", 2},
         {2, 0x10, "M1V03C04", "XTA21110040000002", "ВАЗ 2111", E2Records}},
        {{"j51r83", "ВАЗ 21093, Январь 5.1 R83 (тип 7)", 7},
         {7, 0x10, "J5V07K21", "XTA21093020000007", "ВАЗ 21093", R83Records}},
        {{"j51e2", "ВАЗ 2115, Январь 5.1 E2 (тип 8)", 8},
         {8, 0x10, "J5V03L05", "XTA21150050000008", "ВАЗ 2115", E2Records}},
        {{"j72e2", "ВАЗ 21124, Январь 7.2 E2 (тип 9)", 9},
         {9, 0x10, "A203E014", "XTA21124060000009", "ВАЗ 21124", E2ExtendedRecords}},
        {{"vs51r83", "ВАЗ 2107, Ителма VS5.1 R83 (тип 11)", 11},
         {11, 0x10, "V5V07A02", "XTA21070030000011", "ВАЗ 2107", R83Records}},
        {{"vs51e2", "ВАЗ 21214, Ителма VS5.1 E2 (тип 12)", 12},
         {12, 0x10, "V5V03B11", "XTA21214050000012", "ВАЗ 21214", E2Records}},
    };
    return entries;
}

} // namespace velmotra
