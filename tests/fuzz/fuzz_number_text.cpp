// Any double into GeneralNumberText: the text has the general form (an
// optional "-", at most 15 significant digits, the separator only with
// decimals, "E" and a plain exponent outside the fixed range), and reading
// it back lands within the rounding to 15 significant digits.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "numeric/general_number_text.h"

using namespace tesvana;

namespace {

void CheckGeneral(double value, char separator) {
    const std::string text = GeneralNumberText(value, separator);
    if (std::isnan(value)) {
        FUZZ_CHECK(text == "NAN", "%s", text.c_str());
        return;
    }
    if (std::isinf(value)) {
        FUZZ_CHECK(text == (value > 0 ? "INF" : "-INF"), "%s", text.c_str());
        return;
    }
    std::size_t i = 0;
    if (text[i] == '-') ++i;
    int significant = 0;
    bool seenNonZero = false, seenSeparator = false, seenExponent = false;
    std::string readable;
    if (i == 1) readable += '-';
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (!seenExponent) {
                seenNonZero = seenNonZero || c != '0';
                if (seenNonZero) ++significant;
            }
            readable += c;
        } else if (c == separator && !seenSeparator && !seenExponent) {
            seenSeparator = true;
            readable += '.';
        } else if (c == 'E' && !seenExponent) {
            seenExponent = true;
            readable += 'e';
            if (i + 1 < text.size() && text[i + 1] == '-') readable += text[++i];
        } else {
            FUZZ_CHECK(false, "unexpected '%c' in %s", c, text.c_str());
        }
    }
    FUZZ_CHECK(significant <= 15, "%d digits in %s", significant, text.c_str());
    FUZZ_CHECK(!seenSeparator || (text.back() != '0' && text.back() != separator) || seenExponent,
               "trailing zero in %s", text.c_str());
    double back = 0;
    const auto [end, error] = std::from_chars(readable.data(), readable.data() + readable.size(), back);
    FUZZ_CHECK(end == readable.data() + readable.size(), "unreadable %s", text.c_str());
    if (error == std::errc::result_out_of_range) return;  // rounded past the largest double
    // 15 significant digits (after 18): within half a unit of the 15th digit
    // and half of the 18th, plus the rounding of the text read back to the
    // nearest double. A tie at the 16th digit of a value just above a power
    // of ten uses all of it: 1.000091552734375 -> "1.00009155273438".
    const double tolerance = std::fabs(value) * 5.01e-15 + std::fabs(back) * 0x1p-52 + 1e-320;
    FUZZ_CHECK(std::fabs(back - value) <= tolerance, "%.17g read back as %.17g from %s", value, back, text.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 9) return 0;
    double value;
    std::memcpy(&value, data, sizeof value);
    CheckGeneral(value, data[8] & 1 ? ',' : '.');
    return 0;
}
