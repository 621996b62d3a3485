/*
 * Decodes a layout's rows into their slots. Any row the data cannot give falls back to "---" with
 * no number.
 */
#include "SteeringValues.h"

namespace velmotra {

void ApplyValues(std::span<const Field> rows, std::span<const std::uint8_t> data, std::span<Value> values,
                 std::string_view separator) {
    DecodeFields(rows, data, values, separator, Value{std::nullopt, std::string(MissingValueText)});
}

} // namespace velmotra
