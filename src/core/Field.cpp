/*
 * Decodes a field of a received record into a Value, a number and its display text, and encodes a
 * number or text back into a record. DecodeInto does the work: Flag and Match test one byte, byte
 * strings go to BytesInto, and any other field reads a raw integer through ShapeOf and RawOf, or
 * calls its Formula, then scales the result and formats it by its Show. DecodeField, FieldText and
 * DecodeFields wrap it, and EncodeField reverses the scaling. Each read and write checks the
 * record's bounds, so a short record gives no value instead of a read past its end.
 */
#include "Field.h"

#include "core/DisplayFormat.h"
#include "link/Cp1251.h"
#include "link/Hex.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace velmotra {

namespace {

// A read kind's width in bytes, byte order and sign.
struct Shape {
    int Width;
    bool BigEndian;
    bool Signed;
};

constexpr Shape ShapeOf(Read kind) {
    switch (kind) {
    case Read::S8:
        return {.Width = 1, .BigEndian = true, .Signed = true};
    case Read::LE16:
        return {.Width = 2, .BigEndian = false, .Signed = false};
    case Read::BE16:
        return {.Width = 2, .BigEndian = true, .Signed = false};
    case Read::SLE16:
        return {.Width = 2, .BigEndian = false, .Signed = true};
    case Read::SBE16:
        return {.Width = 2, .BigEndian = true, .Signed = true};
    case Read::I32LE:
        return {.Width = 4, .BigEndian = false, .Signed = true};
    case Read::I32BE:
        return {.Width = 4, .BigEndian = true, .Signed = true};
    case Read::U8:
    case Read::Bytes:
        break;
    }
    // U8 and Bytes read one unsigned byte. FieldEnd measures Bytes by Count instead.
    return {.Width = 1, .BigEndian = true, .Signed = false};
}

std::pair<long long, long long> RangeOf(Shape shape) {
    const int bits = 8 * shape.Width;
    // Two signed bytes give -32768 to 32767, and one unsigned byte gives 0 to 255.
    if (shape.Signed) return {-(1LL << (bits - 1)), (1LL << (bits - 1)) - 1};
    return {0, (1LL << bits) - 1};
}

bool Inside(std::span<const std::uint8_t> record, long long pos) {
    // A negative position is refused before the unsigned comparison.
    return pos >= 0 && static_cast<unsigned long long>(pos) < record.size();
}

// The bytes of a byte string that arrived: from pos up to Count of them or the record's end.
std::span<const std::uint8_t> Arrived(const Field& field, std::span<const std::uint8_t> record) {
    if (!Inside(record, field.Pos)) return {};
    const auto first = static_cast<std::size_t>(field.Pos);
    // A record cut short gives what arrived. With Pos 4, Count 6 and an 8-byte record, this is
    // bytes 4 to 7.
    return record.subspan(first, std::min(record.size() - first, static_cast<std::size_t>(field.Count)));
}

// Each byte as two hex digits, joined by points.
std::string DateText(std::span<const std::uint8_t> bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0) text += '.';
        text += BytesToHexCompact(bytes.subspan(i, 1));
    }
    return text;
}

// Writes a value into its place; the number is kept only where it is finite, as NumberValue does.
bool Put(Value& into, std::optional<double> number, std::string_view text) {
    // Both overloads set Writes to Word, so PutDigits must set the notation after them. A NaN or
    // infinite number is dropped here.
    into.Number = number && std::isfinite(*number) ? number : std::nullopt;
    into.Text.assign(text);
    into.Writes = Notation::Word;
    return true;
}

bool Put(Value& into, std::optional<double> number, std::string&& text) {
    into.Number = number && std::isfinite(*number) ? number : std::nullopt;
    into.Text = std::move(text);
    into.Writes = Notation::Word;
    return true;
}

// A number whose text is its digits, so that whoever records it writes the same digits.
bool PutDigits(Value& into, double number, Notation notation, FixedFormat format,
               std::string_view separator) {
    Put(into, number, DigitsText(number, notation, format, separator));
    // Only a finite number takes the notation. Otherwise the value keeps Word and is recorded by
    // its text.
    if (into.Number) into.Writes = notation;
    into.Format = format;
    return true;
}

bool BytesInto(const Field& field, std::span<const std::uint8_t> record, Value& into) {
    const auto bytes = Arrived(field, record);
    if (bytes.empty()) return false;
    switch (field.As) {
    case Show::Date:
        return Put(into, std::nullopt, DateText(bytes));
    case Show::Text: {
        // The text ends at the first zero byte, and the bytes after it are ignored.
        const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
        return Put(into, std::nullopt, Cp1251ToUtf8(std::string(bytes.begin(), end)));
    }
    default:
        break;
    }
    double number = 0;
    // Any other Show reads the bytes as one big-endian number. {0x01, 0x02} gives 258, with the
    // text "0102".
    for (const std::uint8_t b : bytes)
        number = number * 256 + b;
    return Put(into, number, BytesToHexCompact(bytes));
}

