// SoftExtended: the 80-bit extended real format of the x87 (sign, 15-bit
// exponent, 64-bit significand with an explicit integer bit) in plain
// integer arithmetic, so that every processor computes the same bits.
//
// Every operation rounds its exact result once, to nearest with ties to
// even, as the x87 does with its precision control at 64 bits (the Linux
// default). Results below the normal range are denormalised and rounded
// there (gradual underflow); results above it become infinite. Infinities,
// signed zeros and NaNs behave as on the x87:
//   inf - inf, 0 * inf, 0 / 0 and inf / inf give the default NaN
//     (negative, significand C000000000000000);
//   x / 0 gives an infinity, 0 / x a zero, both with the product's sign;
//   a NaN operand is passed on quieted; of two NaNs the quiet one wins over
//     a signalling one, then the larger significand, then the positive one;
//   an exact zero sum of opposite signs is +0;
//   comparisons with a NaN are false (== included), and -0 == +0.
// The conversions are exact where the value fits (from double, from int32)
// and round to nearest, ties to even, to double, including results in the
// double's subnormal range and overflow to infinity.
//
// Extended (numeric/extended.h) uses this type where the processor has no
// x87 format, and on request everywhere.
#pragma once

#include <bit>
#include <cstdint>
#include <string>

namespace tesvana {

// A real as decimal digits: the significant digits without sign or point,
// and the power of ten of the first digit. 1234.5 to 6 digits is {"123450", 3}.
struct ExtendedDecimal {
    std::string digits;
    int exponent = 0;
};

namespace soft_extended_detail {
__extension__ typedef unsigned __int128 U128;
}  // namespace soft_extended_detail

class SoftExtended {
public:
    using Decimal = ExtendedDecimal;

    constexpr SoftExtended() = default;  // +0
    constexpr explicit SoftExtended(double value);
    constexpr explicit SoftExtended(std::int32_t value);

    // The value of an x87 register image: bit 15 the sign, bits 0 to 14 the
    // biased exponent; the significand with its explicit integer bit. Only
    // the encodings the x87 itself produces are meant (no unnormals,
    // pseudo-NaNs or pseudo-infinities).
    static constexpr SoftExtended FromBits(std::uint16_t signAndExponent, std::uint64_t significand) {
        SoftExtended x;
        x.signAndExponent_ = signAndExponent;
        x.significand_ = significand;
        return x;
    }
    constexpr std::uint16_t SignAndExponent() const { return signAndExponent_; }
    constexpr std::uint64_t Significand() const { return significand_; }

    // The extended value nearest to one hundredth: 1 / 100, correctly rounded.
    static constexpr SoftExtended OneHundredth();

    // Rounded to the nearest double, ties to even.
    constexpr double ToDouble() const;

    friend constexpr SoftExtended operator+(SoftExtended a, SoftExtended b);
    friend constexpr SoftExtended operator-(SoftExtended a, SoftExtended b);
    friend constexpr SoftExtended operator*(SoftExtended a, SoftExtended b);
    friend constexpr SoftExtended operator/(SoftExtended a, SoftExtended b);
    friend constexpr bool operator<(SoftExtended a, SoftExtended b) { return Order(a, b) == kLess; }
    friend constexpr bool operator>(SoftExtended a, SoftExtended b) { return Order(a, b) == kGreater; }
    friend constexpr bool operator<=(SoftExtended a, SoftExtended b) {
        const int order = Order(a, b);
        return order == kLess || order == kEqual;
    }
    friend constexpr bool operator>=(SoftExtended a, SoftExtended b) {
        const int order = Order(a, b);
        return order == kGreater || order == kEqual;
    }
    friend constexpr bool operator==(SoftExtended a, SoftExtended b) { return Order(a, b) == kEqual; }

    constexpr bool IsFinite() const { return BiasedExponent() != kMaxBiased; }
    constexpr bool IsNaN() const { return BiasedExponent() == kMaxBiased && (significand_ << 1) != 0; }
    constexpr bool IsZero() const { return BiasedExponent() == 0 && significand_ == 0; }
    // Below zero: false for -0 and for NaNs, as `value < 0` is.
    constexpr bool IsNegative() const { return SignBit() && !IsZero() && !IsNaN(); }

    // The value rounded to `digits` significant decimal digits (1 to 40,
    // clamped), half to even on the exact binary value, as printf's "%.*Le"
    // does: "%.4Le" of 1234.5 is 1.2345e+03, so ToDecimal(5) is {"12345", 3}.
    // Zero gives `digits` zeros and exponent 0; the sign is not shown.
    // Infinities and NaNs give no digits.
    Decimal ToDecimal(int digits) const;

private:
    using U128 = soft_extended_detail::U128;

