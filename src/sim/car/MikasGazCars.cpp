// The virtual engines of the Mikas 11 units and of the ME17.9.7 GAZ/UAZ unit: the shared engine model's
// quantities for their live, ADC and extra-page records, and one car for each type.

#include "EngineCars.h"
#include "EngineQuantities.h"

#include <algorithm>
#include <cmath>

namespace velmotra {

namespace {

using namespace quantity;

// Same value as the engine model's default ambient temperature; the GAZ list reports it as a
// constant.
constexpr double AmbientC = 18.0;

// Stays between 0.97 and 1.03. The Mikas main list and the GAZ list both use it.
double MixtureTrim(const State& s) {
    return 1.0 + 0.03 * std::sin(s.InjectionMs * 20);
}
double Zero(const State&) {
    return 0;
}
double One(const State&) {
    return 1;
}

// Rows 0 to 33, shared by all three Mikas types. Each type then adds its own tail, and for types
// 31 and 32 further lists.
constexpr Quantity MikasMain[] = {
    {0, [](const State& s) { return s.Rpm; }},
    {1, [](const State& s) { return s.CoolantC; }},
    {2, [](const State& s) { return s.IntakeAirC; }},
    {3, [](const State& s) { return s.ThrottlePct; }},
    {4, One},
    {5, CyclicAir},
    {6, [](const State& s) { return CyclicAir(s) * 0.97; }},
    {7, [](const State& s) { return CyclicAir(s) / 14.7; }},
    {8, [](const State& s) { return s.InjectionMs; }},
    {9, FuelPerHour},
    {10, [](const State& s) { return s.AirFlowKgH; }},
    {11, [](const State&) { return 0.987; }},
    {12, [](const State& s) { return 30 + 12 * Coldness(s) + (s.IdleTargetRpm - s.Rpm) / 20; }},
    {13, [](const State& s) { return 25 * Warm(s); }},
    {14, [](const State& s) { return s.CoolantC > 97 ? 1.0 : 0.0; }},
    {15, One},
    {16, One},
    {17, One}, // the present fault lights the lamp
    {19, [](const State& s) { return 6 + 8 * Coldness(s); }},
    {20, [](const State& s) { return s.IdleTargetRpm; }},
    {21, [](const State&) { return -0.4; }},
    {23, Warm},
    {24, MixtureTrim},
    {25, [](const State&) { return 0.021; }},
    {26, [](const State&) { return -0.012; }},
    {29, Advance},
    {30, [](const State& s) { return (s.IdleTargetRpm - s.Rpm) / 15; }},
    {32, One},
    {33, Warm},
};
// A fixed number stored as double, because every quantity function returns double.
constexpr double RomChecksum = 0x7C1D;
constexpr double StoredFaults = 2;
// Each type puts the same two values on different parameter numbers, past its other rows. Type 30
// uses 34/35, type 31 uses 44/45 after MikasSecond ends at 43, and type 32 uses 59/60 after
// MikasThrottle ends at 49.
constexpr Quantity MikasTail30[] = {{34, [](const State&) { return RomChecksum; }},
                                    {35, [](const State&) { return StoredFaults; }}};
constexpr Quantity MikasTail31[] = {{44, [](const State&) { return RomChecksum; }},
                                    {45, [](const State&) { return StoredFaults; }}};
constexpr Quantity MikasTail32[] = {{59, [](const State&) { return RomChecksum; }},
                                    {60, [](const State&) { return StoredFaults; }}};

// Parameters 38 to 43, used by types 31 and 32.
constexpr Quantity MikasSecond[] = {
    {38, Warm},
    {39, [](const State& s) { return 1.0 + 0.01 * std::sin(s.InjectionMs * 7); }},
    {40, [](const State& s) { return 1.2 + 0.1 * Coldness(s); }},
    {41, [](const State&) { return 1.1; }},
    {42, [](const State& s) { return Warm(s) ? 900 + 40 * std::sin(s.Rpm) : 0.0; }},
    {43, [](const State&) { return 0.18; }},
};
// Parameters 44 to 49, used only by type 32, whose tail sits at 59/60 so the numbers do not clash.
constexpr Quantity MikasThrottle[] = {
    {44, [](const State& s) { return 11 + 4 * Coldness(s); }},
    {45, [](const State&) { return 7.5; }},
    {46, [](const State& s) { return 11 + 4 * Coldness(s) + (s.IdleTargetRpm - s.Rpm) / 40; }},
    {47, [](const State& s) { return 9 + 5 * Coldness(s); }},
    {48, CyclicAir},
    {49, One},
};

double Battery(const State& s) {
    return s.BatteryV;
}
// Works out to the same curve as the other families' coolant sensor: 3.9 V cold, 1.5 V warm.
double CoolantSensor(const State& s) {
    return 1.5 + 2.4 * Coldness(s);
}
double AirSensor(const State& s) {
    return 2.8 - s.IntakeAirC / 40;
}
double AirFlowSensor(const State& s) {
    return 1.0 + s.AirFlowKgH / 40;
}
double KnockDriver(const State& s) {
    return 0.6 + 0.05 * std::sin(s.Rpm);
}
// A sensor's heater is hot when its inner resistance is low.
double SensorOhms(const State& s) {
    // 2480 Ω fully cold, 80 Ω warm.
    return 80 + 2400 * Coldness(s);
}
// Held at 0.45 V until warm, then swings 0.60 to 0.64 V. It does not follow the front sensor's
// wide swing.
double AfterCatVolts(const State& s) {
    return Warm(s) ? 0.62 + 0.02 * std::sin(s.InjectionMs * 5) : 0.45;
}

// Eight channels for type 30; type 31 adds channels 8 and 9 through MikasAdcSecondSensor31.
constexpr Quantity MikasAdc30[] = {
    {0, Battery},
    {1, CoolantSensor},
    {2, AirSensor},
    {3, AirFlowSensor},
    {4, [](const State& s) { return 0.5 + s.ThrottlePct * 0.04; }},
    {5, KnockDriver},
    {6, OxygenVolts},
    {7, SensorOhms},
};
constexpr Quantity MikasAdcSecondSensor31[] = {{8, AfterCatVolts}, {9, SensorOhms}};
// Type 32 uses only this table, 18 channels with its own order.
constexpr Quantity MikasAdc32[] = {
    {0, Battery},
    {1, CoolantSensor},
    {2, AirSensor},
    {3, AirFlowSensor},
    {4, KnockDriver},
    {5, OxygenVolts},
    {6, SensorOhms},
    {7, AfterCatVolts},
    {8, SensorOhms},
    {9, [](const State& s) { return 1.3 + 0.02 * std::sin(s.Rpm); }},
    {10, [](const State& s) { return 0.6 + s.ThrottlePct * 0.04; }},
    {11, [](const State& s) { return 4.4 - s.ThrottlePct * 0.04; }},
    {12, [](const State&) { return 0.75; }},
    {13, [](const State&) { return 0.37; }},
    {14, [](const State&) { return 1.9; }},
    {15, [](const State&) { return 2.6; }},
    {16, [](const State&) { return 5.0; }},
    {17, [](const State&) { return 6.3; }},
};

// The crankshaft speed adaptation of the four segments, the zones' adaptation done and diagnosis allowed
// once warm; no misfire found.
constexpr Quantity MikasExtraLeft[] = {
    {0, [](const State&) { return 1.0021; }},
    {1, [](const State&) { return 0.9987; }},
    {2, [](const State&) { return 1.0004; }},
    {3, [](const State&) { return 0.9991; }},
    {4, One},
    {5, One},
    {6, Warm},
    {7, Warm},
};
// Row 8 is floor(2 + 2 sin(rpm)), so it takes whole values from 0 to 4.
constexpr Quantity MikasExtraRight[] = {
    {0, [](const State&) { return 3.0; }},
    {1, [](const State&) { return 11.0; }},
    {8, [](const State& s) { return std::floor(2 + 2 * std::sin(s.Rpm)); }},
    {12, [](const State&) { return 1.0; }},
};
// The decoder shows the whole part of these values in 1/128 steps and cannot be run backwards; the unit
// writes them through the same bytes read as plain 1/128 steps.
constexpr LayoutRow WholePartBytes[] = {
    FixedRow(2, Read::LE16, 34, 5, 0, 1.0 / 128), FixedRow(3, Read::LE16, 36, 5, 0, 1.0 / 128),
    FixedRow(4, Read::LE16, 38, 5, 0, 1.0 / 128), FixedRow(5, Read::LE16, 40, 5, 0, 1.0 / 128),
    FixedRow(6, Read::LE16, 42, 5, 0, 1.0 / 128), FixedRow(7, Read::LE16, 44, 5, 0, 1.0 / 128),
};
RecordLayout WholePartLayout() {
    return {WholePartBytes};
}
// Slots 2 to 7 match the byte rows above. 180 written in 1/128 steps is 23040, and 120 is 15360,
// both within 16 bits. Slot 4 reads 2 and slot 6 reads 1 until the engine is warm, then both read
// 0.
constexpr Quantity WholePartValues[] = {
    {2, [](const State&) { return 180.0; }},
    {3, [](const State&) { return 120.0; }},
    {4, [](const State& s) { return 2 * (1 - Warm(s)); }},
    {5, Zero},
    {6, [](const State& s) { return 1 - Warm(s); }},
    {7, Zero},
};

// Keyed by record 0x04, which gets ExtraSize bytes in all three Mikas length lists. All three
// record sets share it.
constexpr OwnRows ExtraWholeParts[] = {{0x04, WholePartLayout, {WholePartValues}}};

// The main record's length, under id 0x01 for type 30 and 0x07 for types 31 and 32.
constexpr std::size_t MainSize = 64;
constexpr std::size_t SecondSize = 30;
constexpr std::size_t ExtraSize = 70;
// Only record 0x03 differs in length across the three types: 18, 22 and 40.
constexpr RecordLength Mikas30Lengths[] = {{0x01, MainSize}, {0x03, 18}, {0x04, ExtraSize}};
constexpr RecordLength Mikas31Lengths[] = {
    {0x07, MainSize}, {0x08, SecondSize}, {0x03, 22}, {0x04, ExtraSize}};
constexpr RecordLength Mikas32Lengths[] = {
    {0x07, MainSize}, {0x08, SecondSize}, {0x03, 40}, {0x04, ExtraSize}};

constexpr VirtualRecords Mikas30Records{.Params = {MikasMain, MikasTail30},
                                        .Adc = {MikasAdc30},
                                        .Misfire = {MikasExtraLeft},
                                        .Knock = {MikasExtraRight},
                                        .Lengths = Mikas30Lengths,
                                        .Own = ExtraWholeParts};
// The second record's values are parameters too: the unit's profile puts them in record 0x08.
constexpr VirtualRecords Mikas31Records{.Params = {MikasMain, MikasTail31, MikasSecond},
                                        .Adc = {MikasAdc30, MikasAdcSecondSensor31},
                                        .Misfire = {MikasExtraLeft},
                                        .Knock = {MikasExtraRight},
                                        .Lengths = Mikas31Lengths,
                                        .Own = ExtraWholeParts};
// Four parameter lists and a single ADC table.
constexpr VirtualRecords Mikas32Records{.Params = {MikasMain, MikasTail32, MikasSecond, MikasThrottle},
                                        .Adc = {MikasAdc32},
                                        .Misfire = {MikasExtraLeft},
                                        .Knock = {MikasExtraRight},
                                        .Lengths = Mikas32Lengths,
                                        .Own = ExtraWholeParts};

// Unsigned here, unlike the signed error in the other families: 815 rpm against 840 gives 25.
double IdleError(const State& s) {
    return std::abs(s.IdleTargetRpm - s.Rpm);
}
// The model's speed goes at most 25 rpm over target, so this gives -0.75 only at the peaks of the
// hunting and 0 otherwise.
double KnockRetard(const State& s) {
    return s.Rpm > s.IdleTargetRpm + 15 ? -0.75 : 0.0;
}

// Rows 8 and 10 sit 0.75 either side of the advance. Row 40 is 1 whenever KnockRetard is negative,
// and row 44 is that retard itself.
constexpr Quantity GazLive[] = {
    {0, [](const State& s) { return s.Rpm; }},
    {1, [](const State& s) { return s.IdleTargetRpm; }},
    {2, IdleError},
    {3, [](const State& s) { return s.CoolantC; }},
    {4, [](const State&) { return AmbientC; }},
    {5, [](const State& s) { return s.IntakeAirC; }},
    {6, [](const State&) { return 0.98; }},
    {7, Advance},
    {8, [](const State& s) { return Advance(s) + 0.75; }},
    {9, Advance},
    {10, [](const State& s) { return Advance(s) - 0.75; }},
    {11, [](const State& s) { return 3.2 + 0.6 * (14.2 - s.BatteryV); }},
    {12, [](const State& s) { return s.AirFlowKgH; }},
    {13, [](const State& s) { return 4 + 3 * Coldness(s); }},
    {15, [](const State& s) { return 2.4 + 1.2 * Coldness(s); }},
    {16, [](const State& s) { return s.InjectionMs; }},
    {17, [](const State& s) { return CyclicAir(s) / 5.6; }},
    {18, [](const State& s) { return CyclicAir(s) / 5.8; }},
    {19, [](const State&) { return 15.0; }},
    {20, [](const State& s) { return 6 + 3 * Coldness(s); }},
    {21, One},
    {22, [](const State& s) { return Warm(s) * 0.08; }},
    {23, [](const State& s) { return Warm(s) * 0.07; }},
    {24, One},
    {25, MixtureTrim},
    {26, [](const State& s) { return 0.6 + 1.8 * Coldness(s); }},
    {27, [](const State& s) { return 0.9 + 1.6 * Coldness(s); }},
    {28, [](const State& s) { return 12 * Warm(s); }},
    {30, One},
    {32, Warm},
    {33, Warm},
    {34, Warm},
    {35, Warm},
    {36, [](const State& s) { return OxygenVolts(s) < 0.45 ? 1.0 : 0.0; }},
    {37, Battery},
    {40, [](const State& s) { return KnockRetard(s) < 0 ? 1.0 : 0.0; }},
    {44, KnockRetard},
    {52, One},
    {55, One},
    {57, FuelPerHour},
};
// Throttle tracks 2 and 3 add up to 5.0 V. Channels 1 and 6 both read the same oxygen voltage.
constexpr Quantity GazAdc[] = {
    {0, Battery},
    {1, OxygenVolts},
    {2, [](const State& s) { return 0.5 + s.ThrottlePct * 0.04; }},
    {3, [](const State& s) { return 4.5 - s.ThrottlePct * 0.04; }},
    {4, [](const State&) { return 0.74; }},
    {5, [](const State&) { return 0.37; }},
    {6, OxygenVolts},
    {7, AfterCatVolts},
    {8, KnockDriver},
    {9, [](const State& s) { return Warm(s) * 0.7; }},
    {10, [](const State& s) { return Warm(s) * 0.01; }},
};
// No misfire: the counters stand at what an earlier trip left.
constexpr Quantity GazMisfire[] = {{4, One}, {8, [](const State&) { return 3.0; }}};
// Four levels with phase offsets of 0 to 3 radians, so they never move together; rows 8 to 11
// follow the same pattern on a larger scale.
constexpr Quantity GazKnock[] = {
    {0, KnockRetard},
    {4, [](const State& s) { return 0.42 + 0.05 * std::sin(s.Rpm); }},
    {5, [](const State& s) { return 0.40 + 0.05 * std::sin(s.Rpm + 1); }},
    {6, [](const State& s) { return 0.44 + 0.05 * std::sin(s.Rpm + 2); }},
    {7, [](const State& s) { return 0.39 + 0.05 * std::sin(s.Rpm + 3); }},
    {8, [](const State& s) { return 1.1 + 0.1 * std::sin(s.Rpm); }},
    {9, [](const State& s) { return 1.0 + 0.1 * std::sin(s.Rpm + 1); }},
    {10, [](const State& s) { return 1.2 + 0.1 * std::sin(s.Rpm + 2); }},
    {11, [](const State& s) { return 0.9 + 0.1 * std::sin(s.Rpm + 3); }},
};

// The only length this list gives is for record 0x01.
constexpr RecordLength GazLengths[] = {{0x01, 117}};
constexpr VirtualRecords GazRecords{.Params = {GazLive},
                                    .Adc = {GazAdc},
                                    .Misfire = {GazMisfire},
                                    .Knock = {GazKnock},
                                    .Lengths = GazLengths};

} // namespace

std::span<const EngineCarEntry> MikasGazCars() {
    // A function-local static array of four entries, built on the first call. Each name-part type
    // equals the type in its unit data, 30 to 33.
    static const EngineCarEntry entries[] = {
        {{"m11e2", "ГАЗ 3302, Микас 11E2 (тип 30)", 30},
         {30, 0x10, "11E2.008", "X9633020072000030", "ГАЗ 3302", Mikas30Records}},
        {{"m11mt", "УАЗ 3163, Микас 11MT (тип 31)", 31},
         {31, 0x10, "11MT.104", "XTT31630080000031", "УАЗ 3163", Mikas31Records}},
        {{"m11et", "ГАЗ 31105, Микас 11ET (тип 32)", 32},
         {32, 0x10, "11ET.203", "X9631105081000032", "ГАЗ 31105", Mikas32Records}},
        {{"me1797g", "ГАЗ 3302 Бизнес, Bosch ME17.9.7 (тип 33)", 33},
         {33, 0x10, "1037394251", "X96330200A0000033", "ГАЗ 3302", GazRecords}},
    };
    // The span stays valid after return because the array is static.
    return entries;
}

} // namespace velmotra
