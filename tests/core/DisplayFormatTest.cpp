#include "core/DisplayFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace velmotra {
namespace {

struct FormatCase {
    double Value;
    FixedFormat Format;
    const char* Separator;
    const char* Expected;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.Value << " F" << c.Format.Precision << '.' << c.Format.Decimals << " '" << c.Separator << "'";
}

class FormatFixedTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatFixedTest, ShowsTheValue) {
    const auto& c = GetParam();
    EXPECT_EQ(FormatFixed(c.Value, c.Format, c.Separator), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fixed, FormatFixedTest,
    testing::Values(
        // the decimals are filled with zeros
        FormatCase{-128.0 / 256, {4, 3}, ".", "-0.500"}, FormatCase{-16 * 0.5, {4, 1}, ".", "-8.0"},
        FormatCase{12, {4, 3}, ".", "12.000"}, FormatCase{0.008 * 1000, {5, 2}, ".", "8.00"},
        // at most p significant digits: the places after them are zeros
        FormatCase{12.3456, {4, 3}, ".", "12.350"}, FormatCase{1.2345, {2, 3}, ".", "1.200"},
        FormatCase{0.012345, {2, 5}, ".", "0.01200"}, FormatCase{1234.5678, {4, 3}, ".", "1235.000"},
        FormatCase{65535 * 0.02, {5, 2}, ".", "1310.70"}, FormatCase{65535 / 6.0, {6, 2}, ".", "10922.50"},
        // rounding half away from zero from the value as computed by hand, not from its binary neighbour
        FormatCase{255 * 0.05 + 5.2, {3, 1}, ".", "18.0"}, FormatCase{12 * 0.05 + 5.2, {3, 1}, ".", "5.8"},
        FormatCase{1.25, {2, 1}, ".", "1.3"}, FormatCase{-1.25, {2, 1}, ".", "-1.3"},
        FormatCase{2.5, {3, 0}, ".", "3"}, FormatCase{-2.5, {3, 0}, ".", "-3"},
        FormatCase{0.0005, {4, 3}, ".", "0.001"}, FormatCase{0.05, {5, 1}, ".", "0.1"},
        FormatCase{9.96, {3, 1}, ".", "10.0"}, FormatCase{0.4, {3, 0}, ".", "0"},
        // zero is never negative
        FormatCase{0.0, {4, 3}, ".", "0.000"}, FormatCase{-0.0, {4, 3}, ".", "0.000"},
        FormatCase{-0.0004, {4, 3}, ".", "0.000"}, FormatCase{-0.04, {5, 1}, ".", "0.0"},
        FormatCase{-0.4, {3, 0}, ".", "0"}, FormatCase{-1e-300, {4, 2}, ".", "0.00"},
        // more than p digits before the separator: exponent notation
        FormatCase{123456, {3, 1}, ".", "1.23E5"}, FormatCase{-123456, {3, 1}, ".", "-1.23E5"},
        FormatCase{12345, {4, 0}, ".", "1.235E4"}, FormatCase{100000, {5, 2}, ".", "1E5"},
        FormatCase{999.96, {3, 1}, ".", "1E3"}, FormatCase{9999.5, {4, 0}, ".", "1E4"},
        FormatCase{999.94, {4, 1}, ".", "999.9"}, FormatCase{1e300, {4, 1}, ".", "1E300"},
        // the user's separator
        FormatCase{-0.5, {4, 3}, ",", "-0,500"}, FormatCase{123456, {3, 1}, ",", "1,23E5"},
        FormatCase{13.5, {3, 1}, "٫", "13٫5"}, FormatCase{13.5, {3, 1}, "", "13.5"},
        // formats out of range are brought into it
        FormatCase{1.5, {0, 1}, ".", "2.0"}, FormatCase{1.5, {3, -2}, ".", "2"},
        FormatCase{0.1 + 0.2, {20, 17}, ".", "0.30000000000000000"},
        // values that no byte gives, but a division might
        FormatCase{std::numeric_limits<double>::quiet_NaN(), {4, 1}, ".", "NAN"},
        FormatCase{std::numeric_limits<double>::infinity(), {4, 1}, ".", "INF"},
        FormatCase{-std::numeric_limits<double>::infinity(), {4, 1}, ".", "-INF"}));

} // namespace
} // namespace velmotra
