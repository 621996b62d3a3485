#pragma once

#include "core/DisplayFormat.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmotra {

// How a value's text writes its number. The digit notations write the number itself: whole, in the fixed
// form "F p.d", or in fifteen significant digits; a recording writes the same digits again with a point. A
// word (a flag's word, a name, hex digits, a date, a text) says it in a way of its own.
enum class Notation : std::uint8_t { Word, Whole, Fixed, General };

// A decoded value: its number where the row has one, and the text the windows show. Graphs, plots and
// recordings take the number as it was computed, never the rounded text read back.
struct Value {
    std::optional<double> Number;
    std::string Text;
    Notation Writes = Notation::Word;
    FixedFormat Format{}; // the digits of the fixed notation

    // Values are alike when they show and plot alike: the notation only tells how the text was made.
    bool operator==(const Value& other) const { return Number == other.Number && Text == other.Text; }
};

// The text of a number in a digit notation, with separator as its decimal separator ("." when empty),
// whatever the locale.
std::string DigitsText(double number, Notation notation, FixedFormat format = {},
                       std::string_view separator = ".");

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
