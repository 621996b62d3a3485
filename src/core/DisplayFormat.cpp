#include "core/DisplayFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace velmotra {
namespace {

// Live values are scaled bytes (b × 0.05 + 5.2): their binary error would turn a hand-computed 17.95 into
// 17.9499…, which then rounds the wrong way. Fifteen significant digits are what a double holds exactly, so
// rounding starts from them and the binary noise below is dropped first.
constexpr int TrustedDigits = 15;

// value = 0.d1d2d3… × 10^(Exponent + 1): Digits[0] stands at 10^Exponent. No digits is zero.
struct Decimal {
    std::string Digits;
    int Exponent = 0;

    bool IsZero() const { return Digits.empty(); }
};

Decimal DecimalOf(double magnitude) {
    if (magnitude == 0) return {};
    std::array<char, 40> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), magnitude,
                                   std::chars_format::scientific, TrustedDigits - 1)
                         .ptr;
    // "d.dddddddddddddde±xx"
    Decimal d;
    const char* p = text.data();
    for (; p != end && *p != 'e'; ++p)
        if (*p != '.') d.Digits += *p;
    std::from_chars(p + 1 + (p[1] == '+'), end, d.Exponent);
    return d;
}

// Keeps `keep` significant digits, rounding half away from zero (the sign is kept apart).
void RoundTo(Decimal& d, int keep) {
    if (d.IsZero() || keep >= static_cast<int>(d.Digits.size())) return;
    if (keep < 0) {
        d = {};
        return;
    }
    const bool up = d.Digits[keep] >= '5';
    d.Digits.resize(keep);
    if (up) {
        int i = keep - 1;
        for (; i >= 0 && d.Digits[i] == '9'; --i)
            d.Digits[i] = '0';
        if (i >= 0) {
            ++d.Digits[i];
        } else {
            d.Digits.insert(d.Digits.begin(), '1');
            ++d.Exponent;
        }
    }
    if (std::all_of(d.Digits.begin(), d.Digits.end(), [](char c) { return c == '0'; })) d = {};
}

int IntegerDigits(const Decimal& d) {
    return d.IsZero() ? 1 : d.Exponent + 1;
}

char DigitAt(const Decimal& d, int power) {
    const int index = d.Exponent - power;
    return !d.IsZero() && index >= 0 && index < static_cast<int>(d.Digits.size()) ? d.Digits[index] : '0';
}

std::string FixedText(const Decimal& d, int decimals, std::string_view separator) {
    std::string text;
    for (int power = std::max(IntegerDigits(d) - 1, 0); power >= 0; --power)
        text += DigitAt(d, power);
    if (decimals > 0) text += separator;
    for (int power = -1; power >= -decimals; --power)
        text += DigitAt(d, power);
    return text;
}

std::string ExponentText(Decimal d, int precision, std::string_view separator) {
    RoundTo(d, precision);
    while (d.Digits.size() > 1 && d.Digits.back() == '0')
        d.Digits.pop_back();
    std::string text(1, d.Digits[0]);
    if (d.Digits.size() > 1) {
        text += separator;
        text.append(d.Digits, 1);
    }
    return text + "E" + std::to_string(d.Exponent);
}

} // namespace

std::string FormatFixed(double value, FixedFormat format, std::string_view separator) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (separator.empty()) separator = ".";
    const int precision = std::clamp(format.Precision, 1, TrustedDigits);
    const int decimals = std::clamp(format.Decimals, 0, 18);
    const std::string sign = std::signbit(value) ? "-" : "";

    const Decimal exact = DecimalOf(std::fabs(value));
    if (IntegerDigits(exact) > precision) return sign + ExponentText(exact, precision, separator);
    Decimal shown = exact;
    RoundTo(shown, std::min(precision, IntegerDigits(exact) + decimals));
    // Rounding up can add a digit before the separator (999.96 to 1000).
    if (IntegerDigits(shown) > precision) return sign + ExponentText(exact, precision, separator);
    return (shown.IsZero() ? "" : sign) + FixedText(shown, decimals, separator);
}

std::string LocaleSeparator() {
    const char* point = std::localeconv()->decimal_point;
    return point && *point ? point : ".";
}

} // namespace velmotra
