/*
 * Builds the M7.9.7 family's live and ADC record layouts from constant row tables. The live record
 * always uses Common for parameters 0 to 51 as part 0, with one of two tails as part 1 picked by
 * euro3; parts 2 and 3 stay empty spans. The tables only say where each value sits and how it is
 * scaled, and ApplyLayout reads them against a record's bytes.
 */
#include "LayoutsM797.h"

namespace velmotra {

namespace {

constexpr double Temperature = 0.75;
constexpr double TemperatureZero = -48;
// Step per count: a signed 16-bit count of 32768 times this step is exactly 100.
constexpr double Percent16 = 100.0 / 32768;
constexpr double OxygenVolts = 1.0 / 192;
constexpr double OxygenZero = -0.2;

// Parameters 0 to 51 read the same bytes in the three types.
constexpr LayoutRow Common[] = {
    IntRow(0, Read::U8, 2),
    FixedRow(1, Read::U8, 3, 5, 2, Temperature, TemperatureZero),
    FixedRow(2, Read::U8, 4, 5, 2, Temperature, TemperatureZero),
    FixedRow(3, Read::U8, 5, 5, 2, Temperature, TemperatureZero),
    FixedRow(4, Read::U8, 6, 5, 2, 0.073675),
    FixedRow(5, Read::U8, 7, 4, 1, 1.25),
    FixedRow(6, Read::U8, 8, 4, 1, 100.0 / 256),
    IntRow(7, Read::U8, 9, 40),
    FixedRow(8, Read::BE16, 10, 5, 2, 0.1),
    FixedRow(9, Read::S8, 12, 4, 1, 0.75),
    // The unit keeps the retard as a negative advance.
    FixedRow(10, Read::S8, 13, 4, 1, -0.75),
    FixedRow(11, Read::BE16, 14, 5, 2, 0.75 / 32),
    FixedRow(12, Read::U8, 16, 5, 2, 0.75),
    FixedRow(13, Read::U8, 17, 5, 2, 1.0 / 64),
    FixedRow(14, Read::BE16, 18, 5, 2, 1.0 / 75),
    IntRow(15, Read::U8, 20, 10),
    IntRow(16, Read::U8, 21),
    FixedRow(17, Read::BE16, 22, 5, 2, 1.0 / 640),
    FixedRow(18, Read::SBE16, 24, 5, 2, Percent16),
    FixedRow(19, Read::U8, 26, 5, 3, OxygenVolts, OxygenZero),
    FixedRow(20, Read::BE16, 27, 5, 3, 1.0 / 32768),
    FixedRow(21, Read::BE16, 29, 5, 3, 1.0 / 4096),
    FixedRow(22, Read::U8, 31, 4, 1, 100.0 / 256),
    FixedRow(23, Read::BE16, 32, 5, 2, 5.0 / 256),
    FixedRow(24, Read::BE16, 34, 5, 1, 0.57554),
    FixedRow(25, Read::BE16, 36, 5, 1, 0.57554),
    IntRow(26, Read::BE16, 38),
    IntRow(27, Read::BE16, 40),
    IntRow(28, Read::BE16, 42),
    IntRow(29, Read::BE16, 44),
    IntRow(30, Read::BE16, 46),
    FixedRow(31, Read::BE16, 48, 5, 1, 0.1),
    FixedRow(32, Read::BE16, 52, 5, 2, 0.00215),
    FixedRow(33, Read::SBE16, 55, 5, 2, Percent16),
    FixedRow(34, Read::SBE16, 57, 5, 2, Percent16),
    FixedRow(35, Read::BE16, 59, 5, 3, 1.0 / 32768),
    FixedRow(36, Read::SBE16, 61, 5, 1, 3.0 / 64),
    FlagRow(37, 64, 0),
    FlagRow(38, 64, 1),
    FlagRow(39, 64, 2),
    FlagRow(40, 64, 3),
    FlagRow(41, 64, 4),
    FlagRow(42, 64, 5),
    FlagRow(43, 64, 6),
    FlagRow(44, 64, 7),
    FlagRow(45, 65, 0),
    FlagRow(46, 65, 3),
    FlagRow(47, 65, 4),
    FlagRow(48, 65, 5),
    FlagRow(49, 65, 6),
    FlagRow(50, 65, 7),
    FlagRow(51, 66, 0),
};

// Byte 50, which row 31 (bytes 48 and 49) and row 32 (bytes 52 and 53) step over, feeds the hex
// row. Byte 54, skipped between rows 32 and 33, holds four of the tail's flags.
constexpr LayoutRow Euro2Tail[] = {
    HexRow(52, 50),     FlagRow(53, 65, 1), FlagRow(54, 65, 2), FlagRow(55, 54, 0),
    FlagRow(56, 54, 2), FlagRow(57, 54, 5), FlagRow(58, 54, 6),
};

// EURO3 puts nine rows, 52 to 60, before the rows it shares with EURO2, so the same hex and flag
// rows land nine slots later: EURO2's slot 52 (byte 50) is EURO3's 61, and EURO2's 58 (byte 54 bit
// 6) is EURO3's 67.
constexpr LayoutRow Euro3Tail[] = {
    FlagRow(52, 66, 1),
    FlagRow(53, 66, 2),
    FlagRow(54, 66, 3),
    FixedRow(55, Read::U8, 67, 5, 0, 10),
    FixedRow(56, Read::U8, 68, 5, 3, OxygenVolts, OxygenZero),
    FixedRow(57, Read::U8, 69, 5, 2, 0.04),
    FixedRow(58, Read::S8, 70, 5, 2, 0.01),
    // The amplitude is a fraction of the byte's full range; a whole-number quotient would always be 0.
    FixedRow(59, Read::U8, 71, 5, 3, 1.0 / 256),
    FixedRow(60, Read::BE16, 72, 5, 3, 6.25 / 32768, -6.25),
    HexRow(61, 50),
    FlagRow(62, 65, 1),
    FlagRow(63, 65, 2),
    FlagRow(64, 54, 0),
    FlagRow(65, 54, 2),
    FlagRow(66, 54, 5),
    FlagRow(67, 54, 6),
};

constexpr double Volts = 1.25 / 256;

// Slots follow the row numbers, not the byte order: row 9 reads bytes 14 and 15, between row 6
// (bytes 12 and 13) and row 7 (byte 16), and row 10 reads bytes 19 and 20 after row 8.
constexpr LayoutRow AdcCodes[] = {
    FixedRow(0, Read::BE16, 2, 5, 2, 0.0176), FixedRow(1, Read::U8, 4, 5, 3, 5.0 / 256),
    FixedRow(2, Read::BE16, 5, 5, 3, Volts),  FixedRow(3, Read::BE16, 7, 5, 3, 1.25 / 16384),
    FixedRow(4, Read::BE16, 9, 5, 3, Volts),  FixedRow(5, Read::U8, 11, 5, 3, 5.0 / 256),
    FixedRow(6, Read::BE16, 12, 5, 3, Volts), FixedRow(7, Read::U8, 16, 5, 3, 6.25 / 128, -6.25),
    FixedRow(8, Read::BE16, 17, 5, 3, Volts), FixedRow(9, Read::BE16, 14, 5, 0, 2),
    FixedRow(10, Read::BE16, 19, 5, 0, 2),
};

} // namespace

// Both choices share Common as part 0, so a change to parameters 0 to 51 reaches E2 and E3 alike;
// only part 1 differs.
RecordLayout M797LiveLayout(bool euro3) {
    if (euro3) return {Common, Euro3Tail};
    return {Common, Euro2Tail};
}

RecordLayout M797AdcLayout() {
    return {AdcCodes};
}

} // namespace velmotra
