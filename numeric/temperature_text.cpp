#include "numeric/temperature_text.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "numeric/general_path.h"

namespace tesvana {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Beyond these decimal exponents every double overflows or underflows.
constexpr std::int64_t kOverflowExponent = 400;
constexpr std::int64_t kUnderflowExponent = -400;

// Up to 15 digits every whole number is exact in a double.
constexpr std::size_t kExactDigits = 15;

// Blanks, an optional sign, 1 to 15 digits and blanks: what the boxes hold
// (" -10", "70"). The value is the whole number, exact; false for any
// other text.
bool WholeNumber(std::string_view text, double& value) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ') ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t digitsBegin = i;
    std::uint64_t whole = 0;
    for (; i < n && IsDigit(text[i]); ++i) whole = whole * 10 + static_cast<std::uint64_t>(text[i] - '0');
    const std::size_t digitCount = i - digitsBegin;
    if (digitCount == 0 || digitCount > kExactDigits) return false;
    while (i < n && text[i] == ' ') ++i;
    if (i != n) return false;
    // "-0" is plain 0.
    value = whole == 0 ? 0.0 : negative ? -static_cast<double>(whole) : static_cast<double>(whole);
    return true;
}

}  // namespace

std::optional<double> TemperatureFromText(std::string_view text, char decimalSeparator) {
    if (double value; WholeNumber(text, value)) return value;
    return general_path::TemperatureFromText(text, decimalSeparator);
}

std::optional<double> general_path::TemperatureFromText(std::string_view text, char decimalSeparator) {
    // A separator that the grammar already gives a meaning would make it ambiguous.
    if (IsDigit(decimalSeparator) || decimalSeparator == ' ' || decimalSeparator == '+' ||
        decimalSeparator == '-' || decimalSeparator == 'E' || decimalSeparator == 'e' ||
        decimalSeparator == '\0') {
        decimalSeparator = '.';
    }
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ') ++i;

    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    const std::size_t wholeBegin = i;
    while (i < n && IsDigit(text[i])) ++i;
    const std::string_view whole = text.substr(wholeBegin, i - wholeBegin);

    std::string_view fraction;
    bool hasSeparator = false;
    if (i < n && text[i] == decimalSeparator) {
        hasSeparator = true;
        const std::size_t fractionBegin = ++i;
        while (i < n && IsDigit(text[i])) ++i;
        fraction = text.substr(fractionBegin, i - fractionBegin);
    }
    if (whole.empty() && !hasSeparator) return std::nullopt;

    std::int64_t exponent = 0;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool exponentNegative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) exponentNegative = text[i++] == '-';
        for (; i < n && IsDigit(text[i]); ++i) {
            // Saturate: such an exponent is out of every double's range anyway.
            if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
        }
        if (exponentNegative) exponent = -exponent;
    }

    while (i < n && text[i] == ' ') ++i;
    if (i != n) return std::nullopt;

    // Significant digits without leading zeros, and the power of ten of the
    // position just before the first of them.
    std::string digits(whole);
    digits += fraction;
    std::int64_t pointPosition = static_cast<std::int64_t>(whole.size());
    std::size_t firstNonZero = digits.find_first_not_of('0');
    if (firstNonZero == std::string::npos) return 0.0;  // "-0" is plain 0
    digits.erase(0, firstNonZero);
    pointPosition -= static_cast<std::int64_t>(firstNonZero);

    const std::int64_t magnitude = pointPosition + exponent;  // value = 0.digits x 10^magnitude
    if (magnitude > kOverflowExponent) return std::nullopt;
    if (magnitude < kUnderflowExponent) return 0.0;

    std::string normalised = "0." + digits + "e" + std::to_string(magnitude);
    double value = 0;
    const auto [end, error] = std::from_chars(normalised.data(), normalised.data() + normalised.size(), value);
    if (error == std::errc::result_out_of_range) {
        if (magnitude > 0) return std::nullopt;
        value = 0;  // underflow below the smallest subnormal
    } else if (error != std::errc() || end != normalised.data() + normalised.size()) {
        return std::nullopt;
    }
    if (value == 0) return 0.0;
    return negative ? -value : value;
}

}  // namespace tesvana
