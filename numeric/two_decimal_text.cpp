#include "numeric/two_decimal_text.h"

#include <string>

#include "numeric/rounding.h"

namespace tesvana {

namespace {

constexpr int kSignificantDigits = 18;
constexpr int kDecimals = 2;

}  // namespace

std::string TwoDecimalText(Extended value, char decimalSeparator) {
    if (!value.IsFinite()) {
        if (!(value == value)) return "NAN";
        return value.IsNegative() ? "-INF" : "INF";
    }

    Extended::Decimal decimal = value.ToDecimal(kSignificantDigits);
    std::string& digits = decimal.digits;

    // From 10^18 up all 18 digits stand before the separator: there is
    // nothing left to round, and a plain run of digits would be as long as
    // the exponent, so such a value is written in scientific form.
    if (decimal.exponent >= kSignificantDigits) {
        StripTrailingZeros(digits);
        std::string text = value.IsNegative() ? "-" : "";
        text += digits[0];
        if (digits.size() > 1) {
            text += decimalSeparator;
            text.append(digits, 1);
        }
        text += 'E';
        text += std::to_string(decimal.exponent);
        return text;
    }

    // Below 1 the digits are shifted right behind zeros, so that the first
    // digit is always the units digit: 0.005 is "0005..." with exponent 0.
    // The rounding at the second decimal may then carry into those zeros.
    if (decimal.exponent < 0) {
        digits.insert(0, static_cast<std::size_t>(-decimal.exponent), '0');
        decimal.exponent = 0;
    }
    const std::size_t keep = static_cast<std::size_t>(decimal.exponent + 1 + kDecimals);
    if (digits.size() > keep) {
        RoundHalfAwayFromZero(decimal, static_cast<int>(keep));
    } else {
        digits.append(keep - digits.size(), '0');
    }

    // A carry out of the first digit (999.999 -> 1000.00) raised the
    // exponent, so the integer part is read from the exponent after rounding.
    const std::size_t whole = static_cast<std::size_t>(decimal.exponent) + 1;
    const std::string integerPart = digits.substr(0, whole);
    std::string decimals = digits.substr(whole);
    while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();

    // A negative value that rounds to zero is written "0", not "-0".
    const bool zero = integerPart == "0" && decimals.empty();
    std::string text = value.IsNegative() && !zero ? "-" : "";
    text += integerPart;
    if (!decimals.empty()) {
        text += decimalSeparator;
        text += decimals;
    }
    return text;
}

std::string IntegerText(std::int32_t value) { return std::to_string(value); }

}  // namespace tesvana
