#include "Layout.h"

#include "core/DisplayFormat.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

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

std::size_t PosIndex(int pos) {
    return pos < 0 ? SIZE_MAX : static_cast<std::size_t>(pos);
}

std::pair<long long, long long> RangeOf(Read kind) {
    switch (kind) {
    case Read::U8:
        return {0, 0xFF};
    case Read::S8:
        return {-0x80, 0x7F};
    case Read::LE16:
    case Read::BE16:
        return {0, 0xFFFF};
    case Read::SLE16:
    case Read::SBE16:
        return {-0x8000, 0x7FFF};
    case Read::I32LE:
    case Read::I32BE:
        return {INT32_MIN, INT32_MAX};
    }
    return {0, 0};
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

Value RowValue(const LayoutRow& row, std::span<const std::uint8_t> work, std::string_view separator) {
    if (row.As == Show::Flag) {
        if (Byte(work, row.Pos) & row.Mask) return {1.0, row.SetText ? row.SetText : FlagYes};
        return {0.0, row.ClearText ? row.ClearText : FlagNo};
    }
    if (row.As == Show::Hex) {
        char text[8];
        std::snprintf(text, sizeof text, "%02X%02X", Byte(work, row.Pos), Byte(work, row.Pos + 1));
        return {static_cast<double>(Word(work, row.Pos, row.Pos + 1)), text};
    }
    const double value = row.Formula
                             ? row.Formula(work)
                             : (ReadNumber(work, row.Kind, row.Pos) + row.Add) * row.Scale + row.Offset;
    if (row.As == Show::Fixed)
        return NumberValue(value, FormatFixed(value, {row.Precision, row.Decimals}, separator));
    const long long whole = std::llround(value);
    return NumberValue(value, std::to_string(whole));
}

void EncodeRow(const LayoutRow& row, double value, std::span<std::uint8_t> record) {
    const auto put = [&](int pos, std::uint32_t byte) {
        if (pos >= 0 && static_cast<std::size_t>(pos) < record.size())
            record[static_cast<std::size_t>(pos)] = static_cast<std::uint8_t>(byte);
    };
    if (row.As == Show::Flag) {
        if (PosIndex(row.Pos) < record.size()) {
            auto& byte = record[PosIndex(row.Pos)];
            byte = static_cast<std::uint8_t>(value != 0 ? byte | row.Mask : byte & ~row.Mask);
        }
        return;
    }
    if (row.As == Show::Hex) {
        const auto word = static_cast<std::uint32_t>(std::clamp(std::llround(value), 0LL, 0xFFFFLL));
        put(row.Pos, word >> 8);
        put(row.Pos + 1, word);
        return;
    }
    if (row.Formula || row.Scale == 0) return;
    const double raw = (value - row.Offset) / row.Scale - row.Add;
    const auto [low, high] = RangeOf(row.Kind);
    const auto number =
        static_cast<std::uint32_t>(static_cast<std::int64_t>(std::clamp(std::llround(raw), low, high)));
    switch (row.Kind) {
    case Read::U8:
    case Read::S8:
        put(row.Pos, number);
        break;
    case Read::LE16:
    case Read::SLE16:
        put(row.Pos, number);
        put(row.Pos + 1, number >> 8);
        break;
    case Read::BE16:
    case Read::SBE16:
        put(row.Pos, number >> 8);
        put(row.Pos + 1, number);
        break;
    case Read::I32LE:
        for (int i = 0; i < 4; ++i)
            put(row.Pos + i, number >> (8 * i));
        break;
    case Read::I32BE:
        for (int i = 0; i < 4; ++i)
            put(row.Pos + i, number >> (8 * (3 - i)));
        break;
    }
}

void ApplyLayout(const RecordLayout& layout, std::span<const std::uint8_t> work, std::span<Value> out,
                 std::string_view separator) {
    for (const auto& part : layout.Parts)
        for (const auto& row : part)
            if (row.Slot >= 0 && static_cast<std::size_t>(row.Slot) < out.size())
                out[static_cast<std::size_t>(row.Slot)] = RowValue(row, work, separator);
}

} // namespace velmotra
