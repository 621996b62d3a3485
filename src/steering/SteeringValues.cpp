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

std::string ValueText(const ValueRow& row, std::span<const std::uint8_t> data, std::string_view separator) {
    if (row.Form == ValueForm::Dash) return std::string(MissingValueText);
    const auto end = static_cast<std::size_t>(row.Pos) + static_cast<std::size_t>(row.Bytes);
    if (row.Pos < 0 || end > data.size()) return std::string(MissingValueText);
    const auto bytes = data.subspan(static_cast<std::size_t>(row.Pos), static_cast<std::size_t>(row.Bytes));
    if (row.Form == ValueForm::Hex) return BytesToHexCompact(bytes);
    unsigned raw = 0;
    for (const std::uint8_t b : bytes)
        raw = raw << 8 | b;
    if (row.Form == ValueForm::Decimal) return std::to_string(raw);
    const double scaled =
        (static_cast<double>((raw >> row.Shift) / static_cast<unsigned>(row.IntDiv)) + row.Bias) *
            row.Factor +
        row.Offset;
    return FormatFixed(scaled, {Precision, row.Decimals}, separator);
}

void ApplyValues(std::span<const ValueRow> rows, std::span<const std::uint8_t> data,
                 std::span<std::string> texts, std::string_view separator) {
    for (std::size_t i = 0; i < rows.size() && i < texts.size(); ++i)
        texts[i] = ValueText(rows[i], data, separator);
}

} // namespace velmotra
