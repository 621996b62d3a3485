#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <utility>

namespace velmotra {

// A decoded value: its number where the row has one, and the text the windows show. Graphs, plots and
// recordings take the number as it was computed, never the rounded text read back.
struct Value {
    std::optional<double> Number;
    std::string Text;

    bool operator==(const Value&) const = default;
};

// A computed number and its display text; a number that is not finite is shown, but is no number.
inline Value NumberValue(double number, std::string text) {
    return {std::isfinite(number) ? std::optional(number) : std::nullopt, std::move(text)};
}

} // namespace velmotra
