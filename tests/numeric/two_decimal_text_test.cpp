#include "numeric/two_decimal_text.h"

#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace tesvana {
namespace {

using X = Extended;

struct TwoDecimalCase {
    const char* name;
    X value;
    char separator;
    std::string expected;
};

void PrintTo(const TwoDecimalCase& c, std::ostream* os) { *os << c.name; }

class TwoDecimalTextTest : public ::testing::TestWithParam<TwoDecimalCase> {};

TEST_P(TwoDecimalTextTest, WritesTheValue) {
    const TwoDecimalCase& c = GetParam();
    EXPECT_EQ(TwoDecimalText(c.value, c.separator), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rounding, TwoDecimalTextTest,
    ::testing::Values(
        // Trailing zeros go, and the separator with them.
        TwoDecimalCase{"ModulePowerKeepsOneDecimal", X(37.78) * X(8.74), '.', "330.2"},
        TwoDecimalCase{"PowerAtLowTemperature", X(368.5708356864), '.', "368.57"},
        TwoDecimalCase{"WholeNumber", X(100.0), '.', "100"},
        TwoDecimalCase{"BothDecimalsZero", X(3.001), '.', "3"},
        TwoDecimalCase{"Zero", X(0.0), '.', "0"},
        // At least one digit before the separator.
        TwoDecimalCase{"FillFactorBelowOne", X(0.76524), '.', "0.77"},
        TwoDecimalCase{"SmallValueRoundsUpToOneHundredth", X(0.005), '.', "0.01"},
        TwoDecimalCase{"SmallValueRoundsDownToZero", X(0.004), '.', "0"},
        TwoDecimalCase{"TinyValue", X(1e-30), '.', "0"},
        // A carry runs through the nines and may add a digit.
        TwoDecimalCase{"CarryIntoNewDigit", X(999.996), '.', "1000"},
        TwoDecimalCase{"CarryBelowOne", X(0.996), '.', "1"},
        TwoDecimalCase{"CarryIntoFirstDecimal", X(0.096), '.', "0.1"},
        // Half away from zero on the value's first 18 digits: the extended
        // 4.015 lies 1.2e-19 below the half and still rounds up, while the
        // double 2.675 lies 1.8e-16 below it and rounds down.
        TwoDecimalCase{"HalfWithinEighteenDigitsRoundsUp", X(4015) / X(1000), '.', "4.02"},
        TwoDecimalCase{"BelowHalfBeyondEighteenDigitsRoundsDown", X(2.675), '.', "2.67"},
        TwoDecimalCase{"ExactHalfRoundsUp", X(0.125), '.', "0.13"},
        // Negative values: the sign, and no "-0".
        TwoDecimalCase{"Negative", X(-278.4736681216), '.', "-278.47"},
        TwoDecimalCase{"NegativeHalfRoundsAwayFromZero", X(-0.125), '.', "-0.13"},
        TwoDecimalCase{"NegativeRoundingToZero", X(-0.004), '.', "0"},
        TwoDecimalCase{"NegativeZero", X(-0.0), '.', "0"},
        // Large values: only 18 digits count, so the decimals run out; from
        // 10^18 on the scientific form. The double 1e308 is 1.00000000000000001098e308.
        TwoDecimalCase{"SeventeenWholeDigitsLeaveOneDecimal", X(1e16) + X(0.25), '.', "10000000000000000.2"},
        TwoDecimalCase{"EighteenWholeDigits", X(1e17) + X(1.25), '.', "100000000000000001"},
        TwoDecimalCase{"FromTenToTheEighteen", X(1.5e20), '.', "1.5E20"},
        TwoDecimalCase{"BeyondDoubleRange", X(1e308) * X(10.0), '.', "1.00000000000000001E309"},
        TwoDecimalCase{"ScientificWithComma", X(-1.5e20), ',', "-1,5E20"},
        // Non-finite values, as GeneralNumberText writes them.
        TwoDecimalCase{"PlusInfinity", X(1.0) / X(0.0), '.', "INF"},
        TwoDecimalCase{"MinusInfinity", X(-1.0) / X(0.0), '.', "-INF"},
        TwoDecimalCase{"NotANumber", X(0.0) / X(0.0), '.', "NAN"},
        // The user's separator, and never a thousands separator.
        TwoDecimalCase{"CommaSeparator", X(368.5708356864), ',', "368,57"},
        TwoDecimalCase{"CommaWithWholeNumber", X(3300.0), ',', "3300"},
        TwoDecimalCase{"CommaNegative", X(-0.76524), ',', "-0,77"}),
    [](const ::testing::TestParamInfo<TwoDecimalCase>& info) { return std::string(info.param.name); });

TEST(IntegerTextTest, WritesEveryThirtyTwoBitValue) {
    const struct {
        std::int32_t value;
        const char* expected;
    } cases[] = {
        {72, "72"},
        {0, "0"},
        {-5, "-5"},
        {std::numeric_limits<std::int32_t>::max(), "2147483647"},
        {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
    };
    for (const auto& c : cases) EXPECT_EQ(IntegerText(c.value), c.expected) << c.value;
}

}  // namespace
}  // namespace tesvana
