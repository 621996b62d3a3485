/*
 * Holds the row tables of the MP7.0 family's live and ADC records; each layout is a shared part
 * plus a EURO2 or EURO3 part chosen by euro3. Most rows are a fixed read and scale. Five EURO3
 * values instead go through the formula functions here, which read bytes with ReadNumber and
 * combine them in ways one read cannot: 16-bit values whose halves lie ten bytes apart, and
 * floored whole parts.
 */
#include "LayoutsMP70.h"

#include <cmath>

namespace velmotra {

namespace {

constexpr double Temperature = 0.75;
constexpr double TemperatureZero = -48;
constexpr double OxygenMillivolts = 100.0 / 443;
constexpr double AdvanceStep = -0.75;
constexpr double AdvanceZero = 108;
constexpr double Delay = 0.01;
constexpr const char* On = "вкл.";
constexpr const char* Off = "выкл.";

// The EURO3 unit keeps three 16-bit values with their high and low bytes ten places apart.
double Split(std::span<const std::uint8_t> work, int high) {
    // Split(work, 28) takes byte 28 as the high half and byte 38 as the low half: bytes 0x12 and
    // 0x34 give 0x12 * 256 + 0x34 = 4660.
    return ReadNumber(work, Read::U8, high) * 256 + ReadNumber(work, Read::U8, high + 10);
}
double LambdaOutput(std::span<const std::uint8_t> work) {
    // Reads bytes 28 and 38; a combined 16384 gives 16384 / 32768 = 0.5.
    return Split(work, 28) / 32768;
}
double AirDeviationFactor(std::span<const std::uint8_t> work) {
    // Reads bytes 29 and 39; a combined 128 gives 128 / 64 - 2 = 0, and 0 gives the lowest result,
    // -2.
    return Split(work, 29) / 64 - 2;
}
double MixtureFactor(std::span<const std::uint8_t> work) {
    // Reads bytes 30 and 40; a combined 128 gives 1.
    return Split(work, 30) / 128;
}
// Two values are shown as whole parts only.
double PurgeWholePercent(std::span<const std::uint8_t> work) {
    // Byte 31 scaled to hundredths of 256 and floored: 255 gives floor(99.6) = 99, and 128 gives
    // 50.
    return std::floor(ReadNumber(work, Read::U8, 31) * 100 / 256);
}
double WarmUpWholeFactor(std::span<const std::uint8_t> work) {
    // Byte 66 in steps of 64, floored: 200 gives 3, and anything up to 63 gives 0.
    return std::floor(ReadNumber(work, Read::U8, 66) / 64);
}

// Parameters 0 to 18 are shared by both types; bytes 3 to 8 are not read.
constexpr LayoutRow Common[] = {
    IntRow(0, Read::U8, 2),
    FixedRow(1, Read::U8, 9, 5, 2, 5.0 / 256),
    FixedRow(2, Read::U8, 10, 5, 2, 0.05),
    FixedRow(3, Read::U8, 11, 5, 2, 8.0 / 85),
    FixedRow(4, Read::U8, 12, 5, 1, Temperature, TemperatureZero),
    FixedRow(5, Read::U8, 13, 5, 1, AdvanceStep, AdvanceZero),
    FixedRow(6, Read::U8, 14, 5, 1, 0.75),
    FixedRow(7, Read::U8, 15, 5, 1, 100.0 / 265),
    FixedRow(8, Read::U8, 16, 5, 0, 1.25),
    FixedRow(9, Read::U8, 17, 5, 0, 40),
    FixedRow(10, Read::BE16, 18, 5, 2, 0.024),
    IntRow(11, Read::U8, 20),
    IntRow(12, Read::U8, 21, 10),
    RawPlus(FixedRow(13, Read::U8, 22, 5, 0, 1), -128),
    RawPlus(FixedRow(14, Read::U8, 23, 5, 0, 1), -128),
    IntRow(15, Read::U8, 24, 10),
    FixedRow(16, Read::U8, 25, 5, 1, 0.25),
    FixedRow(17, Read::U8, 26, 5, 1, 0.25),
    FixedRow(18, Read::U8, 27, 5, 1, OxygenMillivolts),
};

// Parameters 19 and 20 read the bytes of parameters 17 and 18 again: no other place for them is known.
constexpr LayoutRow Euro2[] = {
    FixedRow(19, Read::U8, 26, 5, 3, 1.0 / 192, -0.2),
    FixedRow(20, Read::BE16, 27, 5, 3, 1.0 / 32768),
    FixedRow(21, Read::BE16, 29, 5, 3, 1.0 / 4096),
    FixedRow(22, Read::U8, 31, 4, 1, 100.0 / 256),
    FlagRow(23, 32, 0),
    FlagRow(24, 32, 1),
    FlagRow(25, 32, 2, On, Off),
    FlagRow(26, 32, 3, "1", "0"),
    FlagRow(27, 32, 5),
    FlagRow(28, 32, 7),
    FlagRow(29, 33, 6),
    FlagRow(30, 34, 0),
    FlagRow(31, 37, 2),
    FlagRow(32, 37, 5),
    FlagRow(33, 37, 6),
};

// Steps per count: 4096 counts times KnockMillivolts give 10000, and 327 counts times Roughness
// give 200.
constexpr double KnockMillivolts = 10000.0 / 4096;
constexpr double Roughness = 200.0 / 327;

// Slots 19 to 22 and 45 come from the formulas above, which read bytes 28 to 31, 38 to 40 and 66;
// the fixed rows start at byte 35. Flags sit in bytes 32 to 34, 37, 71 and 84, between the value
// rows. Slot 95 is listed with byte 33's flags but is the table's highest slot. Each row writes
// its own slot, so the listing order does not move it.
constexpr LayoutRow Euro3[] = {
    FormulaRow(19, 5, 2, LambdaOutput),
    FormulaRow(20, 5, 2, AirDeviationFactor),
    FormulaRow(21, 5, 1, MixtureFactor),
    WholeFormulaRow(22, PurgeWholePercent),
    FixedRow(23, Read::U8, 35, 5, 1, OxygenMillivolts),
    FixedRow(24, Read::U8, 36, 5, 2, 1.0 / 256),
    FixedRow(25, Read::BE16, 41, 5, 1, 0.1),
    FixedRow(26, Read::BE16, 43, 5, 0, 0.75),
    FixedRow(27, Read::U8, 45, 5, 1, Temperature, TemperatureZero),
    FixedRow(28, Read::U8, 46, 5, 1, Temperature, TemperatureZero),
    FixedRow(29, Read::U8, 47, 5, 3, 1.0 / 128, -6.275),
    FixedRow(30, Read::U8, 48, 5, 1, 0.05),
    FixedRow(31, Read::U8, 49, 5, 2, 1.0 / 128),
    FixedRow(32, Read::U8, 50, 5, 1, 1000.0 / 2048),
    FixedRow(33, Read::U8, 51, 5, 1, 1000.0 / 2048),
    IntRow(34, Read::BE16, 52),
    IntRow(35, Read::BE16, 54),
    FixedRow(36, Read::U8, 56, 5, 1, KnockMillivolts),
    FixedRow(37, Read::U8, 57, 5, 2, KnockMillivolts),
    FixedRow(38, Read::U8, 58, 5, 1, KnockMillivolts),
    FixedRow(39, Read::U8, 59, 5, 1, KnockMillivolts),
    FixedRow(40, Read::U8, 60, 5, 1, AdvanceStep, AdvanceZero),
    FixedRow(41, Read::U8, 61, 5, 1, AdvanceStep, AdvanceZero),
    FixedRow(42, Read::U8, 62, 5, 1, AdvanceStep, AdvanceZero),
    FixedRow(43, Read::U8, 63, 5, 1, AdvanceStep, AdvanceZero),
    FixedRow(44, Read::BE16, 64, 5, 1, 1.0 / 256, -128),
    FormulaRow(45, 5, 2, WarmUpWholeFactor),
    FixedRow(46, Read::U8, 68, 5, 1, 0.05),
    FixedRow(47, Read::BE16, 69, 5, 1, -0.01),
    FixedRow(48, Read::U8, 72, 5, 1, Roughness),
    FixedRow(49, Read::U8, 73, 5, 1, Roughness),
    FixedRow(50, Read::BE16, 74, 5, 3, 1.0 / 32768),
    FixedRow(51, Read::BE16, 76, 5, 3, 0.0000625),
    RawPlus(FixedRow(52, Read::U8, 78, 5, 2, Delay), -128),
    RawPlus(FixedRow(53, Read::U8, 79, 5, 2, Delay), -128),
    RawPlus(FixedRow(54, Read::U8, 80, 5, 2, Delay), -128),
    FixedRow(55, Read::U8, 81, 5, 2, -Delay),
    FixedRow(56, Read::U8, 82, 5, 0, 3),
    FixedRow(57, Read::U8, 83, 5, 0, 1),
    FlagRow(58, 32, 0),
    FlagRow(59, 32, 1),
    FlagRow(60, 32, 2, On, Off),
    FlagRow(61, 32, 3, "1", "0"),
    FlagRow(62, 32, 4),
    FlagRow(63, 32, 5),
    FlagRow(64, 32, 6, On, Off),
    FlagRow(65, 33, 0, On, Off),
    FlagRow(66, 33, 1),
    FlagRow(67, 33, 2, On, Off),
    FlagRow(68, 33, 3, On, Off),
    FlagRow(69, 33, 4, On, Off),
    FlagRow(70, 33, 5),
    FlagRow(71, 33, 6),
    FlagRow(95, 33, 7, "1", "0"),
    FlagRow(72, 34, 0),
    FlagRow(73, 34, 1),
    FlagRow(74, 34, 2),
    FlagRow(75, 34, 3),
    FlagRow(76, 34, 4, "Осн.", "Альт."),
    FlagRow(77, 34, 5),
    FlagRow(78, 34, 6),
    FlagRow(79, 84, 0, On, Off),
    FlagRow(80, 84, 1, On, Off),
    FlagRow(81, 84, 2),
    FlagRow(82, 84, 3),
    FlagRow(83, 84, 4),
    FlagRow(84, 84, 5),
    FlagRow(85, 84, 6, On, Off),
    FlagRow(86, 84, 7, On, Off),
    FlagRow(87, 37, 0),
    FlagRow(88, 37, 1),
    FlagRow(89, 37, 2),
    FlagRow(90, 37, 3),
    FlagRow(91, 71, 0),
    FlagRow(92, 71, 1),
    FlagRow(93, 71, 2),
    FlagRow(94, 71, 3),
};

// Steps per count: 256 counts times Sensor give 5, and 255 counts times Low give 1.15.
constexpr double Sensor = 5.0 / 256;
constexpr double Low = 1.15 / 255;

constexpr LayoutRow AdcCommon[] = {
    FixedRow(0, Read::U8, 2, 5, 3, 24.31 / 255), FixedRow(1, Read::U8, 3, 5, 3, Sensor),
    FixedRow(2, Read::U8, 4, 5, 3, Sensor),      FixedRow(3, Read::U8, 5, 5, 3, Sensor),
    FixedRow(4, Read::U8, 6, 5, 3, Low),
};
constexpr LayoutRow AdcEuro2[] = {FixedRow(5, Read::U8, 7, 5, 3, Sensor)};
constexpr LayoutRow AdcEuro3[] = {FixedRow(5, Read::U8, 7, 5, 3, Low), FixedRow(6, Read::U8, 8, 5, 3, Sensor),
                                  FixedRow(7, Read::U8, 9, 5, 3, Sensor)};

} // namespace

// Both types share Common for slots 0 to 18. The chosen part adds slots 19 to 33 for EURO2 or 19
// to 95 for EURO3, so EURO2 fills no slot above 33.
RecordLayout MP70LiveLayout(bool euro3) {
    if (euro3) return {Common, Euro3};
    return {Common, Euro2};
}

RecordLayout MP70AdcLayout(bool euro3) {
    if (euro3) return {AdcCommon, AdcEuro3};
    return {AdcCommon, AdcEuro2};
}

} // namespace velmotra