    static constexpr int kBias = 16383;
    static constexpr int kMaxBiased = 0x7fff;
    static constexpr std::uint16_t kSignMask = 0x8000;
    static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
    static constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;
    static constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
    enum : int { kLess = -1, kEqual = 0, kGreater = 1, kUnordered = 2 };

    // A finite non-zero value as value = significand x 2^(exponent - 63),
    // with the significand's top bit set (denormals normalised).
    struct Unpacked {
        bool negative;
        std::int32_t exponent;
        std::uint64_t significand;
    };

    constexpr int BiasedExponent() const { return signAndExponent_ & kMaxBiased; }
    constexpr bool SignBit() const { return (signAndExponent_ & kSignMask) != 0; }
    constexpr bool IsInfinity() const { return BiasedExponent() == kMaxBiased && (significand_ << 1) == 0; }

    static constexpr SoftExtended Make(bool negative, int biased, std::uint64_t significand) {
        return FromBits(static_cast<std::uint16_t>((negative ? kSignMask : 0) | biased), significand);
    }
    static constexpr SoftExtended Zero(bool negative) { return Make(negative, 0, 0); }
    static constexpr SoftExtended Infinity(bool negative) { return Make(negative, kMaxBiased, kIntegerBit); }
    static constexpr SoftExtended DefaultNaN() { return Make(true, kMaxBiased, kIntegerBit | kQuietBit); }

    static constexpr Unpacked Unpack(SoftExtended x);
    static constexpr SoftExtended RoundAndPack(bool negative, std::int32_t exponent, std::uint64_t significand,
                                               std::uint64_t rest);
    static constexpr SoftExtended PassOnNaN(SoftExtended a, SoftExtended b);
    static constexpr SoftExtended Add(SoftExtended a, SoftExtended b, bool negateB);
    static constexpr int Order(SoftExtended a, SoftExtended b);
    static constexpr U128 ShiftRightJamming(U128 x, int count);
    static constexpr int CountLeadingZeros(U128 x);

    std::uint64_t significand_ = 0;
    std::uint16_t signAndExponent_ = 0;
};

// ---------------------------------------------------------------------------
// Implementation. Everything below is inline so that the calculation's short
// chains compile to straight integer code.

// Shifts right by `count` bits; a 1 shifted out is kept in bit 0 ("jammed"),
// so that the rounding still sees that the value was above the cut.
constexpr SoftExtended::U128 SoftExtended::ShiftRightJamming(U128 x, int count) {
    if (count <= 0) return x;
    if (count >= 128) return x != 0 ? 1 : 0;
    return (x >> count) | ((x << (128 - count)) != 0 ? 1 : 0);
}

constexpr int SoftExtended::CountLeadingZeros(U128 x) {
    const auto high = static_cast<std::uint64_t>(x >> 64);
    return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(x));
}

constexpr SoftExtended::Unpacked SoftExtended::Unpack(SoftExtended x) {
    const int biased = x.BiasedExponent();
    std::uint64_t significand = x.significand_;
    if (biased != 0) return {x.SignBit(), biased - kBias, significand};
    // A denormal: the same scale as the smallest normal, without the integer bit.
    const int shift = std::countl_zero(significand);
    significand <<= shift;
    return {x.SignBit(), 1 - kBias - shift, significand};
}

// Rounds significand.rest (the exact result, or one that lies strictly
// between the same two neighbours when `rest` has a jammed bit) to 64 bits.
// `significand` has its top bit set; `rest` holds the bits below it, its
// top bit worth one half of the last place.
constexpr SoftExtended SoftExtended::RoundAndPack(bool negative, std::int32_t exponent, std::uint64_t significand,
                                                  std::uint64_t rest) {
    std::int32_t biased = exponent + kBias;
    if (biased <= 0) [[unlikely]] {
        // Below the normal range: fewer significand bits remain.
        const U128 joined = ShiftRightJamming((U128{significand} << 64) | rest, 1 - biased);
        significand = static_cast<std::uint64_t>(joined >> 64);
        rest = static_cast<std::uint64_t>(joined);
        biased = 0;
    }
    if (rest > kHalf || (rest == kHalf && (significand & 1) != 0)) {
        ++significand;
        if (significand == 0) {  // 1.111...1 rounded up to 10.000...0
            significand = kIntegerBit;
            ++biased;
        }
    }
    if (biased == 0 && (significand & kIntegerBit) != 0) biased = 1;  // a denormal rounded up to normal
    if (biased >= kMaxBiased) [[unlikely]] return Infinity(negative);
    return Make(negative, biased, significand);
}

