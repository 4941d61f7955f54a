// Any extended value into TwoDecimalText: products and quotients of any
// doubles, built as the report builds its derived values (a power, a
// percentage, a fill factor). The text has the report's form (an optional
// "-", at least one digit before the separator, at most two after it and no
// trailing zero, or the scientific form from 10^18 up), and reading it back
// lands within 0.005 plus the rounding of the value to 18 digits.
//
// The value is computed a second time in the processor's own extended type
// (these targets are built for x86-64, whose long double is the x87 format),
// which is the reference the text is read back against.
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "numeric/two_decimal_text.h"

using namespace tesvana;

static_assert(LDBL_MANT_DIG == 64, "the reference is the x87's extended format");

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The fixed form: "-"? digits (no leading zero but a lone one), then
// optionally the separator and one or two digits, the last not a zero.
bool FixedForm(const std::string& text, char separator) {
    std::size_t i = text[0] == '-' ? 1 : 0;
    const std::size_t integerStart = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    const std::size_t integerDigits = i - integerStart;
    if (integerDigits == 0 || (integerDigits > 1 && text[integerStart] == '0')) return false;
    if (i == text.size()) return true;
    if (text[i] != separator) return false;
    const std::size_t decimals = text.size() - i - 1;
    if (decimals < 1 || decimals > 2) return false;
    for (std::size_t j = i + 1; j < text.size(); ++j) {
        if (!IsDigit(text[j])) return false;
    }
    return text.back() != '0';
}

// The scientific form from 10^18 up: "-"? a digit other than zero,
// optionally the separator and the further digits of the 18 (no trailing
// zero), "E" and the power of ten, 18 or more, without sign.
bool ScientificForm(const std::string& text, char separator) {
    std::size_t i = text[0] == '-' ? 1 : 0;
    if (i >= text.size() || !IsDigit(text[i]) || text[i] == '0') return false;
    ++i;
    if (i < text.size() && text[i] == separator) {
        const std::size_t start = ++i;
        while (i < text.size() && IsDigit(text[i])) ++i;
        if (i == start || i - start > 17 || text[i - 1] == '0') return false;
    }
    if (i >= text.size() || text[i] != 'E') return false;
    const std::string exponent = text.substr(i + 1);
    if (exponent.empty() || exponent[0] == '0') return false;
    for (char c : exponent) {
        if (!IsDigit(c)) return false;
    }
    return exponent.size() > 2 || std::atoi(exponent.c_str()) >= 18;
}

void CheckTwoDecimal(Extended value, long double reference, char separator) {
    // The reference is the same value: the same operations, the same format.
    const double asDouble = value.ToDouble();
    const double referenceAsDouble = static_cast<double>(reference);
    FUZZ_CHECK(std::isnan(reference) ? std::isnan(asDouble)
                                     : std::bit_cast<std::uint64_t>(asDouble) ==
                                           std::bit_cast<std::uint64_t>(referenceAsDouble),
               "the value %.21Lg came out as %.17g", reference, asDouble);

    const std::string text = TwoDecimalText(value, separator);
    if (std::isnan(reference)) {
        FUZZ_CHECK(text == "NAN", "%s for NaN", text.c_str());
        return;
    }
    if (std::isinf(reference)) {
        FUZZ_CHECK(text == (reference > 0 ? "INF" : "-INF"), "%s for %Lg", text.c_str(), reference);
        return;
    }
    FUZZ_CHECK(!text.empty(), "empty text for %.21Lg", reference);
    const bool scientific = text.find('E') != std::string::npos;
    FUZZ_CHECK(scientific ? ScientificForm(text, separator) : FixedForm(text, separator), "form of %s for %.21Lg",
               text.c_str(), reference);
    const char other = separator == '.' ? ',' : '.';
    FUZZ_CHECK(text.find(other) == std::string::npos, "%s has the other separator", text.c_str());
    FUZZ_CHECK(text != "-0", "-0 for %.21Lg", reference);
    FUZZ_CHECK((text[0] == '-') == (reference < 0 && text != "0"), "sign of %s for %.21Lg", text.c_str(), reference);
    // Scientific exactly where the value rounded to 18 digits reaches 10^18
    // (999999999999999999.5 is a tie, and rounds to the even 10^18).
    FUZZ_CHECK(scientific == (std::fabs(reference) >= 999999999999999999.5L), "%s for %.21Lg", text.c_str(),
               reference);

    std::string readable = text;
    for (char& c : readable) {
        if (c == separator) c = '.';
    }
    char* end = nullptr;
    const long double back = std::strtold(readable.c_str(), &end);
    FUZZ_CHECK(*end == '\0', "unreadable %s", text.c_str());
    // Half a unit of the second decimal, half a unit of the 18th digit, and
    // a few units of the reference's last place for reading and subtracting.
    const long double magnitude = std::fabs(reference);
    const long double tolerance = (scientific ? 0.0L : 0.005L) + magnitude * 5e-18L + magnitude * 0x1p-61L;
    FUZZ_CHECK(std::fabs(back - reference) <= tolerance, "%.21Lg read back as %.21Lg from %s", reference, back,
               text.c_str());
}

}  // namespace

// Input: four doubles a, b, c and d (8 bytes each) and a byte whose low
// three bits choose how they are combined and whose bit 3 chooses the
// decimal comma.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 33) return 0;
    double operand[4];
    std::memcpy(operand, data, sizeof operand);
    const std::uint8_t flags = data[32];
    const char separator = (flags & 8) ? ',' : '.';
    const Extended a(operand[0]), b(operand[1]), c(operand[2]), d(operand[3]);
    const long double la = operand[0], lb = operand[1], lc = operand[2], ld = operand[3];
    switch (flags & 7) {
        case 0:  // a value as it is
            CheckTwoDecimal(a, la, separator);
            break;
        case 1:  // a power: voltage x current
            CheckTwoDecimal(a * b, la * lb, separator);
            break;
        case 2:  // a quotient
            CheckTwoDecimal(a / b, la / lb, separator);
            break;
        case 3:  // a percentage: 100 x power / nominal power
            CheckTwoDecimal(Extended(100) * a / b, 100.0L * la / lb, separator);
            break;
        case 4:  // a fill factor: (Vmpp x Impp) / (Voc x Isc)
            CheckTwoDecimal((a * b) / (c * d), (la * lb) / (lc * ld), separator);
            break;
        default:  // a product over a quotient
            CheckTwoDecimal(a * b / c, la * lb / lc, separator);
            break;
    }
    return 0;
}
