// MpfrExtended: the x87's 80-bit extended real (sign, 15-bit exponent,
// 64-bit significand with an explicit integer bit) computed by MPFR, for
// processors whose `long double` is another format.
//
// The value is kept as the x87 register image; each operation hands it to
// MPFR at 64 bits of precision, in the x87's exponent range with gradual
// underflow, rounding to nearest, ties to even, which is what the x87 does
// with its precision control at 64 bits (the Linux default). MPFR has no
// NaN payloads or signs, so those follow the x87 here:
//   inf - inf, 0 * inf, 0 / 0 and inf / inf give the default NaN
//     (negative, significand C000000000000000);
//   a NaN operand is passed on quieted; of two NaNs the quiet one wins over
//     a signalling one, then the larger significand, then the positive one;
//   a NaN converted from or to double keeps the top of its payload.
//
// MPFR keeps its exponent range per thread (Debian's MPFR is built
// thread-safe); each thread sets it on its first operation. Nothing else in
// the program uses MPFR, so it stays set.
#pragma once

#include <cstdint>

#include "numeric/extended_decimal.h"

namespace tesvana {

class MpfrExtended {
public:
    using Decimal = ExtendedDecimal;

    constexpr MpfrExtended() = default;  // +0
    explicit MpfrExtended(double value);
    explicit MpfrExtended(std::int32_t value);

    // The value of an x87 register image: bit 15 the sign, bits 0 to 14 the
    // biased exponent; the significand with its explicit integer bit. Only
    // the encodings the x87 itself produces are meant.
    static constexpr MpfrExtended FromBits(std::uint16_t signAndExponent, std::uint64_t significand) {
        MpfrExtended x;
        x.signAndExponent_ = signAndExponent;
        x.significand_ = significand;
        return x;
    }
    constexpr std::uint16_t SignAndExponent() const { return signAndExponent_; }
    constexpr std::uint64_t Significand() const { return significand_; }

    // The extended value nearest to one hundredth (1 / 100 rounded once;
    // the tests compute it).
    static constexpr MpfrExtended OneHundredth() { return FromBits(0x3ff8, 0xa3d70a3d70a3d70a); }

    // Rounded to the nearest double, ties to even.
    double ToDouble() const;

    friend MpfrExtended operator+(MpfrExtended a, MpfrExtended b);
    friend MpfrExtended operator-(MpfrExtended a, MpfrExtended b);
    friend MpfrExtended operator*(MpfrExtended a, MpfrExtended b);
    friend MpfrExtended operator/(MpfrExtended a, MpfrExtended b);
    // False when either side is a NaN; -0 equals +0.
    friend bool operator<(MpfrExtended a, MpfrExtended b);
    friend bool operator>(MpfrExtended a, MpfrExtended b);
    friend bool operator<=(MpfrExtended a, MpfrExtended b);
    friend bool operator>=(MpfrExtended a, MpfrExtended b);
    friend bool operator==(MpfrExtended a, MpfrExtended b);

    constexpr bool IsFinite() const { return BiasedExponent() != kMaxBiased; }
    constexpr bool IsNaN() const { return BiasedExponent() == kMaxBiased && (significand_ << 1) != 0; }
    constexpr bool IsZero() const { return BiasedExponent() == 0 && significand_ == 0; }
    // Below zero: false for -0 and for NaNs, as `value < 0` is.
    constexpr bool IsNegative() const { return (signAndExponent_ & kSignMask) != 0 && !IsZero() && !IsNaN(); }

    // The value rounded to `digits` significant decimal digits (1 to 40,
    // clamped), half to even on the exact binary value, as printf's "%.*Le"
    // does. Zero gives `digits` zeros and exponent 0; the sign is not shown.
    // Infinities and NaNs give no digits.
    Decimal ToDecimal(int digits) const;

private:
    static constexpr int kMaxBiased = 0x7fff;
    static constexpr std::uint16_t kSignMask = 0x8000;
    constexpr int BiasedExponent() const { return signAndExponent_ & kMaxBiased; }

    std::uint64_t significand_ = 0;
    std::uint16_t signAndExponent_ = 0;
};

}  // namespace tesvana
