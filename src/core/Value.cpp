#include "core/Value.h"

#include <charconv>

namespace velmotra {

std::string DigitsText(double number, Notation notation, FixedFormat format, std::string_view separator) {
    if (separator.empty()) separator = ".";
    switch (notation) {
    case Notation::Fixed:
        return FormatFixed(number, format, separator);
    case Notation::General: {
        // The shortest form of fifteen significant digits, as printf's %.15g writes it in the C locale.
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, number, std::chars_format::general, 15).ptr;
        std::string out(text, end);
        if (const auto point = out.find('.'); point != std::string::npos) out.replace(point, 1, separator);
        return out;
    }
    case Notation::Whole:
    case Notation::Word:
        break;
    }
    return std::to_string(std::llround(number));
}

} // namespace velmotra
