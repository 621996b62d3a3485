/*
 * Formats a number in the "F p.d" style through printf, then swaps the point for the chosen
 * separator.
 */
#include "DisplayFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace velmotra {

std::string FormatFixed(double value, int precision, int decimals, char separator) {
    precision = std::clamp(precision, 1, 18);
    decimals = std::clamp(decimals, 0, 18);
    if (!std::isfinite(value)) return "0";
    char text[64];
    const double magnitude = std::fabs(value);
    // Counts the digits before the point, at least one. With 123.456, p=4 and d=2, before is 3 and
    // shown is min(2,1)=1, giving "123.5". With 12345 and p=4, the result is "1.235E+04".
    const int before = magnitude < 1 ? 1 : static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    if (before > precision) {
        std::snprintf(text, sizeof text, "%.*E", precision - 1, value);
    } else {
        // Digits after the point beyond the significant ones are not shown.
        const int shown = std::min(decimals, std::max(precision - before, 0));
        std::snprintf(text, sizeof text, "%.*f", shown, value);
    }
    std::string result = text;
    // A value that rounds to zero, such as -0.001 printed as "-0.00", loses its sign.
    if (result.front() == '-' && result.find_first_not_of("-0.") == std::string::npos) result.erase(0, 1);
    std::replace(result.begin(), result.end(), '.', separator);
    return result;
}

} // namespace velmotra
