#pragma once

#include "core/Field.h"
#include "core/Value.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace velmotra {

// The text a value shows when its layout has none or the answer ends before its bytes.
inline constexpr std::string_view MissingValueText = "---";

// Every live value is shown with at most five significant digits.
inline constexpr int SteeringPrecision = 5;

// The values of a layout's rows (each into its Slot) from data (the answer's data bytes, service id first,
// nothing after them). A value the row cannot give is MissingValueText with no number: nothing is read
// beyond the answer.
void ApplyValues(std::span<const Field> rows, std::span<const std::uint8_t> data, std::span<Value> values,
                 std::string_view separator);

} // namespace velmotra