constexpr SoftExtended SoftExtended::PassOnNaN(SoftExtended a, SoftExtended b) {
    const auto quieted = [](SoftExtended x) { return FromBits(x.signAndExponent_, x.significand_ | kQuietBit); };
    if (a.IsNaN() && b.IsNaN()) {
        const bool aQuiet = (a.significand_ & kQuietBit) != 0;
        const bool bQuiet = (b.significand_ & kQuietBit) != 0;
        if (aQuiet != bQuiet) return quieted(aQuiet ? a : b);
        if (a.significand_ != b.significand_) return quieted(a.significand_ > b.significand_ ? a : b);
        return quieted(a.SignBit() ? b : a);
    }
    return quieted(a.IsNaN() ? a : b);
}

constexpr SoftExtended::SoftExtended(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0x7ff) {
        // Infinity, or a NaN with its payload kept and made quiet.
        *this = fraction == 0 ? Infinity(negative) : Make(negative, kMaxBiased, kIntegerBit | kQuietBit | (fraction << 11));
    } else if (biased == 0) {
        if (fraction == 0) {
            *this = Zero(negative);
        } else {  // a subnormal double is a normal extended
            const int shift = std::countl_zero(fraction);
            *this = Make(negative, kBias - 1011 - shift, fraction << shift);
        }
    } else {
        *this = Make(negative, biased - 1023 + kBias, kIntegerBit | (fraction << 11));
    }
}

constexpr SoftExtended::SoftExtended(std::int32_t value) {
    if (value == 0) return;
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? std::uint64_t{0} - static_cast<std::uint64_t>(static_cast<std::int64_t>(value))
                 : static_cast<std::uint64_t>(value);
    const int shift = std::countl_zero(magnitude);
    *this = Make(negative, kBias + 63 - shift, magnitude << shift);
}

constexpr SoftExtended SoftExtended::OneHundredth() { return SoftExtended(1) / SoftExtended(100); }

constexpr double SoftExtended::ToDouble() const {
    const std::uint64_t sign = SignBit() ? std::uint64_t{1} << 63 : 0;
    constexpr std::uint64_t kDoubleInfinity = std::uint64_t{0x7ff} << 52;
    if (!IsFinite()) {
        if (IsInfinity()) return std::bit_cast<double>(sign | kDoubleInfinity);
        // A NaN keeps the top of its payload and is made quiet.
        const std::uint64_t fraction = (significand_ >> 11) & ((std::uint64_t{1} << 52) - 1);
        return std::bit_cast<double>(sign | kDoubleInfinity | (std::uint64_t{1} << 51) | fraction);
    }
    if (IsZero()) return std::bit_cast<double>(sign);

    const Unpacked x = Unpack(*this);
    // Keep 53 bits, or fewer in the double's subnormal range (exponent below
    // -1022); what is cut off decides the rounding.
    const int cut = x.exponent >= -1022 ? 11 : 11 + (-1022 - x.exponent);
    const U128 joined = ShiftRightJamming(U128{x.significand} << 64, cut);
    std::uint64_t kept = static_cast<std::uint64_t>(joined >> 64);
    const auto rest = static_cast<std::uint64_t>(joined);
    if (rest > kHalf || (rest == kHalf && (kept & 1) != 0)) ++kept;
    // `kept` holds the integer bit at bit 52 for a normal result; adding the
    // biased exponent minus one makes a carry out of the significand
    // (including one from the subnormal range into the normal range) raise
    // the exponent by itself.
    if (x.exponent < -1022) return std::bit_cast<double>(sign | kept);
    if (x.exponent > 1023) return std::bit_cast<double>(sign | kDoubleInfinity);
    const std::uint64_t biased = static_cast<std::uint64_t>(x.exponent + 1023);
    const std::uint64_t bits = ((biased - 1) << 52) + kept;
    if (bits >= kDoubleInfinity) return std::bit_cast<double>(sign | kDoubleInfinity);
    return std::bit_cast<double>(sign | bits);
}

constexpr SoftExtended SoftExtended::Add(SoftExtended a, SoftExtended b, bool negateB) {
    if (a.IsNaN() || b.IsNaN()) [[unlikely]] return PassOnNaN(a, b);  // with its own sign, also when subtracted
    if (negateB) b.signAndExponent_ ^= kSignMask;
    if (!a.IsFinite() || !b.IsFinite()) [[unlikely]] {
        if (a.IsInfinity() && b.IsInfinity() && a.SignBit() != b.SignBit()) return DefaultNaN();
        return a.IsInfinity() ? a : b;
    }
    if (a.IsZero() || b.IsZero()) [[unlikely]] {
        if (!a.IsZero()) return a;
        if (!b.IsZero()) return b;
        return Zero(a.SignBit() && b.SignBit());
    }
    Unpacked x = Unpack(a);
    Unpacked y = Unpack(b);
    if (x.exponent < y.exponent || (x.exponent == y.exponent && x.significand < y.significand)) {
        const Unpacked larger = y;
        y = x;
        x = larger;
    }
    // |x| >= |y|. Both significands one bit below the top of 128 bits, so
    // that a carry fits; y's bits that fall off the bottom are jammed.
    const U128 large = U128{x.significand} << 63;
    const U128 small = ShiftRightJamming(U128{y.significand} << 63, x.exponent - y.exponent);
    U128 sum;
    if (x.negative == y.negative) {
        sum = large + small;
    } else {
        sum = large - small;
        if (sum == 0) return Zero(false);
    }
    const int shift = CountLeadingZeros(sum);
    sum <<= shift;
    return RoundAndPack(x.negative, x.exponent + 1 - shift, static_cast<std::uint64_t>(sum >> 64),
                        static_cast<std::uint64_t>(sum));
}

