// The virtual engines of the Bosch families (M7.9.7 with M73, MP7.0, ME17.9.7 with M74): the shared engine
// model's quantities for their records, and one car for each type.

#include "EngineCars.h"
#include "EngineQuantities.h"

#include <algorithm>
#include <cmath>

namespace velmotra {

namespace {

using namespace quantity;

// A value the unit holds still, as numerator over denominator.
template <int Numerator, int Denominator = 1> double Steady(const State&) {
    // The numerator is cast to double before dividing, so Steady<3, 2> gives 1.5 rather than the
    // integer 1, and Steady<-43, 10> gives -4.3.
    return static_cast<double>(Numerator) / Denominator;
}

// The complement of Warm: 1 while the coolant is at or below 60 °C, 0 above it.
double Cold(const State& s) {
    return 1.0 - Warm(s);
}
// The fans come on only when the engine runs hot.
double Hot(const State& s) {
    // The model's coolant rises towards 90 °C from below at its default ambient of 18 °C, so under
    // that model this reads 0.
    return s.CoolantC > 97 ? 1.0 : 0.0;
}
double Rpm(const State& s) {
    return s.Rpm;
}
double IdleTarget(const State& s) {
    return s.IdleTargetRpm;
}
double Coolant(const State& s) {
    return s.CoolantC;
}
double IntakeAir(const State& s) {
    return s.IntakeAirC;
}
double Battery(const State& s) {
    return s.BatteryV;
}
double Throttle(const State& s) {
    return s.ThrottlePct;
}
double Injection(const State& s) {
    return s.InjectionMs;
}
double AirFlow(const State& s) {
    return s.AirFlowKgH;
}
// What the idle controller has still to make up, in percent of torque.
double IdleError(const State& s) {
    // Signed, so a speed above target gives a negative value. The model's speed swings at most 25
    // rpm around the target, so this stays within ±0.5; 815 rpm against 840 gives 0.5.
    return (s.IdleTargetRpm - s.Rpm) / 50;
}
// The relative air charge: the air per revolution against a full cylinder.
double LoadPct(const State& s) {
    // The max guards against a zero or negative speed. Warm idle at 9.5 kg/h and 840 rpm gives 9.5
    // / 840 * 1800 ≈ 20.4.
    return s.AirFlowKgH / std::max(s.Rpm, 1.0) * 1800;
}
// The load as the MP7.0 units keep it, a base injection time.
double LoadMs(const State& s) {
    // Same air per revolution as LoadPct on a smaller factor: 9.5 kg/h at 840 rpm gives about
    // 1.58.
    return s.AirFlowKgH / std::max(s.Rpm, 1.0) * 140;
}
double Correction(const State& s) {
    // Stays between 0.98 and 1.02, moving with the injection time.
    return 1.0 + 0.02 * std::sin(s.InjectionMs * 10);
}
double PurgePct(const State& s) {
    // Purge is 0 until the engine counts as warm, then a flat 12.
    return 12 * Warm(s);
}
double CoolantSensorVolts(const State& s) {
    // Falls as the engine warms: 3.9 V fully cold (coldness 1), 1.5 V warm (coldness 0).
    return 3.9 - 2.4 * (1 - Coldness(s));
}
double AirFlowSensorVolts(const State& s) {
    // 9.5 kg/h at warm idle gives about 1.24 V; the extra cold-start air raises it.
    return 1.0 + s.AirFlowKgH / 40;
}
double IntakeSensorVolts(const State& s) {
    // Warmer air reads lower: 18 °C gives 2.35 V.
    return 2.8 - s.IntakeAirC / 40;
}

// M7.9.7 family: parameters 0 to 51 of all three types.
constexpr Quantity M797Common[] = {
    {0, Steady<2>},
    {1, Steady<18>},
    {2, Coolant},
    {3, IntakeAir},
    {4, Battery},
    {5, Steady<0>},
    {6, Throttle},
    {7, Rpm},
    {8, AirFlow},
    {9, Advance},
    {10, Steady<0>},
    {11, LoadPct},
    {12, LoadPct},
    {13, Steady<1>},
    {14, Injection},
    {15, IdleTarget},
    {16, IdlePosition},
    {17, AirFlow},
    {18, Steady<3, 2>},
    {19, OxygenVolts},
    {20, Correction},
    {21, Steady<1>},
    {22, PurgePct},
    {23, Steady<3, 4>},
    {24, Steady<5>},
    {25, Steady<6, 5>},
    {31, Steady<125, 10>},
    {32, FuelPerHour},
    {33, IdleError},
    {34, IdleError},
    {35, Steady<102, 100>},
    {36, Steady<4, 5>},
    {37, Steady<1>},
    {41, Steady<1>},
    {42, Hot},
    {44, Steady<1>},
    {45, Warm},
    {46, Warm},
    {48, Warm},
    {50, Warm},
    {51, Cold},
};
// Appended after M797Common for type 5, starting at 52; the EURO3 tail below starts at 53 and puts
// other values on the same numbers.
constexpr Quantity M797Euro2Tail[] = {
    {52, Steady<0x4C21>}, {53, Steady<1>}, {55, Steady<1>}, {56, Steady<1>}, {57, Warm}, {58, Steady<1>},
};
// Used by the EURO3 list, which types 6 and 13 share.
constexpr Quantity M797Euro3Tail[] = {
    {53, Warm},          {54, Warm},          {55, Rpm},       {56, Steady<13, 20>}, {57, Steady<6, 5>},
    {58, Steady<3, 20>}, {59, Steady<7, 20>}, {60, Steady<0>}, {61, Steady<0x5D17>}, {62, Steady<1>},
    {64, Steady<1>},     {65, Steady<1>},     {66, Warm},      {67, Steady<1>},
};
// The analog channels. Both M7.9.7 lists take all eleven from this one table.
constexpr Quantity M797Adc[] = {
    {0, Battery},     {1, CoolantSensorVolts}, {2, AirFlowSensorVolts}, {3, Steady<1, 2>},
    {4, OxygenVolts}, {5, IntakeSensorVolts},  {6, Steady<13, 20>},     {7, Steady<0>},
    {8, Steady<0>},   {9, Steady<280>},        {10, Steady<320>},
};

// MP7.0 family: parameters 0 to 18 of both types.
constexpr Quantity MP70Common[] = {
    {0, Steady<2>},
    {1, AirFlowSensorVolts},
    {2, LoadMs},
    {3, Battery},
    {4, Coolant},
    {5, Advance},
    {6, Steady<0>},
    {7, Throttle},
    {8, Steady<0>},
    {9, Rpm},
    {10, Injection},
    {11, IdlePosition},
    {12, Rpm},
    {13, [](const State& s) { return (s.IdleTargetRpm - s.Rpm) / 40; }},
    {14, Steady<1>},
    {15, IdleTarget},
    {16, AirFlow},
    {17, AirFlow},
    // The unit's own scale tops out below 58 for the sensor's full swing.
    {18, [](const State& s) { return OxygenVolts(s) * 50; }},
};
// Parameters 19 and 20 come from the bytes of 17 and 18.
constexpr Quantity MP70Euro2[] = {
    {21, Steady<102, 100>}, {22, PurgePct}, {24, Steady<1>}, {25, Steady<1>}, {28, Hot}, {29, Warm},
    {30, Steady<1>},        {31, Warm},     {32, Warm},      {33, Steady<1>},
};
// Continues after MP70Common from 23 on, with gaps where the type has no rows. The two split
// values at 28 and 30 and the whole-part values at 31 and 66 also get plain byte rows in
// MP70Euro3CarBytes.
constexpr Quantity MP70Euro3[] = {
    {23, Steady<30>},
    {24, Steady<1, 5>},
    {25, Steady<1205, 10>},
    {26, Steady<45>},
    {27, IntakeAir},
    {28, Steady<18>},
    {29, Steady<-43, 10>},
    {30, LoadMs},
    {31, Steady<1>},
    {32, Steady<32, 10>},
    {33, Steady<35, 10>},
    {36, Steady<180>},
    {37, Steady<190>},
    {38, Steady<175>},
    {39, Steady<185>},
    {40, Advance},
    {41, Advance},
    {42, Advance},
    {43, Advance},
    {44, Steady<1, 2>},
    {46, LoadMs},
    {48, Steady<3>},
    {49, Steady<40>},
    {50, Steady<12, 10000>},
    {51, Steady<1, 20>},
    {52, Steady<1, 10>},
    {53, Steady<1, 5>},
    {54, Steady<3, 20>},
    {55, Steady<-3, 10>},
    {56, Steady<3>},
    {57, Steady<12>},
    {59, Steady<1>},
    {60, Steady<1>},
    {62, Steady<1>},
    {64, Hot},
    {65, Steady<1>},
    {66, Warm},
    {74, Steady<1>},
    {75, Steady<1>},
    {76, Steady<1>},
    {77, Warm},
    {78, Warm},
    {82, Cold},
    {83, Warm},
    {84, Warm},
    {86, Warm},
    {87, Steady<1>},
    {88, Steady<1>},
    {89, Warm},
    {90, Steady<1>},
    {91, Steady<1>},
    {92, Steady<1>},
    {93, Steady<1>},
    {94, Steady<1>},
};
// The EURO3 unit's split and whole-part values cannot be run back through their own rows: the car writes
// their bytes through plain rows of its own, on slots past the type's parameters.
constexpr int CarSlot = 100;
// Each slot here is written by the row in MP70Euro3CarValues with the same slot number. The pairs
// CarSlot/CarSlot+1, +2/+3 and +4/+5 carry a 16-bit value split into high and low byte.
constexpr LayoutRow MP70Euro3CarBytes[] = {
    IntRow(CarSlot, Read::U8, 28),
    IntRow(CarSlot + 1, Read::U8, 38),
    IntRow(CarSlot + 2, Read::U8, 29),
    IntRow(CarSlot + 3, Read::U8, 39),
    IntRow(CarSlot + 4, Read::U8, 30),
    IntRow(CarSlot + 5, Read::U8, 40),
    FixedRow(CarSlot + 6, Read::U8, 31, 5, 1, 100.0 / 256),
    FixedRow(CarSlot + 7, Read::U8, 66, 5, 2, 1.0 / 64),
};
// The raw 16-bit numbers of the split values: lambda control output, air deviation factor, mixture factor.
double LambdaOutputRaw(const State& s) {
    // Centred on 32768. Cold it sits there exactly, and warm it swings by up to 3 %, about ±983
    // raw steps.
    return (1.0 + 0.03 * Warm(s) * std::sin(s.InjectionMs * 40)) * 32768;
}
double AirDeviationRaw(const State&) {
    // 2.05 * 64 = 131.2, which rounds to 131: high byte 0, low byte 131.
    return (0.05 + 2) * 64;
}
double MixtureFactorRaw(const State&) {
    // 128 raw: high byte 0, low byte 128.
    return 1.0 * 128;
}
// Round, clamp to 16 bits, then take the upper eight bits: 32768 gives 128, and 33751 gives 131.
template <double (*Raw)(const State&)> double HighByte(const State& s) {
    return std::floor(std::clamp(std::round(Raw(s)), 0.0, 65535.0) / 256);
}
// The remainder of the same clamped number after 256: 32768 gives 0, and 33751 gives 33751 - 131 *
// 256 = 215.
template <double (*Raw)(const State&)> double LowByte(const State& s) {
    return std::fmod(std::clamp(std::round(Raw(s)), 0.0, 65535.0), 256);
}
// The high byte of each raw number goes on the even slot and the low byte on the one after it, so
// the byte rows put the two halves back together.
constexpr Quantity MP70Euro3CarValues[] = {
    {CarSlot, HighByte<LambdaOutputRaw>},
    {CarSlot + 1, LowByte<LambdaOutputRaw>},
    {CarSlot + 2, HighByte<AirDeviationRaw>},
    {CarSlot + 3, LowByte<AirDeviationRaw>},
    {CarSlot + 4, HighByte<MixtureFactorRaw>},
    {CarSlot + 5, LowByte<MixtureFactorRaw>},
    {CarSlot + 6, PurgePct},
    // Warming up, the factor falls from 3 to 1.
    {CarSlot + 7, [](const State& s) { return 1 + 2 * Coldness(s); }},
};

// Channels 0 to 4, common to both MP7.0 types; each type appends its own channels from 5 on.
constexpr Quantity MP70Adc[] = {
    {0, Battery}, {1, CoolantSensorVolts}, {2, AirFlowSensorVolts}, {3, Steady<1, 2>}, {4, OxygenVolts},
};
// The EURO2 type has one extra channel.
constexpr Quantity MP70Euro2Adc[] = {{5, Steady<6, 5>}};
// The EURO3 type has three extra channels, 5 to 7.
constexpr Quantity MP70Euro3Adc[] = {{5, Steady<13, 20>}, {6, Steady<6, 5>}, {7, Steady<5, 2>}};

// ME17.9.7 family.
constexpr Quantity ME1797Live[] = {
    {0, Steady<2>},
    {1, Battery},
    {2, Coolant},
    {3, Rpm},
    {4, Steady<0>},
    {5, Advance},
    {6, Injection},
    // The electronic throttle holds the idle air itself.
    {7, [](const State& s) { return 2.4 + (s.IdleTargetRpm - s.Rpm) / 100 + 1.5 * Coldness(s); }},
    {8, Steady<0>},
    {9, LoadPct},
    {10, AirFlow},
    {11, Steady<1>},
    {12, OxygenVolts},
    {13, Steady<9, 10>},
    {14, Steady<13, 20>},
    {15, Correction},
    {16, Steady<1>},
    {17, Steady<1, 10>},
    {18, Steady<101, 100>},
    {19, Steady<1, 100>},
    {20, Steady<1, 5>},
    {21, FuelPerHour},
    {22, IntakeAir},
    {23, PurgePct},
    {24, Steady<3, 10>},
    {25, Steady<0>},
    {26, IdleTarget},
    {27, Steady<1>},
    {28, Steady<5, 2>},
    {29, IdleError},
    {30, IdleError},
    {31, Steady<18>},
    {32, Steady<1>},
    {34, Steady<1>},
    {36, Steady<1>},
    {42, Steady<1>},
    {48, Hot},
    {50, Steady<1>},
    {52, Warm},
    {53, Warm},
    {54, Warm},
    {55, Warm},
    {57, Warm},
    {59, Warm},
    {61, Cold},
    {63, Steady<1>},
    {64, Steady<1>},
    {65, Steady<7260>},
    {66, Steady<0x7E31>},
};
constexpr Quantity ME1797Adc[] = {
    {0, Battery},
    {1, CoolantSensorVolts},
    {2, IntakeSensorVolts},
    // The air-flow meter's period shortens as the flow grows.
    {3, [](const State& s) { return 2500 - s.AirFlowKgH * 40; }},
    {4, [](const State& s) { return 0.55 + s.ThrottlePct * 0.04; }},
    {5, [](const State& s) { return 4.45 - s.ThrottlePct * 0.04; }},
    {6, Steady<3, 4>},
    {7, Steady<37, 100>},
    {8, OxygenVolts},
    {9, Steady<280>},
    {10, Steady<13, 20>},
    {11, Steady<320>},
    {12, Steady<6, 5>},
};
// Small fixed values on 0 to 3. Row 15 follows Cold, so it reads 1 only before the engine is warm.
constexpr Quantity ME1797Misfire[] = {
    {0, Steady<12, 1000>}, {1, Steady<-8, 1000>}, {2, Steady<15, 1000>}, {3, Steady<4, 1000>}, {15, Cold},
    {16, Steady<1>},       {17, Steady<1>},       {18, Steady<1>},       {19, Steady<1>},
};
// The knock control's levels follow the engine's speed a little.
double KnockLevel(const State& s) {
    // Varies between 0.80 and 0.90. It uses the speed as an angle, so the small hunting of the
    // idle speed moves it.
    return 0.85 + 0.05 * std::sin(s.Rpm / 7);
}
// The same level function fills rows 0 to 3, so those four always agree.
constexpr Quantity ME1797Knock[] = {
    {0, KnockLevel}, {1, KnockLevel}, {2, KnockLevel}, {3, KnockLevel}, {8, Advance}, {9, Steady<6>},
};

// Wraps the byte rows as a layout. MP70Euro3Own takes this function rather than a layout value.
RecordLayout MP70Euro3CarLayout() {
    return {MP70Euro3CarBytes};
}
// Keyed by record 0x01, the record that MP70Euro3Lengths gives 85 bytes. It pairs the car's byte
// layout with the values for its slots.
constexpr OwnRows MP70Euro3Own[] = {{0x01, MP70Euro3CarLayout, {MP70Euro3CarValues}}};

// Lengths: the service and record ids and every byte up to the last one the layout reads.
constexpr RecordLength M797Euro2Lengths[] = {{0x01, 67}, {0x03, 21}};
// The EURO3 list reads seven bytes further into record 0x01 than EURO2's 67.
constexpr RecordLength M797Euro3Lengths[] = {{0x01, 74}, {0x03, 21}};
constexpr RecordLength MP70Euro2Lengths[] = {{0x01, 38}, {0x03, 8}};
// MP7.0 EURO3 has the longest record 0x01 in this file, 85 bytes.
constexpr RecordLength MP70Euro3Lengths[] = {{0x01, 85}, {0x03, 10}};
// ME17.9.7 is the only one here with four lengths, one for each of its record ids.
constexpr RecordLength ME1797Lengths[] = {{0x01, 60}, {0x03, 22}, {0x02, 54}, {0x07, 32}};

// Parameters from the common table then the EURO2 tail; both lists share the same ADC table.
constexpr VirtualRecords M797Euro2Records{
    .Params = {M797Common, M797Euro2Tail}, .Adc = {M797Adc}, .Lengths = M797Euro2Lengths};
// One object serves types 6 and 13 in the car list, and M797Euro3Records hands it to the built-in
// car.
constexpr VirtualRecords M797Euro3List{
    .Params = {M797Common, M797Euro3Tail}, .Adc = {M797Adc}, .Lengths = M797Euro3Lengths};
constexpr VirtualRecords MP70Euro2Records{
    .Params = {MP70Common, MP70Euro2}, .Adc = {MP70Adc, MP70Euro2Adc}, .Lengths = MP70Euro2Lengths};
// The only list in this file that carries its own byte rows.
constexpr VirtualRecords MP70Euro3Records{.Params = {MP70Common, MP70Euro3},
                                          .Adc = {MP70Adc, MP70Euro3Adc},
                                          .Lengths = MP70Euro3Lengths,
                                          .Own = MP70Euro3Own};
// Shared by types 10 and 14, and the only list here with misfire and knock rows.
constexpr VirtualRecords ME1797Records{.Params = {ME1797Live},
                                       .Adc = {ME1797Adc},
                                       .Misfire = {ME1797Misfire},
                                       .Knock = {ME1797Knock},
                                       .Lengths = ME1797Lengths};

// Both MP7.0 cars answer at 0x11. Every other car here uses 0x10.
constexpr std::uint8_t MP70Address = 0x11;

} // namespace

// The list has static storage, so the reference stays valid for the whole program.
const VirtualRecords& M797Euro3Records() {
    return M797Euro3List;
}

std::span<const EngineCarEntry> BoschCars() {
    // A function-local static array, built on the first call. In every entry the type in the name
    // part equals the type at the head of the unit data.
    static const EngineCarEntry entries[] = {
        {{"mp70e2", "ВАЗ 2111, Bosch MP7.0 E2 (тип 3)", 3},
         {3, MP70Address, "M7V07B14", "XTA21110020000003", "ВАЗ 2111", MP70Euro2Records}},
        {{"mp70e3", "ВАЗ 2112, Bosch MP7.0 E3 (тип 4)", 4},
         {4, MP70Address, "M7V03C06", "XTA21120030000004", "ВАЗ 2112", MP70Euro3Records}},
        {{"m797e2", "ВАЗ 21114, Bosch M7.9.7 E2 (тип 5)", 5},
         {5, 0x10, "B105DS02 21114-1411020-20", "XTA21114050000005", "ВАЗ 21114", M797Euro2Records}},
        {{"m797e3", "ВАЗ 21703 Приора, Bosch M7.9.7 E3 (тип 6)", 6},
         {6, 0x10, "B119DS05 21703-1411020-10", "XTA21703080000006", "ВАЗ 21703 Приора", M797Euro3List}},
        {{"me1797", "ВАЗ 21903 Гранта, Bosch ME17.9.7 (тип 10)", 10},
         {10, 0x10, "B5T01A05 21903-1411020-80", "XTA21903012000010", "ВАЗ 21903 Гранта", ME1797Records}},
        {{"m73e3", "ВАЗ 21214, Ителма M73 E3 (тип 13)", 13},
         {13, 0x10, "I373E10 21214-1411020-30", "XTA21214090000013", "ВАЗ 21214", M797Euro3List}},
        {{"m74", "ВАЗ 21126 Приора, Ителма M74 (тип 14)", 14},
         {14, 0x10, "I4A02B07 21126-1411020-50", "XTA21126011000014", "ВАЗ 21126 Приора", ME1797Records}},
    };
    // The span covers all seven entries and stays valid after return, since the array is static.
    return entries;
}

} // namespace velmotra
