/*
 * Checks the text that GeneralNumberText makes of a double, first with the separator left to its
 * default and then with a comma handed in. The table rows pin the limits of the format: at most 15
 * significant digits, and plain notation from 0.0001 up to 999999999999999, with an exponent
 * outside that range. Each row is independent, and its name is traced so that a failure tells
 * which one broke.
 */
#include "numeric/general_number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tesvana {
namespace {

struct NumberCase {
    const char* name;
    double value;
    const char* text;
};

TEST(GeneralNumberText, Examples) {
    const double inf = std::numeric_limits<double>::infinity();
    // Whether a number gets an exponent is decided after rounding to 15 digits: 999999999999999.9
    // is below 10^15 but rounds to it, so it becomes "1E15" rather than sixteen plain digits.
    const NumberCase cases[] = {
        {"whole number", 4000, "4000"},
        {"one decimal", 46.1, "46.1"},
        {"small fraction", 0.05, "0.05"},
        {"seven thirds, 15 digits", 7.0 / 3.0, "2.33333333333333"},
        {"zero", 0, "0"},
        {"negative zero", -0.0, "0"},
        {"count six", 6, "6"},
        {"negative", -2.5, "-2.5"},
        {"smallest fixed magnitude", 0.0001, "0.0001"},
        {"below fixed range", 0.00001, "1E-5"},
        {"scientific with decimals", 1.5e20, "1.5E20"},
        {"largest fixed", 999999999999999.0, "999999999999999"},
        {"ten to the fifteen is scientific", 1e15, "1E15"},
        {"rounds up into scientific", 999999999999999.9, "1E15"},
        {"double noise dropped", 0.1 + 0.2, "0.3"},
        {"half away from zero at 15 digits", 1.000000000000005, "1.00000000000001"},
        {"negative half away from zero", -1.000000000000005, "-1.00000000000001"},
        {"nine carry", 9.9999999999999995, "10"},
        {"negative exponent with digits", -1.25e-7, "-1.25E-7"},
        {"subnormal", 4.9406564584124654e-324, "4.94065645841247E-324"},
        {"largest double", 1.7976931348623157e308, "1.79769313486232E308"},
        {"infinity", inf, "INF"},
        {"minus infinity", -inf, "-INF"},
        {"not a number", std::nan(""), "NAN"},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GeneralNumberText(c.value), c.text);
    }
}

TEST(GeneralNumberText, UsesTheSeparatorHandedIn) {
    EXPECT_EQ(GeneralNumberText(37.78, ','), "37,78");
    EXPECT_EQ(GeneralNumberText(1.5e-9, ','), "1,5E-9");
    EXPECT_EQ(GeneralNumberText(1234567.5, ','), "1234567,5");  // never a thousands separator
    EXPECT_EQ(GeneralNumberText(12, ','), "12");
}

}  // namespace
}  // namespace tesvana
