// Extended: the 80-bit extended real (64-bit significand, round to nearest,
// ties to even) in which the sizing steps and the report's derived values are
// evaluated before they are rounded to double.
//
// All extended arithmetic of the program goes through this one type, so the
// representation can change without touching the calculation. It is chosen
// when the program is compiled:
//   - the processor's own `long double` where that is the x87 format
//     (LDBL_MANT_DIG == 64: x86 and x86-64), which needs no library;
//   - MpfrExtended (numeric/mpfr_extended.h), the same format computed by
//     MPFR, everywhere else (aarch64's `long double` has a 113-bit
//     significand and would round differently), and also on x86 when
//     TESVANA_MPFR_EXTENDED is defined (CMake option TESVANA_MPFR_EXTENDED).
// Both give the same bits for every operation; the tests in tests/numeric
// compare them.
#pragma once

#include <cfloat>
#include <cstdint>

#include "numeric/extended_decimal.h"

#if defined(TESVANA_MPFR_EXTENDED) || LDBL_MANT_DIG != 64
#define TESVANA_EXTENDED_USES_MPFR 1
#define TESVANA_EXTENDED_CONSTEXPR
#include "numeric/mpfr_extended.h"
#else
#define TESVANA_EXTENDED_USES_MPFR 0
#define TESVANA_EXTENDED_CONSTEXPR constexpr
#endif

namespace tesvana {

class Extended {
public:
    // True when the arithmetic is MPFR's, false when it is the x87's.
    static constexpr bool kUsesMpfr = TESVANA_EXTENDED_USES_MPFR;

    constexpr Extended() = default;
    TESVANA_EXTENDED_CONSTEXPR explicit Extended(double value) : value_(value) {}
    TESVANA_EXTENDED_CONSTEXPR explicit Extended(std::int32_t value) : value_(value) {}

    // The extended value nearest to one hundredth (not the double 0.01).
    static constexpr Extended OneHundredth();

    // Rounded to the nearest double, ties to even.
    TESVANA_EXTENDED_CONSTEXPR double ToDouble() const;

    friend TESVANA_EXTENDED_CONSTEXPR Extended operator+(Extended a, Extended b) { return Extended(a.value_ + b.value_); }
    friend TESVANA_EXTENDED_CONSTEXPR Extended operator-(Extended a, Extended b) { return Extended(a.value_ - b.value_); }
    friend TESVANA_EXTENDED_CONSTEXPR Extended operator*(Extended a, Extended b) { return Extended(a.value_ * b.value_); }
    friend TESVANA_EXTENDED_CONSTEXPR Extended operator/(Extended a, Extended b) { return Extended(a.value_ / b.value_); }
    friend TESVANA_EXTENDED_CONSTEXPR bool operator<(Extended a, Extended b) { return a.value_ < b.value_; }
    friend TESVANA_EXTENDED_CONSTEXPR bool operator>(Extended a, Extended b) { return a.value_ > b.value_; }
    friend TESVANA_EXTENDED_CONSTEXPR bool operator<=(Extended a, Extended b) { return a.value_ <= b.value_; }
    friend TESVANA_EXTENDED_CONSTEXPR bool operator>=(Extended a, Extended b) { return a.value_ >= b.value_; }
    friend TESVANA_EXTENDED_CONSTEXPR bool operator==(Extended a, Extended b) { return a.value_ == b.value_; }

    bool IsFinite() const;
    bool IsNegative() const;

    // The value rounded to `digits` significant decimal digits (1 to 40,
    // clamped), half to even on the exact binary value: the digits without
    // sign or point, and the power of ten of the first digit. Zero gives
    // "0...0" and exponent 0. Only for finite values.
    using Decimal = ExtendedDecimal;
    Decimal ToDecimal(int digits) const;

private:
#if TESVANA_EXTENDED_USES_MPFR
    using Representation = MpfrExtended;
#else
    using Representation = long double;
#endif
    constexpr explicit Extended(Representation value) : value_(value) {}
    Representation value_{};
};

#if TESVANA_EXTENDED_USES_MPFR
constexpr Extended Extended::OneHundredth() { return Extended(MpfrExtended::OneHundredth()); }
inline double Extended::ToDouble() const { return value_.ToDouble(); }
#else
static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384, "the native Extended needs the x87 format");
constexpr Extended Extended::OneHundredth() { return Extended(0.01L); }
constexpr double Extended::ToDouble() const { return static_cast<double>(value_); }
#endif

}  // namespace tesvana
