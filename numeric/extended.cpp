#include "numeric/extended.h"

#include <cmath>
#include <cstring>

namespace tesvana {

#if TESVANA_EXTENDED_IS_SOFTWARE

bool Extended::IsFinite() const { return value_.IsFinite(); }

SoftExtended Extended::ToSoft() const { return value_; }

#else

bool Extended::IsFinite() const { return std::isfinite(value_); }

SoftExtended Extended::ToSoft() const {
    // The x87 image in memory: the significand in bytes 0 to 7, sign and
    // exponent in bytes 8 and 9 (little-endian); the rest is padding.
    std::uint64_t significand;
    std::uint16_t signAndExponent;
    unsigned char bytes[sizeof value_];
    std::memcpy(bytes, &value_, sizeof value_);
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&signAndExponent, bytes + 8, 2);
    return SoftExtended::FromBits(signAndExponent, significand);
}

#endif

// One decimal conversion for both representations: exact, and faster than
// printf's.
Extended::Decimal Extended::ToDecimal(int digits) const { return ToSoft().ToDecimal(digits); }

}  // namespace tesvana
