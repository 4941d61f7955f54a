/*
 * Feeds strings to TemperatureFromText and compares the optional double that comes back. A table
 * covers the default separator, and two shorter tests cover a comma as separator and the sign of
 * zero.
 */
#include "numeric/temperature_text.h"

#include <gtest/gtest.h>

#include <cmath>

#include <optional>
#include <string>

namespace tesvana {
namespace {

struct TextCase {
    const char* name;
    // Holds a std::string because one row contains a NUL: built with length 2, "5\0" keeps both
    // bytes, where a plain char pointer would end after the 5.
    std::string text;
    // Empty means the text must be refused, which differs from 0, the result for "-0", "." and
    // "1e-99999".
    std::optional<double> value;
};

TEST(TemperatureFromText, Rule) {
    const TextCase cases[] = {
        {"negative integer", "-10", -10},
        {"positive integer", "70", 70},
        {"explicit plus", "+5", 5},
        {"leading zero after sign", "-05", -5},
        {"leading zeros", "007", 7},
        {"blanks around", " 5 ", 5},
        {"minus zero is zero", "-0", 0},
        {"decimals", "1.5", 1.5},
        {"no digits before separator", ".5", 0.5},
        {"no digits after separator", "5.", 5},
        {"separator alone", ".", 0},
        {"exponent", "2e1", 20},
        {"upper-case exponent with sign", "25E-1", 2.5},
        {"exponent without digits", "5E", 5},
        {"exponent sign without digits", "5e-", 5},
        {"nearest double", "0.1", 0.1},
        {"underflow is zero", "1e-99999", 0},
        {"empty", "", std::nullopt},
        {"blanks only", "   ", std::nullopt},
        {"sign alone", "-", std::nullopt},
        {"trailing minus", "5-", std::nullopt},
        {"double minus", "--5", std::nullopt},
        {"minus between digits", "1-2", std::nullopt},
        {"exponent without mantissa", "E5", std::nullopt},
        {"comma under a full stop locale", "1,5", std::nullopt},
        {"tab is not blank", "\t5", std::nullopt},
        {"letter", "5a", std::nullopt},
        {"inner blank", "1 2", std::nullopt},
        {"too large for a double", "1e400", std::nullopt},
        {"huge exponent", "1e99999999999999999999", std::nullopt},
        {"non-ASCII byte", "5\xBA", std::nullopt},
        {"embedded NUL", std::string("5\0", 2), std::nullopt},
    };
    for (const TextCase& c : cases) {
        // EXPECT_EQ lets the loop go on after a mismatch, so the trace tells which row failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TemperatureFromText(c.text), c.value);
    }
}

// The given separator replaces the full stop instead of joining it.
TEST(TemperatureFromText, UsesTheSeparatorHandedIn) {
    EXPECT_EQ(TemperatureFromText("1,5", ','), 1.5);
    EXPECT_EQ(TemperatureFromText("1.5", ','), std::nullopt);
    EXPECT_EQ(TemperatureFromText(",", ','), 0.0);
}

// Since -0.0 == 0.0, the table's comparison passes for either zero; only the sign bit tells them
// apart.
TEST(TemperatureFromText, MinusZeroGivesPositiveZero) {
    EXPECT_FALSE(std::signbit(*TemperatureFromText("-0")));
}

}  // namespace
}  // namespace tesvana
