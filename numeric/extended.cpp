#include "numeric/extended.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace tesvana {

#if TESVANA_EXTENDED_USES_MPFR

bool Extended::IsFinite() const { return value_.IsFinite(); }

bool Extended::IsNegative() const { return value_.IsNegative(); }

Extended::Decimal Extended::ToDecimal(int digits) const { return value_.ToDecimal(digits); }

#else

bool Extended::IsFinite() const { return std::isfinite(value_); }

bool Extended::IsNegative() const { return value_ < 0; }

Extended::Decimal Extended::ToDecimal(int digits) const {
    digits = std::clamp(digits, 1, 40);
    Decimal decimal;
    if (!IsFinite()) return decimal;
    if (value_ == 0) {
        decimal.digits.assign(static_cast<std::size_t>(digits), '0');
        return decimal;
    }
    // glibc prints the exact binary value rounded half to even. The decimal
    // point is the locale's (the windows set the user's), so only the digits
    // before the 'e' are taken.
    char text[64];
    std::snprintf(text, sizeof text, "%.*Le", digits - 1, std::fabs(value_));
    const char* p = text;
    for (; *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') decimal.digits += *p;
    }
    ++p;
    if (*p == '+') ++p;
    std::from_chars(p, p + std::strlen(p), decimal.exponent);
    return decimal;
}

#endif

}  // namespace tesvana
