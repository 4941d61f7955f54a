#include "numeric/general_number_text.h"

#include <cmath>
#include <cstdint>

#include "numeric/extended.h"
#include "numeric/general_path.h"
#include "numeric/rounding.h"

namespace tesvana {

std::string GeneralNumberText(double value, char decimalSeparator) {
    // Whole numbers below 10^15, the four counts among them: at most 15
    // digits, which both roundings keep as they are, in fixed notation
    // without a separator. So the text is the integer's decimal digits.
    const double magnitude = std::fabs(value);
    if (magnitude < 1e15) {  // false for NaN
        const auto whole = static_cast<std::uint64_t>(magnitude);
        if (static_cast<double>(whole) == magnitude) {
            if (whole == 0) return "0";  // -0 too
            char buffer[16];
            char* const end = buffer + sizeof buffer;
            char* first = end;
            for (std::uint64_t rest = whole; rest != 0; rest /= 10) *--first = static_cast<char>('0' + rest % 10);
            if (value < 0) *--first = '-';
            return std::string(first, end);
        }
    }
    return general_path::GeneralNumberText(value, decimalSeparator);
}

std::string general_path::GeneralNumberText(double value, char decimalSeparator) {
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
        if (exponent < 0) {
            text += '0';
            text += decimalSeparator;
            text.append(static_cast<std::size_t>(-exponent - 1), '0');
            text += digits;
        } else {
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
