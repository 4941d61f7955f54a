// Extended: the 80-bit extended real (64-bit significand, round to nearest,
// ties to even) in which the sizing steps and the report's derived values are
// evaluated before they are rounded to double.
//
// All extended arithmetic of the program goes through this one type, so the
// representation can change (the x87 `long double` here) without touching
// the calculation.
#pragma once

#include <cfloat>
#include <cstdint>
#include <string>

namespace tesvana {

static_assert(LDBL_MANT_DIG == 64, "Extended needs the x87 80-bit long double");

class Extended {
public:
    constexpr Extended() = default;
    constexpr explicit Extended(double value) : value_(value) {}
    constexpr explicit Extended(std::int32_t value) : value_(value) {}

    // The extended value nearest to one hundredth (not the double 0.01).
    static constexpr Extended OneHundredth() { return Extended(0.01L); }

    // Rounded to the nearest double, ties to even.
    constexpr double ToDouble() const { return static_cast<double>(value_); }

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
    bool IsNegative() const { return value_ < 0; }

    // The value rounded to `digits` significant decimal digits (1 to 40),
    // half to even on the exact binary value: the digits without sign or
    // point, and the power of ten of the first digit. Zero gives "0...0" and
    // exponent 0. Only for finite values.
    struct Decimal {
        std::string digits;
        int exponent = 0;
    };
    Decimal ToDecimal(int digits) const;

private:
    constexpr explicit Extended(long double value) : value_(value) {}
    long double value_ = 0;
};

}  // namespace tesvana
