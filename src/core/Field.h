#pragma once

#include "core/Value.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velmotra {

// Where a field's bytes are and how they make a whole number. Bytes is a string of Count bytes that is
// shown as it is (hex digits, a date or text) rather than read as one number.
enum class Read : std::uint8_t {
    U8,    // b[n]
    S8,    // s[n]
    LE16,  // le[n]: low byte at n
    BE16,  // be[n]: high byte at n
    SLE16, // signed, low byte at n
    SBE16, // signed, high byte at n
    I32LE, // signed 32 bits, least significant byte at n
    I32BE, // signed 32 bits, most significant byte at n
    Bytes, // Count bytes from n
};

// How the number becomes the text shown.
enum class Show : std::uint8_t {
    Int,     // a whole decimal number
    Fixed,   // "F p.d": Precision significant digits at most, Decimals after the point
    General, // the shortest form of 15 significant digits
    Flag,    // SetText when any bit of Mask is set in byte n, else ClearText
    Match,   // SetText when byte n is Mask, else ClearText
    Hex,     // upper-case hex digits, two per byte, most significant byte first
    Date,    // Bytes: each byte as two hex digits, joined by points
    Text,    // Bytes in the Windows Cyrillic code page, up to the first zero byte
    Named,   // the text Name gives the number
    None,    // nothing: the layout has no such value
};

// A flag's texts unless its row names others.
inline constexpr const char* FlagYes = "да";
inline constexpr const char* FlagNo = "нет";

// One value of a record: number = ((raw >> Shift) div Div + Add) × Scale + Offset, unless Formula computes
// it from the whole record. The shift and division are whole-number steps that the units do before scaling.
struct Field {
    int Slot; // where the value goes: the parameter number, or the row of its grid
    Read Kind;
    int Pos;
    Show As = Show::Int;
    double Add = 0;
    double Scale = 1;
    double Offset = 0;
    int Precision = 0;
    int Decimals = 0;
    std::uint8_t Mask = 0;
    double (*Formula)(std::span<const std::uint8_t> record) = nullptr;
    // A flag's texts; a state with no text gives no value, so that it leaves the shown one as it is.
    const char* SetText = FlagYes;
    const char* ClearText = FlagNo;
    int Count = 1; // the bytes of a Bytes field
    int Shift = 0;
    int Div = 1;
    const char* (*Name)(std::uint32_t raw) = nullptr; // nullptr: no text for that number
};

// Reads the number a field's bytes hold; nothing when any of them lies past the record.
std::optional<long long> ReadRaw(std::span<const std::uint8_t> record, Read kind, int pos);
// The same for the formulas, which read bytes past the record as zero.
inline double ReadNumber(std::span<const std::uint8_t> record, Read kind, int pos) {
    return static_cast<double>(ReadRaw(record, kind, pos).value_or(0));
}

// One past the field's last byte: how long a record must be to hold it.
int FieldEnd(const Field& field);

// The value of one field of a record (service id at byte 0). A number needs all its bytes: one that lies
// past the record gives nothing. A byte string shows what arrived, and nothing when none of it did. A flag's
// number is 1 when set and 0 when clear (a graph draws it as steps); a hex field's is what it shows.
std::optional<Value> DecodeField(const Field& field, std::span<const std::uint8_t> record,
                                 std::string_view separator);

// The text a field shows; empty when it gives nothing.
std::string FieldText(const Field& field, std::span<const std::uint8_t> record,
                      std::string_view separator = {});

// Decodes every row into out at its slot; rows whose slot lies outside out are left out. A row that gives
// nothing leaves its slot as it is, or writes missing when there is one.
void DecodeFields(std::span<const Field> rows, std::span<const std::uint8_t> record, std::span<Value> out,
                  std::string_view separator, const std::optional<Value>& missing = std::nullopt);

// The field run backwards: writes the bytes that make it show number (rounded, and clamped to what the
// bytes hold) into record. A virtual unit builds its records this way from the quantities it models.
// Fields computed by a formula, byte strings and fields with no value write nothing.
void EncodeField(const Field& field, double number, std::span<std::uint8_t> record);
// The field run backwards from the text it shows: a byte string's hex digits, date with points or UTF-8
// text; any other field's number (a decimal comma counts as a point). A text that is no number writes
// nothing.
void EncodeField(const Field& field, std::string_view text, std::span<std::uint8_t> record);

// Shorthands for the rows of the field tables. Every field a row does not name keeps its default.
constexpr Field IntRow(int slot, Read kind, int pos, double scale = 1, double offset = 0) {
    return {.Slot = slot, .Kind = kind, .Pos = pos, .As = Show::Int, .Scale = scale, .Offset = offset};
}
// Shown as "F precision.decimals".
constexpr Field FixedRow(int slot, Read kind, int pos, int precision, int decimals, double scale,
                         double offset = 0) {
    return {.Slot = slot,
            .Kind = kind,
            .Pos = pos,
            .As = Show::Fixed,
            .Scale = scale,
            .Offset = offset,
            .Precision = precision,
            .Decimals = decimals};
}
// The row with add added to the raw number before scaling: a unit that counts from a midpoint, or from
// below zero.
constexpr Field RawPlus(Field row, double add) {
    row.Add = add;
    return row;
}
// SetText when bit of byte pos is set, else ClearText.
constexpr Field FlagRow(int slot, int pos, int bit, const char* setText = FlagYes,
                        const char* clearText = FlagNo) {
    return {.Slot = slot,
            .Kind = Read::U8,
            .Pos = pos,
            .As = Show::Flag,
            .Mask = static_cast<std::uint8_t>(1u << bit),
            .SetText = setText,
            .ClearText = clearText};
}
// SetText when byte pos is value, else ClearText.
constexpr Field MatchRow(int slot, int pos, std::uint8_t value, const char* setText = FlagYes,
                         const char* clearText = FlagNo) {
    return {.Slot = slot,
            .Kind = Read::U8,
            .Pos = pos,
            .As = Show::Match,
            .Mask = value,
            .SetText = setText,
            .ClearText = clearText};
}
// A value that its own function computes from the record, shown as "F precision.decimals".
constexpr Field FormulaRow(int slot, int precision, int decimals,
                           double (*formula)(std::span<const std::uint8_t> record)) {
    return {.Slot = slot,
            .Kind = Read::U8,
            .Pos = 0,
            .As = Show::Fixed,
            .Precision = precision,
            .Decimals = decimals,
            .Formula = formula};
}
// The same, shown as a whole number.
constexpr Field WholeFormulaRow(int slot, double (*formula)(std::span<const std::uint8_t> record)) {
    return {.Slot = slot, .Kind = Read::U8, .Pos = 0, .As = Show::Int, .Formula = formula};
}
// The big-endian word at pos as four hex digits.
constexpr Field HexRow(int slot, int pos) {
    return {.Slot = slot, .Kind = Read::BE16, .Pos = pos, .As = Show::Hex};
}
// A number whose text a function names.
constexpr Field NamedRow(int slot, Read kind, int pos, const char* (*name)(std::uint32_t raw)) {
    return {.Slot = slot, .Kind = kind, .Pos = pos, .As = Show::Named, .Name = name};
}
// Count bytes from pos, shown as form says (Hex, Date or Text).
constexpr Field BytesRow(int slot, int pos, int count, Show form) {
    return {.Slot = slot, .Kind = Read::Bytes, .Pos = pos, .As = form, .Count = count};
}
// Count bytes from pos as text in the Windows Cyrillic code page.
constexpr Field CodePageTextRow(int slot, int pos, int count) {
    return BytesRow(slot, pos, count, Show::Text);
}

} // namespace velmotra
