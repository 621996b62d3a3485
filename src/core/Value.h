#pragma once

#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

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

// The texts of values, for whoever only shows them.
inline std::vector<std::string> TextsOf(std::span<const Value> values) {
    std::vector<std::string> texts;
    texts.reserve(values.size());
    for (const Value& value : values)
        texts.push_back(value.Text);
    return texts;
}

} // namespace velmotra
