#include "SteeringValues.h"

#include "core/DisplayFormat.h"
#include "link/Hex.h"

namespace velmotra {

namespace {

// Every value is shown with at most five significant digits.
constexpr int Precision = 5;

} // namespace

int ByteAt(std::span<const std::uint8_t> data, int pos) {
    return pos >= 0 && static_cast<std::size_t>(pos) < data.size() ? data[static_cast<std::size_t>(pos)] : -1;
}

Value ValueOf(const ValueRow& row, std::span<const std::uint8_t> data, std::string_view separator) {
    const Value missing{std::nullopt, std::string(MissingValueText)};
    if (row.Form == ValueForm::Dash) return missing;
    const auto end = static_cast<std::size_t>(row.Pos) + static_cast<std::size_t>(row.Bytes);
    if (row.Pos < 0 || end > data.size()) return missing;
    const auto bytes = data.subspan(static_cast<std::size_t>(row.Pos), static_cast<std::size_t>(row.Bytes));
    unsigned raw = 0;
    for (const std::uint8_t b : bytes)
        raw = raw << 8 | b;
    if (row.Form == ValueForm::Hex) return {static_cast<double>(raw), BytesToHexCompact(bytes)};
    if (row.Form == ValueForm::Decimal) return {static_cast<double>(raw), std::to_string(raw)};
    const double scaled =
        (static_cast<double>((raw >> row.Shift) / static_cast<unsigned>(row.IntDiv)) + row.Bias) *
            row.Factor +
        row.Offset;
    return NumberValue(scaled, FormatFixed(scaled, {Precision, row.Decimals}, separator));
}

void ApplyValues(std::span<const ValueRow> rows, std::span<const std::uint8_t> data, std::span<Value> values,
                 std::string_view separator) {
    for (std::size_t i = 0; i < rows.size() && i < values.size(); ++i)
        values[i] = ValueOf(rows[i], data, separator);
}

} // namespace velmotra
