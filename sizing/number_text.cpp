/*
 * Writes a double with at most 15 significant digits, in plain notation for decimal exponents -4
 * to 14 and with an E otherwise. Non-finite values and zero return early, before the digits are
 * taken; negative zero loses its sign.
 */
#include "sizing/number_text.h"

#include <cmath>

#include "sizing/extended.h"
#include "sizing/rounding.h"

namespace tesvana {

std::string GeneralNumberText(double value, char decimalSeparator) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    if (value == 0) return "0";

    // 18 significant digits first, then half away from zero to 15.
    Extended::Decimal decimal = Extended(value).ToDecimal(18);
    RoundHalfAwayFromZero(decimal, 15);
    StripTrailingZeros(decimal.digits);

    std::string text = value < 0 ? "-" : "";
    const std::string& digits = decimal.digits;
    const int exponent = decimal.exponent;
    if (exponent >= -4 && exponent < 15) {
        // 0.025 has digits "25" and exponent -2, so one zero goes between separator and digits.
        if (exponent < 0) {
            text += '0';
            text += decimalSeparator;
            text.append(static_cast<std::size_t>(-exponent - 1), '0');
            text += digits;
        } else {
            // Digits before the separator: 4000 is "4" with exponent 3, so three zeros are
            // appended; 46.1 splits "461" after two.
            const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= whole) {
                text += digits;
                text.append(whole - digits.size(), '0');
            } else {
                text.append(digits, 0, whole);
                text += decimalSeparator;
                text.append(digits, whole);
            }
        }
    } else {
        // 1.5e20 gives "1.5E20", without a plus sign.
        text += digits[0];
        if (digits.size() > 1) {
            text += decimalSeparator;
            text.append(digits, 1);
        }
        text += 'E';
        text += std::to_string(exponent);
    }
    return text;
}

}  // namespace tesvana
