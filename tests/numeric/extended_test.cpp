// Extended as this build has it (the x87's long double, or MPFR where there
// is no x87): its decimal digits, which the number texts are made of.
#include "numeric/extended.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace tesvana {
namespace {

// The expected exponent is the power of ten of the first digit, not of the last: 1234.5 to 4
// digits reads as 1.234 x 10^3, so the row holds "1234" and 3.
struct KnownDecimal {
    const char* name;
    Extended value;
    int digits;
    const char* expectedDigits;
    int expectedExponent;
};

const KnownDecimal kKnownDecimals[] = {
    {"1234.5 to 4 is a tie, to even (down)", Extended(1234.5), 4, "1234", 3},
    {"1235.5 to 4 is a tie, to even (up)", Extended(1235.5), 4, "1236", 3},
    {"2.5 to 1", Extended(2.5), 1, "2", 0},
    {"999.96 to 4 carries into a new digit", Extended(999.96), 4, "1000", 3},
    {"0.01 constant to 18", Extended::OneHundredth(), 18, "100000000000000000", -2},
    {"0.01 constant to 25 shows it is below", Extended::OneHundredth(), 25, "9999999999999999999796712", -3},
    {"double 0.1 to 40", Extended(0.1), 40, "1000000000000000055511151231257827021182", -1},
    {"more than 40 digits are 40", Extended(0.1), 60, "1000000000000000055511151231257827021182", -1},
    {"fewer than 1 digit is 1", Extended(0.1), 0, "1", -1},
    {"6 to 18", Extended(6), 18, "600000000000000000", 0},
    {"the double -278.4736681216 to 18 (no sign)", Extended(-278.4736681216), 18, "278473668121599985", 2},
    {"1/3 in extended to 21", Extended(1) / Extended(3), 21, "333333333333333333342", -1},
    {"zero", Extended(-0.0), 5, "00000", 0},
    {"1e300 squared, beyond the doubles", Extended(1e300) * Extended(1e300), 18, "100000000000000011", 600},
};

// Both tests run this, so the second one checks the same rows under a different locale. The checks
// are EXPECT, not ASSERT, so a wrong row doesn't hide the ones after it.
void ExpectKnownDecimals() {
    for (const KnownDecimal& row : kKnownDecimals) {
        SCOPED_TRACE(row.name);
        const Extended::Decimal decimal = row.value.ToDecimal(row.digits);
        EXPECT_EQ(decimal.digits, row.expectedDigits);
        EXPECT_EQ(decimal.exponent, row.expectedExponent);
    }
}

TEST(Extended, KnownDecimalDigits) { ExpectKnownDecimals(); }

// The windows set the user's locale, whose decimal point may be a comma.
TEST(Extended, DecimalDigitsDoNotDependOnTheLocale) {
    // Copied into a string because a later setlocale call may overwrite the text the returned
    // pointer refers to.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    const char* commaLocale = nullptr;
    for (const char* name : {"es_ES.UTF-8", "es_ES.utf8", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
        // Where a name isn't installed, setlocale returns null and leaves the locale as it was, so
        // the loop can go on to the next name.
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            commaLocale = name;
            break;
        }
    }
    // Each attempt has failed by here, so the locale is unchanged and the skip has nothing to
    // restore.
    if (commaLocale == nullptr) GTEST_SKIP() << "no locale with a decimal comma is installed";
    SCOPED_TRACE(commaLocale);
    ExpectKnownDecimals();
    // The locale belongs to the whole process, so tests that run later would otherwise inherit the
    // comma.
    std::setlocale(LC_NUMERIC, before.c_str());
}

}  // namespace
}  // namespace tesvana
