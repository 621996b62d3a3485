#pragma once

#include "core/Value.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace velmotra {

// How one live value is read from an answer (service id at byte 0) and turned into its number and display
// text.
enum class ValueForm {
    Number,  // ((raw >> Shift) div IntDiv + Bias) × Factor + Offset, shown with Decimals decimals
    Decimal, // the raw value as a plain integer
    Hex,     // the raw bytes as upper-case hexadecimal digits
    Dash,    // no value in this layout: the text "---"
};

struct ValueRow {
    ValueForm Form;
    int Pos;   // first byte
    int Bytes; // 1, or 2 for a big-endian word
    int Shift = 0;
    int IntDiv = 1;
    double Bias = 0;
    double Factor = 1;
    double Offset = 0;
    int Decimals = 0;
};

// The text a value shows when the answer ends before its bytes.
inline constexpr std::string_view MissingValueText = "---";

// One value from data (the answer's data bytes, service id first, nothing after them); a hex value's number
// is the raw value it shows. A value whose bytes lie past the end of data is MissingValueText with no
// number: nothing is read beyond the answer.
Value ValueOf(const ValueRow& row, std::span<const std::uint8_t> data, std::string_view separator);

// The values of a layout's rows into values (as many as both have).
void ApplyValues(std::span<const ValueRow> rows, std::span<const std::uint8_t> data, std::span<Value> values,
                 std::string_view separator);

// A byte of the answer, or nothing when the answer ends before it.
int ByteAt(std::span<const std::uint8_t> data, int pos);

} // namespace velmotra
