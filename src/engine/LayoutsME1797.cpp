/*
 * Holds the constant row tables of the ME17.9.7 family's four records and returns each as a
 * one-part RecordLayout, leaving parts 1 to 3 empty. Live maps slots 0 to 66, ADC 0 to 12, misfire
 * 0 to 23 and knock 0 to 9. The misfire and knock tables start at byte 18 and read nothing before
 * it. The tables only describe positions, read kinds and scaling; ApplyLayout applies them to a
 * record's bytes.
 */
#include "LayoutsME1797.h"

namespace velmotra {

namespace {

constexpr double Temperature = 0.75;
constexpr double TemperatureZero = -48;
constexpr double Percent16 = 100.0 / 32768;
constexpr double Oxygen = 0.005;

// Rows 0 to 31 read bytes 2 to 50 with no gaps, each starting where the one before ended, so
// moving one position moves every later row. Flags 32 to 64 then cover bytes 51 to 55; byte 51
// shows only bits 0, 2, 5 and 6, and byte 55 skips bit 5. Slot 65 (bytes 56 and 57) is listed
// after slot 66 (the hex value at byte 58). Each row writes its own slot, so the listing order
// does not move them.
constexpr LayoutRow Live[] = {
    IntRow(0, Read::U8, 2),
    FixedRow(1, Read::U8, 3, 5, 2, 0.1),
    FixedRow(2, Read::BE16, 4, 5, 1, Temperature, TemperatureZero),
    FixedRow(3, Read::BE16, 6, 5, 0, 0.25),
    FixedRow(4, Read::U8, 8, 4, 1, 1.25),
    FixedRow(5, Read::S8, 9, 5, 1, 0.75),
    FixedRow(6, Read::BE16, 10, 5, 2, 0.00634),
    FixedRow(7, Read::BE16, 12, 5, 1, 100.0 / 4096),
    FixedRow(8, Read::BE16, 14, 5, 1, 100.0 / 65536),
    FixedRow(9, Read::BE16, 16, 5, 1, 0.75 / 32),
    FixedRow(10, Read::BE16, 18, 5, 1, 0.1),
    FixedRow(11, Read::U8, 20, 5, 2, 1.0 / 256, 0.5),
    FixedRow(12, Read::U8, 21, 5, 2, Oxygen),
    FixedRow(13, Read::U8, 22, 5, 2, Oxygen),
    FixedRow(14, Read::U8, 23, 5, 2, Oxygen),
    FixedRow(15, Read::BE16, 24, 5, 2, 1.0 / 32768),
    FixedRow(16, Read::U8, 26, 5, 2, 1.0 / 64),
    FixedRow(17, Read::SBE16, 27, 5, 2, 0.0004),
    FixedRow(18, Read::BE16, 29, 5, 2, 1.0 / 32768),
    FixedRow(19, Read::S8, 31, 5, 3, 1.0 / 4096),
    FixedRow(20, Read::U8, 32, 5, 2, 1.0 / 256),
    FixedRow(21, Read::BE16, 33, 5, 2, 0.00215),
    FixedRow(22, Read::U8, 35, 5, 1, Temperature, TemperatureZero),
    FixedRow(23, Read::BE16, 36, 5, 2, 100.0 / 65536),
    FixedRow(24, Read::SBE16, 38, 5, 2, 1.0 / 16384),
    FixedRow(25, Read::S8, 40, 5, 1, 0.75),
    IntRow(26, Read::U8, 41, 10),
    FixedRow(27, Read::SBE16, 42, 5, 2, Percent16),
    FixedRow(28, Read::BE16, 44, 5, 1, 0.1),
    FixedRow(29, Read::SBE16, 46, 5, 2, Percent16),
    FixedRow(30, Read::SBE16, 48, 5, 2, Percent16),
    FixedRow(31, Read::U8, 50, 5, 1, Temperature, TemperatureZero),
    FlagRow(32, 51, 0),
    FlagRow(33, 51, 2),
    FlagRow(34, 51, 5),
    FlagRow(35, 51, 6),
    FlagRow(36, 52, 0),
    FlagRow(37, 52, 1),
    FlagRow(38, 52, 2),
    FlagRow(39, 52, 3),
    FlagRow(40, 52, 4),
    FlagRow(41, 52, 5),
    FlagRow(42, 53, 0),
    FlagRow(43, 53, 1),
    FlagRow(44, 53, 2),
    FlagRow(45, 53, 3),
    FlagRow(46, 53, 4),
    FlagRow(47, 53, 5),
    FlagRow(48, 53, 6),
    FlagRow(49, 53, 7),
    FlagRow(50, 54, 0),
    FlagRow(51, 54, 1),
    FlagRow(52, 54, 2),
    FlagRow(53, 54, 3),
    FlagRow(54, 54, 4),
    FlagRow(55, 54, 5),
    FlagRow(56, 54, 6),
    FlagRow(57, 54, 7),
    FlagRow(58, 55, 0),
    FlagRow(59, 55, 1),
    FlagRow(60, 55, 2),
    FlagRow(61, 55, 3),
    FlagRow(62, 55, 4),
    FlagRow(63, 55, 6),
    FlagRow(64, 55, 7),
    HexRow(66, 58),
    FixedRow(65, Read::BE16, 56, 5, 0, 6),
};

// Steps per count: 256 counts times Sensor give 5, and 1024 counts times Throttle give 1.25.
constexpr double Sensor = 5.0 / 256;
constexpr double Throttle = 1.25 / 1024;
constexpr double Pedal = 1.0 / 310.3;

// Rows run over bytes 2 to 21 in order without gaps, mixing 8-bit and 16-bit reads.
constexpr LayoutRow AdcCodes[] = {
    FixedRow(0, Read::U8, 2, 5, 2, 0.0941974378), FixedRow(1, Read::U8, 3, 5, 3, Sensor),
    FixedRow(2, Read::U8, 4, 5, 3, Sensor),       FixedRow(3, Read::BE16, 5, 5, 3, 0.1),
    FixedRow(4, Read::BE16, 7, 5, 3, Throttle),   FixedRow(5, Read::BE16, 9, 5, 3, Throttle),
    FixedRow(6, Read::BE16, 11, 5, 3, Pedal),     FixedRow(7, Read::BE16, 13, 5, 3, Pedal),
    FixedRow(8, Read::U8, 15, 5, 3, 0.025),       FixedRow(9, Read::BE16, 16, 5, 0, 2),
    FixedRow(10, Read::U8, 18, 5, 3, 0.025),      FixedRow(11, Read::BE16, 19, 5, 0, 2),
    FixedRow(12, Read::U8, 21, 5, 3, Sensor),
};

constexpr double Roughness = 0.00000033527102;
constexpr double RoughnessZero = -2.8125;

// Rows 0 to 3 are 32-bit big-endian values at bytes 18, 22, 26 and 30, four bytes apart. 16-bit
// counts fill bytes 34 to 43 and 46 to 53, with the flags of byte 44 (bits 0 to 6) and byte 45
// (bits 0 to 3) between them.
constexpr LayoutRow Misfire[] = {
    FixedRow(0, Read::I32BE, 18, 6, 4, Roughness, RoughnessZero),
    FixedRow(1, Read::I32BE, 22, 6, 4, Roughness, RoughnessZero),
    FixedRow(2, Read::I32BE, 26, 6, 4, Roughness, RoughnessZero),
    FixedRow(3, Read::I32BE, 30, 6, 4, Roughness, RoughnessZero),
    IntRow(4, Read::BE16, 34),
    IntRow(5, Read::BE16, 36),
    IntRow(6, Read::BE16, 38),
    IntRow(7, Read::BE16, 40),
    IntRow(8, Read::BE16, 42),
    FlagRow(9, 44, 0),
    FlagRow(10, 44, 1),
    FlagRow(11, 44, 2),
    FlagRow(12, 44, 3),
    FlagRow(13, 44, 4),
    FlagRow(14, 44, 5),
    FlagRow(15, 44, 6),
    FlagRow(16, 45, 0),
    FlagRow(17, 45, 1),
    FlagRow(18, 45, 2),
    FlagRow(19, 45, 3),
    IntRow(20, Read::BE16, 46),
    IntRow(21, Read::BE16, 48),
    IntRow(22, Read::BE16, 50),
    IntRow(23, Read::BE16, 52),
};

constexpr double KnockVolts = 5.0 / 65535;

// Four 16-bit rows cover bytes 18 to 25, then six single-byte rows read bytes 26 to 31, all with
// the same 0.75 step.
constexpr LayoutRow Knock[] = {
    FixedRow(0, Read::BE16, 18, 5, 3, KnockVolts), FixedRow(1, Read::BE16, 20, 5, 3, KnockVolts),
    FixedRow(2, Read::BE16, 22, 5, 3, KnockVolts), FixedRow(3, Read::BE16, 24, 5, 3, KnockVolts),
    FixedRow(4, Read::U8, 26, 5, 2, 0.75),         FixedRow(5, Read::U8, 27, 5, 2, 0.75),
    FixedRow(6, Read::U8, 28, 5, 2, 0.75),         FixedRow(7, Read::U8, 29, 5, 2, 0.75),
    FixedRow(8, Read::U8, 30, 5, 2, 0.75),         FixedRow(9, Read::U8, 31, 5, 2, 0.75),
};

} // namespace

RecordLayout ME1797LiveLayout() {
    return {Live};
}
RecordLayout ME1797AdcLayout() {
    return {AdcCodes};
}
RecordLayout ME1797MisfireLayout() {
    return {Misfire};
}
RecordLayout ME1797KnockLayout() {
    return {Knock};
}

} // namespace velmotra
