#include "SteeringValues.h"

namespace velmotra {

void ApplyValues(std::span<const Field> rows, std::span<const std::uint8_t> data, std::span<Value> values,
                 std::string_view separator) {
    DecodeFields(rows, data, values, separator, Value{std::nullopt, std::string(MissingValueText)});
}

std::string FieldText(const Field& field, std::span<const std::uint8_t> data) {
    return DecodeField(field, data, {}).value_or(Value{}).Text;
}

} // namespace velmotra
