// Extended: the 80-bit extended real (64-bit significand, round to nearest,
// ties to even) in which the sizing steps and the report's derived values are
// evaluated before they are rounded to double.
//
// All extended arithmetic of the program goes through this one type, so the
// representation can change without touching the calculation. It is chosen
// when the program is compiled:
//   - the processor's own `long double` where that is the x87 format
//     (LDBL_MANT_DIG == 64: x86 and x86-64): ten times faster per operation
//     than the software type, which would make a calculation run about four
//     times slower (tests/extended/extended_bench, bench/core_bench);
//   - SoftExtended (numeric/soft_extended.h), the same format in integer
//     arithmetic, everywhere else (aarch64's `long double` has a 113-bit
//     significand and would round differently), and also on x86 when
//     TESVANA_SOFT_EXTENDED is defined (CMake option TESVANA_SOFT_EXTENDED).
// Both give the same bits for every operation; the tests in tests/extended
// compare them.
#pragma once

#include <cfloat>
#include <cstdint>

#include "numeric/soft_extended.h"

#if defined(TESVANA_SOFT_EXTENDED) || LDBL_MANT_DIG != 64
#define TESVANA_EXTENDED_IS_SOFTWARE 1
#else
#define TESVANA_EXTENDED_IS_SOFTWARE 0
#endif

namespace tesvana {

class Extended {
public:
    // True when the arithmetic is SoftExtended's, false when it is the x87's.
    static constexpr bool kSoftware = TESVANA_EXTENDED_IS_SOFTWARE;

    constexpr Extended() = default;
    constexpr explicit Extended(double value) : value_(value) {}
    constexpr explicit Extended(std::int32_t value) : value_(value) {}

    // The extended value nearest to one hundredth (not the double 0.01).
    static constexpr Extended OneHundredth();

    // Rounded to the nearest double, ties to even.
    constexpr double ToDouble() const;

    friend constexpr Extended operator+(Extended a, Extended b) { return Extended(a.value_ + b.value_); }
    friend constexpr Extended operator-(Extended a, Extended b) { return Extended(a.value_ - b.value_); }
    friend constexpr Extended operator*(Extended a, Extended b) { return Extended(a.value_ * b.value_); }
    friend constexpr Extended operator/(Extended a, Extended b) { return Extended(a.value_ / b.value_); }
    friend constexpr bool operator<(Extended a, Extended b) { return a.value_ < b.value_; }
    friend constexpr bool operator>(Extended a, Extended b) { return a.value_ > b.value_; }
    friend constexpr bool operator<=(Extended a, Extended b) { return a.value_ <= b.value_; }
    friend constexpr bool operator>=(Extended a, Extended b) { return a.value_ >= b.value_; }
    friend constexpr bool operator==(Extended a, Extended b) { return a.value_ == b.value_; }

    bool IsFinite() const;
    bool IsNegative() const { return value_ < Representation(0); }

    // The value rounded to `digits` significant decimal digits (1 to 40),
    // half to even on the exact binary value: the digits without sign or
    // point, and the power of ten of the first digit. Zero gives "0...0" and
    // exponent 0. Only for finite values.
    using Decimal = ExtendedDecimal;
    Decimal ToDecimal(int digits) const;

    // The same value, bit for bit, as a SoftExtended.
    SoftExtended ToSoft() const;

private:
#if TESVANA_EXTENDED_IS_SOFTWARE
    using Representation = SoftExtended;
#else
    using Representation = long double;
#endif
    constexpr explicit Extended(Representation value) : value_(value) {}
    Representation value_{};
};

#if TESVANA_EXTENDED_IS_SOFTWARE
constexpr Extended Extended::OneHundredth() { return Extended(SoftExtended::OneHundredth()); }
constexpr double Extended::ToDouble() const { return value_.ToDouble(); }
#else
static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384, "the native Extended needs the x87 format");
constexpr Extended Extended::OneHundredth() { return Extended(0.01L); }
constexpr double Extended::ToDouble() const { return static_cast<double>(value_); }
#endif

}  // namespace tesvana
