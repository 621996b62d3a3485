#pragma once

#include <string>
#include <string_view>

namespace velmotra {

// "F p.d": at most Precision significant digits, shown with Decimals digits after the separator.
struct FixedFormat {
    int Precision;
    int Decimals;
};

// The display text of a live value in fixed notation: rounded (half away from zero) to at most p
// significant digits and to d decimals, the places past the significant digits shown as zeros
// (F4.3 of 12.3456 is "12.350"). A value with more than p digits before the separator is shown in exponent
// notation instead: the mantissa rounded to p significant digits without trailing zeros, "E" and the
// exponent (F3.1 of 123456 is "1.23E5"). A value that rounds to zero never carries a minus sign.
// The separator is the user's decimal separator; an empty one means ".". Precision is taken as 1 to 15
// (what a double carries), Decimals as 0 to 18. Non-finite values give "NAN", "INF" or "-INF".
std::string FormatFixed(double value, FixedFormat format, std::string_view separator = ".");

// The user's decimal separator, as the windows and the console take it from the system's locale.
std::string LocaleSeparator();

} // namespace velmotra
