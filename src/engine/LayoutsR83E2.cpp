/*
 * Builds the R83 and E2 record layouts from constant row tables. Each layout is a list of spans
 * read in order: the Common rows shared by both families, then the family's own rows, then for E2
 * a tail chosen by the extended flag. The ADC layout is the first six or seven rows of one shared
 * table.
 */
#include "LayoutsR83E2.h"

namespace velmotra {

namespace {

// Turns an 8-bit ADC code into volts on a 5 V span: code 128 gives 2.5.
constexpr double Adc = 5.0 / 256;

// Parameters 0 and 2 to 11 read the same bytes in both families.
constexpr LayoutRow Common[] = {
    IntRow(0, Read::U8, 10, 1, -40),
    IntRow(2, Read::U8, 12),
    IntRow(3, Read::U8, 13, 40),
    IntRow(4, Read::U8, 14, 10),
    IntRow(5, Read::U8, 15),
    IntRow(6, Read::U8, 16),
    RawPlus(FixedRow(7, Read::U8, 17, 4, 3, 1.0 / 256), 128),
    FixedRow(8, Read::S8, 18, 4, 1, 0.5),
    IntRow(9, Read::U8, 19),
    FixedRow(10, Read::U8, 20, 3, 1, 0.05, 5.2),
    IntRow(11, Read::U8, 21, 10),
};

// Parameters 12 to 16 read little-endian words at bytes 22 to 31. Parameters 17 to 32 are the 16
// bits of bytes 4 and 5. Parameter 33 shows byte 32 as hex.
constexpr LayoutRow R83Live[] = {
    FixedRow(1, Read::S8, 11, 4, 3, 1.0 / 256),
    FixedRow(12, Read::LE16, 22, 5, 2, 0.008),
    FixedRow(13, Read::LE16, 24, 5, 1, 0.1),
    FixedRow(14, Read::LE16, 26, 6, 2, 1.0 / 6),
    FixedRow(15, Read::LE16, 28, 5, 2, 0.02),
    FixedRow(16, Read::LE16, 30, 5, 2, 1.0 / 128),
    FlagRow(17, 4, 0),
    FlagRow(18, 4, 1),
    FlagRow(19, 4, 2),
    FlagRow(20, 4, 3),
    FlagRow(21, 4, 4),
    FlagRow(22, 4, 5),
    FlagRow(23, 4, 6),
    FlagRow(24, 4, 7),
    FlagRow(25, 5, 0),
    FlagRow(26, 5, 1),
    FlagRow(27, 5, 2),
    FlagRow(28, 5, 3),
    FlagRow(29, 5, 4),
    FlagRow(30, 5, 5),
    FlagRow(31, 5, 6),
    FlagRow(32, 5, 7),
    HexRow(33, 32),
};

// The byte 23 flags and the byte 22 value shift the word parameters to 15 to 19, at bytes 24 to
// 33.
constexpr LayoutRow E2Live[] = {
    RawPlus(FixedRow(1, Read::U8, 11, 4, 2, 14.7 / 256), 128),
    FixedRow(12, Read::U8, 22, 4, 3, 1.25 / 256),
    FlagRow(13, 23, 0),
    FlagRow(14, 23, 1),
    FixedRow(15, Read::LE16, 24, 5, 2, 0.008),
    FixedRow(16, Read::LE16, 26, 5, 1, 0.1),
    FixedRow(17, Read::LE16, 28, 6, 2, 1.0 / 6),
    FixedRow(18, Read::LE16, 30, 5, 2, 0.02),
    FixedRow(19, Read::LE16, 32, 5, 2, 1.0 / 128),
    FlagRow(20, 4, 0),
    FlagRow(21, 4, 1),
    FlagRow(22, 4, 2),
    FlagRow(23, 4, 3),
    FlagRow(24, 4, 4),
    FlagRow(25, 4, 5),
    FlagRow(26, 4, 6),
    FlagRow(27, 4, 7),
    // bit 0 of b[5] is not shown
    FlagRow(28, 5, 1),
    FlagRow(29, 5, 2),
    FlagRow(30, 5, 3),
    FlagRow(31, 5, 4),
    FlagRow(32, 5, 5),
    FlagRow(33, 5, 6),
    FlagRow(34, 5, 7),
};
// Both tails end with byte 34 as hex. The extended tail puts bytes 36 and 37 before it, so the hex
// row becomes parameter 37.
constexpr LayoutRow E2Tail[] = {HexRow(35, 34)};
constexpr LayoutRow E2ExtendedTail[] = {IntRow(35, Read::U8, 36, 1, -40), IntRow(36, Read::U8, 37),
                                        HexRow(37, 34)};

// Row 3 uses 1/11 where the other rows use Adc.
constexpr LayoutRow AdcCodes[] = {
    FixedRow(0, Read::U8, 2, 5, 3, Adc), FixedRow(1, Read::U8, 3, 5, 3, Adc),
    FixedRow(2, Read::U8, 4, 5, 3, Adc), FixedRow(3, Read::U8, 5, 5, 3, 1.0 / 11),
    FixedRow(4, Read::U8, 6, 5, 3, Adc), FixedRow(5, Read::U8, 7, 5, 3, Adc),
    FixedRow(6, Read::U8, 8, 5, 3, Adc),
};

} // namespace

RecordLayout R83LiveLayout() {
    return {Common, R83Live};
}

RecordLayout E2LiveLayout(bool extended) {
    if (extended) return {Common, E2Live, E2ExtendedTail};
    return {Common, E2Live, E2Tail};
}

RecordLayout R83E2AdcLayout(bool extended) {
    // The non-extended layout leaves out row 6 at byte 8.
    return {std::span(AdcCodes).first(extended ? 7 : 6)};
}

} // namespace velmotra
