#include "sizing/extended.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tesvana {

bool Extended::IsFinite() const { return std::isfinite(value_); }

Extended::Decimal Extended::ToDecimal(int digits) const {
    // "%.*Le" is locale-independent for this purpose: we read only digits,
    // and glibc rounds the exact binary value correctly.
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%.*Le", digits - 1, std::fabs(value_));
    Decimal decimal;
    const char* p = buffer;
    for (; *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') decimal.digits += *p;
    }
    decimal.exponent = std::atoi(p + 1);
    if (value_ == 0) decimal.exponent = 0;
    return decimal;
}

}  // namespace tesvana
