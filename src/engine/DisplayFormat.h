#pragma once

#include <string>

namespace velmotra {

// "F p.d": fixed notation with d decimals and at most p significant digits; more than p digits before the
// point give exponent notation. A value that is zero never reads "-0".
std::string FormatFixed(double value, int precision, int decimals, char separator = '.');

} // namespace velmotra
