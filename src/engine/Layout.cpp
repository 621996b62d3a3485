#include "Layout.h"

#include "DisplayFormat.h"

#include <cmath>
#include <cstdio>

namespace velmotra {

namespace {

std::uint32_t Byte(std::span<const std::uint8_t> work, int pos) {
    return pos >= 0 && static_cast<std::size_t>(pos) < work.size() ? work[static_cast<std::size_t>(pos)] : 0;
}

std::uint32_t Word(std::span<const std::uint8_t> work, int high, int low) {
    return Byte(work, high) << 8 | Byte(work, low);
}

std::uint32_t Long(std::span<const std::uint8_t> work, int b3, int b2, int b1, int b0) {
    return Byte(work, b3) << 24 | Byte(work, b2) << 16 | Byte(work, b1) << 8 | Byte(work, b0);
}

} // namespace

double ReadNumber(std::span<const std::uint8_t> work, Read kind, int pos) {
    switch (kind) {
    case Read::U8:
        return Byte(work, pos);
    case Read::S8:
        return static_cast<std::int8_t>(Byte(work, pos));
    case Read::LE16:
        return Word(work, pos + 1, pos);
    case Read::BE16:
        return Word(work, pos, pos + 1);
    case Read::SLE16:
        return static_cast<std::int16_t>(Word(work, pos + 1, pos));
    case Read::SBE16:
        return static_cast<std::int16_t>(Word(work, pos, pos + 1));
    case Read::I32LE:
        return static_cast<std::int32_t>(Long(work, pos + 3, pos + 2, pos + 1, pos));
    case Read::I32BE:
        return static_cast<std::int32_t>(Long(work, pos, pos + 1, pos + 2, pos + 3));
    }
    return 0;
}

std::string RowText(const LayoutRow& row, std::span<const std::uint8_t> work, std::string_view separator) {
    if (row.As == Show::Flag) return (Byte(work, row.Pos) & row.Mask) ? FlagYes : FlagNo;
    if (row.As == Show::Hex) {
        char text[8];
        std::snprintf(text, sizeof text, "%02X%02X", Byte(work, row.Pos), Byte(work, row.Pos + 1));
        return text;
    }
    const double value = row.Formula
                             ? row.Formula(work)
                             : (ReadNumber(work, row.Kind, row.Pos) + row.Add) * row.Scale + row.Offset;
    if (row.As == Show::Fixed) return FormatFixed(value, {row.Precision, row.Decimals}, separator);
    const long long whole = std::llround(value);
    return std::to_string(whole);
}

void ApplyLayout(const RecordLayout& layout, std::span<const std::uint8_t> work, std::span<std::string> out,
                 std::string_view separator) {
    for (const auto& part : layout.Parts)
        for (const auto& row : part)
            if (row.Slot >= 0 && static_cast<std::size_t>(row.Slot) < out.size())
                out[static_cast<std::size_t>(row.Slot)] = RowText(row, work, separator);
}

} // namespace velmotra
