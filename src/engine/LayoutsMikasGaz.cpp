/*
 * Holds the row tables for the Mikas 11 units and the Gaz unit, and the functions that pick them.
 * The Mikas functions switch on the Mikas11 value: MT and ET get their own tails and ADC tables,
 * ET also gets a throttle part, and E2 or any other value falls through to the shared defaults.
 * Mikas rows read little-endian values and the Gaz rows big-endian ones. Each returned
 * RecordLayout fills one or two parts and leaves the rest empty.
 */
#include "LayoutsMikasGaz.h"

#include <cstdint>

namespace velmotra {

namespace {

// Steps per count: 1024 counts times Adc1024 give 5, and 16384 counts times Frac14 give 2.
constexpr double Adc1024 = 5.0 / 1024;
constexpr double Frac14 = 2.0 / 16384;

// Rows 0 to 13 are 16-bit values two bytes apart over bytes 2 to 29. The single-byte flags at
// bytes 30 to 34 are what shift the later 16-bit values onto odd positions. Byte 43's flag and
// byte 52's engine-mode flag sit between those values.
constexpr LayoutRow MikasMain[] = {
    FixedRow(0, Read::LE16, 2, 5, 0, 0.5),
    FixedRow(1, Read::LE16, 4, 5, 1, 1.0 / 128),
    FixedRow(2, Read::LE16, 6, 5, 1, 1.0 / 128),
    FixedRow(3, Read::LE16, 8, 5, 0, 1.0 / 128),
    FixedRow(4, Read::LE16, 10, 5, 2, 1.0 / 1024),
    FixedRow(5, Read::LE16, 12, 5, 1, 0.0625),
    FixedRow(6, Read::LE16, 14, 5, 1, 0.0625),
    FixedRow(7, Read::LE16, 16, 5, 1, 1.0 / 128),
    FixedRow(8, Read::LE16, 18, 5, 1, 0.005),
    FixedRow(9, Read::LE16, 20, 5, 1, 1.0 / 256),
    FixedRow(10, Read::LE16, 22, 5, 1, 0.0625),
    FixedRow(11, Read::LE16, 24, 5, 3, Frac14),
    FixedRow(12, Read::LE16, 26, 5, 0, 1.0 / 128),
    FixedRow(13, Read::LE16, 28, 5, 0, 1.0 / 128),
    FlagRow(14, 30, 0),
    FlagRow(15, 31, 0),
    FlagRow(16, 32, 0),
    FlagRow(17, 33, 0),
    FlagRow(18, 34, 0),
    // The heater power and the values after it stand on odd positions: the unit packs them without gaps.
    FixedRow(19, Read::LE16, 35, 5, 2, 0.0625),
    FixedRow(20, Read::LE16, 37, 5, 0, 0.5),
    FixedRow(21, Read::SLE16, 39, 5, 1, 0.0625),
    IntRow(22, Read::LE16, 41),
    FlagRow(23, 43, 0),
    FixedRow(24, Read::LE16, 44, 5, 3, 1.0 / 1024),
    FixedRow(25, Read::LE16, 46, 5, 3, Frac14),
    FixedRow(26, Read::SLE16, 48, 5, 3, Frac14),
    FixedRow(27, Read::SLE16, 50, 5, 3, Frac14),
    // The engine mode shows the plain yes/no pair until rows can name a pair of their own.
    FlagRow(28, 52, 0, "стоп", "---"),
    FixedRow(29, Read::SLE16, 53, 5, 1, 0.75),
    FixedRow(30, Read::SLE16, 55, 5, 1, 0.75),
    FlagRow(31, 57, 0),
    FlagRow(32, 58, 0),
    FlagRow(33, 59, 0),
};
// The checksum and the fault count follow the type's last parameter of its other record.
constexpr LayoutRow MikasTail30[] = {HexRow(34, 60), IntRow(35, Read::LE16, 62)};
// MT's two rows take slots 44 and 45, and ET's on the next line take 59 and 60. Each is one past
// the last slot of that type's second record: 43 for MT's MikasSecond and 58 for ET's
// MikasThrottle.
constexpr LayoutRow MikasTail31[] = {HexRow(44, 60), IntRow(45, Read::LE16, 62)};
constexpr LayoutRow MikasTail32[] = {HexRow(59, 60), IntRow(60, Read::LE16, 62)};

// The second record counts its own bytes from 2: flags in bytes 2 and 3, then 16-bit values over
// bytes 4 to 13. Its slots carry on the main record's numbering from 34.
constexpr LayoutRow MikasSecond[] = {
    FlagRow(34, 2, 0),
    FlagRow(35, 2, 2),
    FlagRow(36, 2, 3),
    FlagRow(37, 2, 4),
    FlagRow(38, 3, 0),
    FixedRow(39, Read::LE16, 4, 5, 2, 1.0 / 1024),
    FixedRow(40, Read::LE16, 6, 5, 1, Adc1024),
    FixedRow(41, Read::LE16, 8, 5, 1, Adc1024),
    FixedRow(42, Read::LE16, 10, 5, 0, 10),
    FixedRow(43, Read::LE16, 12, 5, 2, Frac14),
};
// Only ET appends this part. It goes on at byte 14 and slot 44, where MikasSecond stopped (byte
// 13, slot 43). Bytes 25 to 29 are single-byte counts around byte 28's flags.
constexpr LayoutRow MikasThrottle[] = {
    FixedRow(44, Read::LE16, 14, 5, 2, 1.0 / 64),
    FixedRow(45, Read::LE16, 16, 5, 1, 1.0 / 64),
    FixedRow(46, Read::LE16, 18, 5, 1, 1.0 / 64),
    FixedRow(47, Read::LE16, 20, 5, 2, 0.0625),
    FixedRow(48, Read::LE16, 22, 5, 0, 0.0625),
    FlagRow(49, 24, 0),
    IntRow(50, Read::U8, 25),
    IntRow(51, Read::U8, 26),
    IntRow(52, Read::U8, 27),
    FlagRow(53, 28, 0),
    FlagRow(54, 28, 1),
    FlagRow(55, 28, 2),
    FlagRow(56, 28, 3),
    FlagRow(57, 28, 4),
    IntRow(58, Read::U8, 29),
};

constexpr LayoutRow MikasAdc30[] = {
    FixedRow(0, Read::LE16, 2, 5, 2, 1.0 / 256), FixedRow(1, Read::LE16, 4, 5, 3, Adc1024),
    FixedRow(2, Read::LE16, 6, 5, 3, Adc1024),   FixedRow(3, Read::LE16, 8, 5, 3, Adc1024),
    FixedRow(4, Read::LE16, 10, 5, 3, Adc1024),  FixedRow(5, Read::LE16, 12, 5, 3, Adc1024),
    FixedRow(6, Read::LE16, 14, 5, 3, Adc1024),  FixedRow(7, Read::LE16, 16, 5, 0, 4),
};
// MT's table adds rows 8 and 9 at bytes 18 to 21 to the E2 table, and reads row 5 with a 1/1024
// step instead of Adc1024.
constexpr LayoutRow MikasAdc31[] = {
    FixedRow(0, Read::LE16, 2, 5, 2, 1.0 / 256), FixedRow(1, Read::LE16, 4, 5, 3, Adc1024),
    FixedRow(2, Read::LE16, 6, 5, 3, Adc1024),   FixedRow(3, Read::LE16, 8, 5, 3, Adc1024),
    FixedRow(4, Read::LE16, 10, 5, 3, Adc1024),  FixedRow(5, Read::LE16, 12, 5, 3, 1.0 / 1024),
    FixedRow(6, Read::LE16, 14, 5, 3, Adc1024),  FixedRow(7, Read::LE16, 16, 5, 0, 4),
    FixedRow(8, Read::LE16, 18, 5, 3, Adc1024),  FixedRow(9, Read::LE16, 20, 5, 0, 4),
};
// The 11ET has no channel at bytes 10 and 11.
constexpr LayoutRow MikasAdc32[] = {
    FixedRow(0, Read::LE16, 2, 5, 2, 1.0 / 256),   FixedRow(1, Read::LE16, 4, 5, 3, Adc1024),
    FixedRow(2, Read::LE16, 6, 5, 3, Adc1024),     FixedRow(3, Read::LE16, 8, 5, 3, Adc1024),
    FixedRow(4, Read::LE16, 12, 5, 3, 1.0 / 1024), FixedRow(5, Read::LE16, 14, 5, 3, Adc1024),
    FixedRow(6, Read::LE16, 16, 5, 0, 4),          FixedRow(7, Read::LE16, 18, 5, 3, Adc1024),
    FixedRow(8, Read::LE16, 20, 5, 0, 4),          FixedRow(9, Read::LE16, 22, 5, 3, 1.0 / 1024),
    FixedRow(10, Read::LE16, 24, 5, 3, Adc1024),   FixedRow(11, Read::LE16, 26, 5, 3, Adc1024),
    FixedRow(12, Read::LE16, 28, 5, 3, Adc1024),   FixedRow(13, Read::LE16, 30, 5, 3, Adc1024),
    FixedRow(14, Read::LE16, 32, 5, 3, Adc1024),   FixedRow(15, Read::LE16, 34, 5, 3, Adc1024),
    FixedRow(16, Read::LE16, 36, 5, 3, Adc1024),   FixedRow(17, Read::LE16, 38, 5, 3, 1.0 / 128),
};

// A 32-bit count of 67108864 times Q26 gives exactly 1.
constexpr double Q26 = 1.0 / 67108864.0; // 2^-26

// Each flag has a byte of its own, yet the masks step on as if the unit packed them in one: the unit's
// own packing is not known, so the rows test exactly these masks.
constexpr LayoutRow MikasExtraLeft[] = {
    FixedRow(0, Read::I32LE, 2, 6, 2, Q26),
    FixedRow(1, Read::I32LE, 6, 6, 2, Q26),
    FixedRow(2, Read::I32LE, 10, 6, 2, Q26),
    FixedRow(3, Read::I32LE, 14, 6, 2, Q26),
    FlagRow(4, 18, 0),
    FlagRow(5, 19, 1),
    FlagRow(6, 20, 2),
    FlagRow(7, 21, 3),
    FlagRow(8, 22, 4),
    FlagRow(9, 23, 5),
    FlagRow(10, 24, 6),
    FlagRow(11, 25, 0),
    FlagRow(12, 26, 1),
    FlagRow(13, 27, 2),
    FlagRow(14, 28, 3),
    FlagRow(15, 29, 3),
};

// The whole part of a value in 1/128 steps: the fraction is dropped, not rounded.
template <int Pos> double WholeOf128(std::span<const std::uint8_t> work) {
    // Shifting out the seven low bits of the 16-bit value at Pos is the same as dividing by 128
    // and dropping the fraction: 300 gives 2, where 300 / 128 is 2.34. Pos is a template argument
    // because the formula pointer takes only the work bytes, so each position needs its own
    // instantiation.
    return static_cast<double>(static_cast<std::uint32_t>(ReadNumber(work, Read::LE16, Pos)) >> 7);
}

// Starts from the plain 1/128 row at the same position and attaches the formula, so the row keeps
// everything FixedRow sets. Keep pos equal to the formula's Pos, or the row's read position and
// its formula's bytes disagree.
constexpr LayoutRow WholeRow(int slot, int pos, double (*formula)(std::span<const std::uint8_t>)) {
    LayoutRow row = FixedRow(slot, Read::LE16, pos, 5, 0, 1.0 / 128);
    row.Formula = formula;
    return row;
}

// Rows 2 to 7 go through WholeRow and the others read plain 16-bit counts. All are two bytes apart
// from byte 30 to 69, carrying on from byte 29, where MikasExtraLeft's last flag sits.
constexpr LayoutRow MikasExtraRight[] = {
    IntRow(0, Read::LE16, 30),       IntRow(1, Read::LE16, 32),       WholeRow(2, 34, WholeOf128<34>),
    WholeRow(3, 36, WholeOf128<36>), WholeRow(4, 38, WholeOf128<38>), WholeRow(5, 40, WholeOf128<40>),
    WholeRow(6, 42, WholeOf128<42>), WholeRow(7, 44, WholeOf128<44>), IntRow(8, Read::LE16, 46),
    IntRow(9, Read::LE16, 48),       IntRow(10, Read::LE16, 50),      IntRow(11, Read::LE16, 52),
    IntRow(12, Read::LE16, 54),      IntRow(13, Read::LE16, 56),      IntRow(14, Read::LE16, 58),
    IntRow(15, Read::LE16, 60),      IntRow(16, Read::LE16, 62),      IntRow(17, Read::LE16, 64),
    IntRow(18, Read::LE16, 66),      IntRow(19, Read::LE16, 68),
};

constexpr double Temp = 0.75;

// Live reads bytes 2 to 49 in order, the flag byte 65, bytes 86 to 89, and bytes 106 to 116. It
// skips the bytes the ADC (50 to 64), misfire (66 to 85) and knock (90 to 105) tables read. Byte
// 49 and bytes 86 to 89 are read again, with the same steps, by ADC row 0 and knock rows 0 to 3.
// Byte 116 lies inside the 500-byte zero-filled area ApplyLayout pads to, so a short answer shows
// zeros there.
constexpr LayoutRow GazLive[] = {
    FixedRow(0, Read::BE16, 2, 5, 0, 0.25),
    FixedRow(1, Read::BE16, 4, 5, 0, 0.25),
    FixedRow(2, Read::BE16, 6, 5, 0, 0.25),
    FixedRow(3, Read::BE16, 8, 5, 1, Temp, -48),
    FixedRow(4, Read::U8, 10, 5, 1, Temp, -48),
    FixedRow(5, Read::U8, 11, 5, 1, Temp, -48),
    FixedRow(6, Read::U8, 12, 5, 2, 1.0 / 64),
    // Cylinders in firing order 1, 3, 4, 2.
    FixedRow(7, Read::S8, 13, 5, 1, 0.75),
    FixedRow(8, Read::S8, 14, 5, 1, 0.75),
    FixedRow(9, Read::S8, 15, 5, 1, 0.75),
    FixedRow(10, Read::S8, 16, 5, 1, 0.75),
    FixedRow(11, Read::BE16, 17, 5, 2, 0.001),
    FixedRow(12, Read::BE16, 19, 5, 0, 0.1),
    FixedRow(13, Read::BE16, 21, 5, 0, 0.1),
    FixedRow(14, Read::BE16, 23, 5, 0, 100.0 / 256),
    FixedRow(15, Read::BE16, 25, 5, 2, 1.0 / 41),
    FixedRow(16, Read::BE16, 27, 5, 2, 0.0064),
    FixedRow(17, Read::BE16, 29, 5, 1, 3.0 / 128),
    FixedRow(18, Read::BE16, 31, 5, 1, 3.0 / 64),
    FixedRow(19, Read::BE16, 33, 5, 1, 3.0 / 128),
    FixedRow(20, Read::SBE16, 35, 5, 1, 100.0 / 32768),
    FixedRow(21, Read::BE16, 37, 5, 1, 1.0 / 32768),
    FixedRow(22, Read::U8, 39, 5, 2, 0.01),
    FixedRow(23, Read::U8, 40, 5, 2, 0.01),
    FixedRow(24, Read::U8, 41, 5, 2, 1.0 / 256, 0.5),
    FixedRow(25, Read::BE16, 42, 5, 1, 1.0 / 32768),
    FixedRow(26, Read::U8, 44, 5, 2, 0.01),
    FixedRow(27, Read::U8, 45, 5, 2, 0.01),
    FixedRow(28, Read::BE16, 46, 5, 1, 1.0 / 640),
    FlagRow(29, 48, 0),
    FlagRow(30, 48, 1),
    FlagRow(31, 48, 2),
    FlagRow(32, 48, 3),
    FlagRow(33, 48, 4),
    FlagRow(34, 48, 5),
    FlagRow(35, 48, 6),
    FlagRow(36, 48, 7),
    FixedRow(37, Read::U8, 49, 5, 1, 0.1),
    FlagRow(38, 65, 0),
    FlagRow(39, 65, 1),
    FlagRow(40, 65, 2),
    FlagRow(41, 65, 3),
    FlagRow(42, 65, 4),
    FlagRow(43, 65, 5),
    FixedRow(44, Read::S8, 86, 5, 1, 0.75),
    FixedRow(45, Read::S8, 87, 5, 1, 0.75),
    FixedRow(46, Read::S8, 88, 5, 1, 0.75),
    FixedRow(47, Read::S8, 89, 5, 1, 0.75),
    IntRow(48, Read::U8, 106),
    FlagRow(49, 107, 0),
    FlagRow(50, 107, 1),
    FlagRow(51, 107, 2),
    FlagRow(52, 107, 3),
    FlagRow(53, 107, 4),
    FlagRow(54, 107, 5),
    // bit 6 of b[107] is not shown
    FlagRow(55, 107, 7),
    FixedRow(56, Read::BE16, 108, 5, 0, 1.0 / 128),
    FixedRow(57, Read::BE16, 110, 5, 2, 0.00215),
    FixedRow(58, Read::U8, 112, 5, 0, 100.0 / 256),
    FixedRow(59, Read::U8, 113, 5, 0, 100.0 / 256),
    FixedRow(60, Read::U8, 114, 5, 0, 100.0 / 256),
    FixedRow(61, Read::U8, 115, 5, 0, 100.0 / 256),
    FlagRow(62, 116, 0),
    FlagRow(63, 116, 1),
    FlagRow(64, 116, 2),
    FlagRow(65, 116, 3),
    FlagRow(66, 116, 4),
    FlagRow(67, 116, 5),
    FlagRow(68, 116, 6),
    FlagRow(69, 116, 7),
};

constexpr double GazAdcVolt = 0.003227;

// Rows run in byte order over bytes 49 to 64 with no gap, mixing single bytes and 16-bit pairs.
constexpr LayoutRow GazAdc[] = {
    FixedRow(0, Read::U8, 49, 5, 2, 0.1),          FixedRow(1, Read::BE16, 50, 5, 3, 1.25 / 256),
    FixedRow(2, Read::BE16, 52, 5, 3, GazAdcVolt), FixedRow(3, Read::BE16, 54, 5, 3, GazAdcVolt),
    FixedRow(4, Read::BE16, 56, 5, 3, GazAdcVolt), FixedRow(5, Read::BE16, 58, 5, 3, GazAdcVolt),
    FixedRow(6, Read::U8, 60, 5, 3, 0.005),        FixedRow(7, Read::U8, 61, 5, 3, 0.005),
    FixedRow(8, Read::U8, 62, 5, 3, 1.0 / 256),    FixedRow(9, Read::U8, 63, 5, 3, 0.01),
    FixedRow(10, Read::U8, 64, 5, 4, 1.0 / 4100),
};

// Cylinder order 1, 3, 4, 2 in each group of four.
constexpr LayoutRow GazMisfire[] = {
    FixedRow(0, Read::BE16, 66, 5, 0, 1),  FixedRow(1, Read::BE16, 68, 5, 0, 1),
    FixedRow(2, Read::BE16, 70, 5, 0, 1),  FixedRow(3, Read::BE16, 72, 5, 0, 1),
    FixedRow(4, Read::U8, 74, 5, 0, 1),    FixedRow(5, Read::U8, 75, 5, 0, 1),
    FixedRow(6, Read::U8, 76, 5, 0, 1),    FixedRow(7, Read::U8, 77, 5, 0, 1),
    FixedRow(8, Read::BE16, 78, 5, 0, 1),  FixedRow(9, Read::BE16, 80, 5, 0, 1),
    FixedRow(10, Read::BE16, 82, 5, 0, 1), FixedRow(11, Read::BE16, 84, 5, 0, 1),
};

// Step per count: 65536 counts times KnockVolt give 5.
constexpr double KnockVolt = 5.0 / 65536;

// Rows 0 to 3 are signed single bytes at 86 to 89; rows 4 to 11 are 16-bit values two bytes apart
// over bytes 90 to 105.
constexpr LayoutRow GazKnock[] = {
    FixedRow(0, Read::S8, 86, 5, 1, 0.75),          FixedRow(1, Read::S8, 87, 5, 1, 0.75),
    FixedRow(2, Read::S8, 88, 5, 1, 0.75),          FixedRow(3, Read::S8, 89, 5, 1, 0.75),
    FixedRow(4, Read::BE16, 90, 5, 2, KnockVolt),   FixedRow(5, Read::BE16, 92, 5, 2, KnockVolt),
    FixedRow(6, Read::BE16, 94, 5, 2, KnockVolt),   FixedRow(7, Read::BE16, 96, 5, 2, KnockVolt),
    FixedRow(8, Read::BE16, 98, 5, 2, KnockVolt),   FixedRow(9, Read::BE16, 100, 5, 2, KnockVolt),
    FixedRow(10, Read::BE16, 102, 5, 2, KnockVolt), FixedRow(11, Read::BE16, 104, 5, 2, KnockVolt),
};

} // namespace

// Any Mikas11 value other than MT and ET, E2 included, leaves the switch and gets MikasTail30 with
// slots 34 and 35.
RecordLayout MikasMainLayout(Mikas11 unit) {
    switch (unit) {
    case Mikas11::MT:
        return {MikasMain, MikasTail31};
    case Mikas11::ET:
        return {MikasMain, MikasTail32};
    case Mikas11::E2:
        break;
    }
    return {MikasMain, MikasTail30};
}

RecordLayout MikasSecondLayout(Mikas11 unit) {
    // Only ET gets the throttle part; MT, E2 and any other value get MikasSecond alone, ending at
    // slot 43.
    if (unit == Mikas11::ET) return {MikasSecond, MikasThrottle};
    return {MikasSecond};
}

// As in MikasMainLayout, E2 and any unlisted value get the 8-row E2 table; MT's has 10 rows and
// ET's has 18.
RecordLayout MikasAdcLayout(Mikas11 unit) {
    switch (unit) {
    case Mikas11::MT:
        return {MikasAdc31};
    case Mikas11::ET:
        return {MikasAdc32};
    case Mikas11::E2:
        break;
    }
    return {MikasAdc30};
}

RecordLayout MikasExtraLeftLayout() {
    return {MikasExtraLeft};
}

RecordLayout MikasExtraRightLayout() {
    return {MikasExtraRight};
}

// Each Gaz function returns a one-part layout, with no type switch.
RecordLayout GazLiveLayout() {
    return {GazLive};
}

RecordLayout GazAdcLayout() {
    return {GazAdc};
}

RecordLayout GazMisfireLayout() {
    return {GazMisfire};
}

RecordLayout GazKnockLayout() {
    return {GazKnock};
}

} // namespace velmotra
