#pragma once

#include "core/Value.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace velmotra {

// How a layout row reads its number from the answer's work area.
enum class Read : std::uint8_t {
    U8,    // b[n]
    S8,    // s[n]
    LE16,  // le[n]: low byte at n
    BE16,  // be[n]: high byte at n
    SLE16, // signed, low byte at n
    SBE16, // signed, high byte at n
    I32LE, // signed 32 bits, least significant byte at n
    I32BE, // signed 32 bits, most significant byte at n
};

// How the number becomes the text the window shows.
enum class Show : std::uint8_t {
    Int,   // a whole decimal number
    Fixed, // "F p.d": Precision significant digits at most, Decimals after the point
    Flag,  // the yes or no text by Mask
    Hex,   // bytes n and n+1 as four upper-case hex digits, byte n first
};

// One displayed value of a record: value = (raw + Add) * Scale + Offset. A value that no such line gives
// has its own named function in Formula instead.
struct LayoutRow {
    int Slot; // the parameter number, or the grid row
    Read Kind;
    int Pos;
    Show As = Show::Int;
    double Add = 0;
    double Scale = 1;
    double Offset = 0;
    int Precision = 0;
    int Decimals = 0;
    std::uint8_t Mask = 0;
    double (*Formula)(std::span<const std::uint8_t> work) = nullptr;
    // A flag's texts for a set and a clear bit when they are not the plain yes and no.
    const char* SetText = nullptr;
    const char* ClearText = nullptr;
};

// A record's layout: its rows, in up to four parts, so that types of a family share the parts they have in
// common.
struct RecordLayout {
    std::span<const LayoutRow> Parts[4];
};

// Reads the number a row names; positions past the work area read as zero.
double ReadNumber(std::span<const std::uint8_t> work, Read kind, int pos);

// The value of one row: a flag's number is 1 when set and 0 when clear (what a graph draws as steps), a hex
// row's is the word it shows.
Value RowValue(const LayoutRow& row, std::span<const std::uint8_t> work, std::string_view separator);

// The row run backwards: writes the bytes that make the row show value (rounded, and clamped to what the
// bytes hold) into record. A virtual unit builds its records this way from the quantities it models.
void EncodeRow(const LayoutRow& row, double value, std::span<std::uint8_t> record);

// Writes the value of every row into its slot of out; rows whose slot lies outside out are left out.
void ApplyLayout(const RecordLayout& layout, std::span<const std::uint8_t> work, std::span<Value> out,
                 std::string_view separator);

// Shorthands for the rows of the layout tables.
constexpr LayoutRow IntRow(int slot, Read kind, int pos, double scale = 1, double offset = 0) {
    return {slot, kind, pos, Show::Int, 0, scale, offset};
}
constexpr LayoutRow FixedRow(int slot, Read kind, int pos, int precision, int decimals, double scale,
                             double offset = 0, double add = 0) {
    return {slot, kind, pos, Show::Fixed, add, scale, offset, precision, decimals};
}
constexpr LayoutRow FlagRow(int slot, int pos, int bit) {
    return {slot, Read::U8, pos, Show::Flag, 0, 1, 0, 0, 0, static_cast<std::uint8_t>(1u << bit)};
}
constexpr LayoutRow FlagRow(int slot, int pos, int bit, const char* setText, const char* clearText) {
    return {slot,    Read::U8, pos,      Show::Flag, 0, 1, 0, 0, 0, static_cast<std::uint8_t>(1u << bit),
            nullptr, setText,  clearText};
}
// A value that its own function computes from the work area.
constexpr LayoutRow FormulaRow(int slot, Show as, int precision, int decimals,
                               double (*formula)(std::span<const std::uint8_t> work)) {
    return {slot, Read::U8, 0, as, 0, 1, 0, precision, decimals, 0, formula};
}
constexpr LayoutRow HexRow(int slot, int pos) {
    return {slot, Read::U8, pos, Show::Hex};
}

inline constexpr const char* FlagYes = "да";
inline constexpr const char* FlagNo = "нет";

} // namespace velmotra
