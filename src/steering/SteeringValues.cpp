#include "SteeringValues.h"

namespace velmotra {

void ApplyValues(std::span<const Field> rows, std::span<const std::uint8_t> data, std::span<Value> values,
                 std::string_view separator) {
    for (const Field& row : rows) {
        if (row.Slot < 0 || static_cast<std::size_t>(row.Slot) >= values.size()) continue;
        values[static_cast<std::size_t>(row.Slot)] =
            DecodeField(row, data, separator).value_or(Value{std::nullopt, std::string(MissingValueText)});
    }
}

std::string FieldText(const Field& field, std::span<const std::uint8_t> data) {
    return DecodeField(field, data, {}).value_or(Value{}).Text;
}

} // namespace velmotra