bool FlagInto(const Field& field, bool set, Value& into) {
    const char* text = set ? field.SetText : field.ClearText;
    // A field with no text for this state gives no value.
    if (!text) return false;
    return Put(into, set ? 1.0 : 0.0, std::string_view(text));
}

void Put(std::span<std::uint8_t> record, long long pos, std::uint32_t byte) {
    // A position outside the record is skipped silently, so an encode near the end writes only the
    // bytes that fit.
    if (pos >= 0 && static_cast<unsigned long long>(pos) < record.size())
        record[static_cast<std::size_t>(pos)] = static_cast<std::uint8_t>(byte);
}

inline std::optional<long long> RawOf(std::span<const std::uint8_t> record, Read kind, int pos) {
    const Shape shape = ShapeOf(kind);
    // All Width bytes must lie inside the record, and the size_t cast keeps the sum from
    // overflowing an int.
    if (pos < 0 || static_cast<std::size_t>(pos) + static_cast<std::size_t>(shape.Width) > record.size())
        return std::nullopt;
    const std::uint8_t* b = record.data() + pos;
    std::uint32_t raw = b[0];
    // Bytes {0x34, 0x12} give 0x1234 as LE16 and 0x3412 as BE16.
    if (shape.Width == 2) raw = shape.BigEndian ? raw << 8 | b[1] : std::uint32_t{b[1]} << 8 | raw;
    if (shape.Width == 4)
        raw = shape.BigEndian
                  ? raw << 24 | std::uint32_t{b[1]} << 16 | std::uint32_t{b[2]} << 8 | b[3]
                  : std::uint32_t{b[3]} << 24 | std::uint32_t{b[2]} << 16 | std::uint32_t{b[1]} << 8 | raw;
    if (!shape.Signed) return raw;
    // The narrowing cast sign-extends. S8 0xFF gives -1, and SBE16 {0xFF, 0xFE} gives -2.
    switch (shape.Width) {
    case 1:
        return static_cast<std::int8_t>(raw);
    case 2:
        return static_cast<std::int16_t>(raw);
    default:
        return static_cast<std::int32_t>(raw);
    }
}

} // namespace

int FieldEnd(const Field& field) {
    // One past the field's last byte. An LE16 at 3 ends at 5, and Bytes at 3 with Count 6 ends at
    // 9.
    return field.Pos + (field.Kind == Read::Bytes ? field.Count : ShapeOf(field.Kind).Width);
}

std::optional<long long> ReadRaw(std::span<const std::uint8_t> record, Read kind, int pos) {
    return RawOf(record, kind, pos);
}

namespace {

// The value of a field written straight into its place, so that a record's rows reuse what their places
// hold; false, with into left as it was, when the field gives nothing.
bool DecodeInto(const Field& field, std::span<const std::uint8_t> record, std::string_view separator,
                Value& into) {
    switch (field.As) {
    case Show::None:
        return false;
    case Show::Flag:
    case Show::Match: {
        if (!Inside(record, field.Pos)) return false;
        const std::uint8_t byte = record[static_cast<std::size_t>(field.Pos)];
        // Flag is set when any bit of Mask is set. Match is set only when the byte equals Mask.
        return FlagInto(field, field.As == Show::Flag ? (byte & field.Mask) != 0 : byte == field.Mask, into);
    }
    default:
        break;
    }
    // A byte string ignores Formula, Shift, Div and scaling.
    if (field.Kind == Read::Bytes) return BytesInto(field, record, into);
    double number = 0;
    std::optional<long long> raw;
    if (field.Formula) {
        // A formula reads the whole record and leaves raw empty, so Hex shows the rounded number
        // and Named looks up 0.
        number = field.Formula(record);
    } else {
        raw = RawOf(record, field.Kind, field.Pos);
        if (!raw) return false;
        const long long stepped =
            field.Shift == 0 && field.Div == 1 ? *raw : (*raw >> field.Shift) / std::max(field.Div, 1);
        number = (static_cast<double>(stepped) + field.Add) * field.Scale + field.Offset;
    }
    switch (field.As) {
    case Show::Fixed:
        return PutDigits(into, number, Notation::Fixed, {field.Precision, field.Decimals}, separator);
    case Show::General:
        return PutDigits(into, number, Notation::General, {}, separator);
    case Show::Hex: {
        const int width = ShapeOf(field.Kind).Width;
        const long long whole = raw.value_or(std::llround(number));
        char text[20];
        // Two digits per byte, masked to the width. S8 raw -1 shows "FF", while Number keeps -1.
        std::snprintf(text, sizeof text, "%0*llX", 2 * width,
                      static_cast<unsigned long long>(whole) & ((1ULL << (8 * width)) - 1));
        return Put(into, static_cast<double>(whole), std::string_view(text));
    }
    case Show::Named: {
        const char* text = field.Name ? field.Name(static_cast<std::uint32_t>(raw.value_or(0))) : nullptr;
        // A missing lookup, or a code it does not name, gives no value.
        if (!text) return false;
        return Put(into, number, std::string_view(text));
    }
    default:
        break;
    }
    // Any other Show is written in whole-number notation.
    return PutDigits(into, number, Notation::Whole, {}, separator);
}

} // namespace