constexpr SoftExtended operator+(SoftExtended a, SoftExtended b) { return SoftExtended::Add(a, b, false); }
constexpr SoftExtended operator-(SoftExtended a, SoftExtended b) { return SoftExtended::Add(a, b, true); }

constexpr SoftExtended operator*(SoftExtended a, SoftExtended b) {
    using X = SoftExtended;
    const bool negative = a.SignBit() != b.SignBit();
    if (!a.IsFinite() || !b.IsFinite()) [[unlikely]] {
        if (a.IsNaN() || b.IsNaN()) return X::PassOnNaN(a, b);
        if (a.IsZero() || b.IsZero()) return X::DefaultNaN();
        return X::Infinity(negative);
    }
    if (a.IsZero() || b.IsZero()) [[unlikely]] return X::Zero(negative);
    const X::Unpacked x = X::Unpack(a);
    const X::Unpacked y = X::Unpack(b);
    // The product of two significands in [2^63, 2^64) lies in [2^126, 2^128).
    X::U128 product = X::U128{x.significand} * y.significand;
    std::int32_t exponent = x.exponent + y.exponent;
    if ((product >> 127) != 0) {
        ++exponent;
    } else {
        product <<= 1;
    }
    return X::RoundAndPack(negative, exponent, static_cast<std::uint64_t>(product >> 64),
                           static_cast<std::uint64_t>(product));
}

constexpr SoftExtended operator/(SoftExtended a, SoftExtended b) {
    using X = SoftExtended;
    const bool negative = a.SignBit() != b.SignBit();
    if (!a.IsFinite() || !b.IsFinite()) [[unlikely]] {
        if (a.IsNaN() || b.IsNaN()) return X::PassOnNaN(a, b);
        if (a.IsInfinity()) return b.IsInfinity() ? X::DefaultNaN() : X::Infinity(negative);
        return X::Zero(negative);  // finite / infinity
    }
    if (a.IsZero() || b.IsZero()) [[unlikely]] {
        if (a.IsZero() && b.IsZero()) return X::DefaultNaN();
        return a.IsZero() ? X::Zero(negative) : X::Infinity(negative);
    }
    const X::Unpacked x = X::Unpack(a);
    const X::Unpacked y = X::Unpack(b);
    // Place the dividend so that the quotient has exactly 64 bits.
    std::int32_t exponent = x.exponent - y.exponent;
    X::U128 dividend;
    if (x.significand >= y.significand) {
        dividend = X::U128{x.significand} << 63;
    } else {
        dividend = X::U128{x.significand} << 64;
        --exponent;
    }
    const auto quotient = static_cast<std::uint64_t>(dividend / y.significand);
    const auto remainder = static_cast<std::uint64_t>(dividend - X::U128{quotient} * y.significand);
    // The remainder against half the divisor gives the rounding: below half,
    // exactly half, above half (2r compared with the divisor, without overflow).
    const std::uint64_t complement = y.significand - remainder;
    std::uint64_t rest = 0;
    if (remainder >= complement) rest |= X::kHalf;
    if (remainder != 0 && remainder != complement) rest |= 1;
    return X::RoundAndPack(negative, exponent, quotient, rest);
}

constexpr int SoftExtended::Order(SoftExtended a, SoftExtended b) {
    if (a.IsNaN() || b.IsNaN()) return kUnordered;
    if (a.IsZero() && b.IsZero()) return kEqual;
    if (a.SignBit() != b.SignBit()) return a.SignBit() ? kLess : kGreater;
    // Same sign: the encodings order the magnitudes (denormals have a zero
    // exponent and no integer bit, infinities the largest exponent).
    int magnitude = kEqual;
    if (a.BiasedExponent() != b.BiasedExponent()) {
        magnitude = a.BiasedExponent() < b.BiasedExponent() ? kLess : kGreater;
    } else if (a.significand_ != b.significand_) {
        magnitude = a.significand_ < b.significand_ ? kLess : kGreater;
    }
    return a.SignBit() ? -magnitude : magnitude;
}

}  // namespace tesvana