std::optional<Value> DecodeField(const Field& field, std::span<const std::uint8_t> record,
                                 std::string_view separator) {
    Value value;
    if (!DecodeInto(field, record, separator, value)) return std::nullopt;
    return value;
}

std::string FieldText(const Field& field, std::span<const std::uint8_t> record, std::string_view separator) {
    Value value;
    // Empty text when the field gives no value.
    return DecodeInto(field, record, separator, value) ? std::move(value.Text) : std::string();
}

void DecodeFields(std::span<const Field> rows, std::span<const std::uint8_t> record, std::span<Value> out,
                  std::string_view separator, const std::optional<Value>& missing) {
    for (const Field& row : rows) {
        // A row whose Slot lies outside out is skipped.
        if (row.Slot < 0 || static_cast<std::size_t>(row.Slot) >= out.size()) continue;
        Value& into = out[static_cast<std::size_t>(row.Slot)];
        // A row that gives nothing keeps its slot's earlier value, unless missing is given, which
        // then replaces it.
        if (!DecodeInto(row, record, separator, into) && missing) into = *missing;
    }
}

void EncodeField(const Field& field, double number, std::span<std::uint8_t> record) {
    switch (field.As) {
    case Show::None:
    case Show::Date:
    case Show::Text:
        return;
    case Show::Flag:
        if (Inside(record, field.Pos)) {
            auto& byte = record[static_cast<std::size_t>(field.Pos)];
            // Only the Mask bits change, and the byte's other bits are kept.
            byte = static_cast<std::uint8_t>(number != 0 ? byte | field.Mask : byte & ~field.Mask);
        }
        return;
    case Show::Match:
        // A clear match is any other byte: zero, or one where zero is what matches.
        Put(record, field.Pos, number != 0 ? field.Mask : field.Mask == 0 ? 1u : 0u);
        return;
    default:
        break;
    }
    // A formula cannot be reversed, a zero Scale would divide by zero, and byte strings go through
    // the text overload, so none of these is written.
    if (field.Formula || field.Scale == 0 || field.Kind == Read::Bytes) return;
    const Shape shape = ShapeOf(field.Kind);
    // A unit sends its count at full resolution: the whole-number steps drop what lies below them only on
    // the tester's side, so the count is written as the row reads it before those steps.
    const double steps =
        static_cast<double>(std::max(field.Div, 1)) * static_cast<double>(1LL << field.Shift);
    // The reverse of the decoding. With Scale 0.5, Offset 10 and Div 2, the number 25 gives (25 -
    // 10) / 0.25 = 60, which decodes back as 60 / 2 = 30, and 30 × 0.5 + 10 = 25.
    const double count = field.As == Show::Hex || field.As == Show::Named
                             ? number
                             : (number - field.Offset) / (field.Scale / steps) - field.Add * steps;
    const auto [low, high] = RangeOf(shape);
    // Rounded and clamped to the kind's range: 300 for a U8 writes 255.
    const auto bits = static_cast<std::uint64_t>(std::clamp(std::llround(count), low, high));
    for (int i = 0; i < shape.Width; ++i) {
        // Byte i takes the bits for its position in the chosen byte order.
        const int shift = shape.BigEndian ? 8 * (shape.Width - 1 - i) : 8 * i;
        Put(record, static_cast<long long>(field.Pos) + i, static_cast<std::uint32_t>(bits >> shift));
    }
}

void EncodeField(const Field& field, std::string_view text, std::span<std::uint8_t> record) {
    if (field.Kind != Read::Bytes) {
        std::string number(text);
        // A decimal comma is accepted as well as a point.
        std::replace(number.begin(), number.end(), ',', '.');
        double parsed = 0;
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), parsed);
        // A text that does not parse whole as a number leaves the record unchanged.
        if (error == std::errc{} && end == number.data() + number.size()) EncodeField(field, parsed, record);
        return;
    }
    // Text fields are converted to CP1251, and other byte strings are read as hex digits.
    const std::string cp1251 = field.As == Show::Text ? Utf8ToCp1251(text) : std::string();
    const std::vector<std::uint8_t> bytes =
        field.As == Show::Text ? std::vector<std::uint8_t>(cp1251.begin(), cp1251.end()) : HexToBytes(text);
    // At most Count bytes are written. A shorter text leaves the bytes after it as they were, with
    // no zero added.
    for (std::size_t i = 0; i < bytes.size() && i < static_cast<std::size_t>(field.Count); ++i)
        Put(record, field.Pos + static_cast<long long>(i), bytes[i]);
}

} // namespace velmotra
