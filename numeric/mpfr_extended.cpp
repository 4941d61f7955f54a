#include "numeric/mpfr_extended.h"

#include <mpfr.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <mutex>

namespace tesvana {

namespace {

static_assert(GMP_NUMB_BITS == 64 && sizeof(mp_limb_t) == sizeof(std::uint64_t),
              "one limb holds the x87 significand");

constexpr mpfr_prec_t kPrecision = 64;
constexpr int kBias = 16383;
constexpr int kMaxBiased = 0x7fff;
constexpr std::uint16_t kSignMask = 0x8000;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

// MPFR writes a value as 0.1... x 2^e. The largest x87 value lies just below
// 2^16384; the smallest denormal, 2^-16445, is 0.1 x 2^-16444, and
// mpfr_subnormalize rounds to multiples of it below the normal range.
constexpr mpfr_exp_t kEmax = 16384;
constexpr mpfr_exp_t kEmin = -16444;

// The exponent range is per thread in a thread-safe MPFR (Debian's), one for
// the process otherwise; either way it is set before the first operation
// that rounds, and never changed back.
void UseX87Range() {
    static const auto set = [] {
        mpfr_set_emin(kEmin);
        mpfr_set_emax(kEmax);
    };
    thread_local const bool ready = [] {
        if (mpfr_buildopt_tls_p()) {
            set();
        } else {
            static std::once_flag once;
            std::call_once(once, set);
        }
        return true;
    }();
    (void)ready;
}

MpfrExtended Make(bool negative, int biased, std::uint64_t significand) {
    return MpfrExtended::FromBits(static_cast<std::uint16_t>((negative ? kSignMask : 0) | biased), significand);
}

bool SignBit(MpfrExtended x) { return (x.SignAndExponent() & kSignMask) != 0; }

MpfrExtended DefaultNaN() { return Make(true, kMaxBiased, kIntegerBit | kQuietBit); }

// MPFR has no NaN payloads: a NaN operand is passed on as the x87 does.
MpfrExtended PassOnNaN(MpfrExtended a, MpfrExtended b) {
    const auto quieted = [](MpfrExtended x) {
        return MpfrExtended::FromBits(x.SignAndExponent(), x.Significand() | kQuietBit);
    };
    if (a.IsNaN() && b.IsNaN()) {
        const bool aQuiet = (a.Significand() & kQuietBit) != 0;
        const bool bQuiet = (b.Significand() & kQuietBit) != 0;
        if (aQuiet != bQuiet) return quieted(aQuiet ? a : b);
        if (a.Significand() != b.Significand()) return quieted(a.Significand() > b.Significand() ? a : b);
        return quieted(SignBit(a) ? b : a);
    }
    return quieted(a.IsNaN() ? a : b);
}

// An MPFR number over a limb of its own: no allocation, no clearing.
class Number {
public:
    Number() { mpfr_custom_init_set(value_, MPFR_ZERO_KIND, 0, kPrecision, &limb_); }

    explicit Number(MpfrExtended x) {
        const bool negative = SignBit(x);
        const int biased = x.SignAndExponent() & kMaxBiased;
        const std::uint64_t significand = x.Significand();
        const int sign = negative ? -1 : 1;
        if (biased == kMaxBiased) {
            const int kind = x.IsNaN() ? MPFR_NAN_KIND : sign * MPFR_INF_KIND;
            mpfr_custom_init_set(value_, kind, 0, kPrecision, &limb_);
        } else if (significand == 0) {
            mpfr_custom_init_set(value_, sign * MPFR_ZERO_KIND, 0, kPrecision, &limb_);
        } else {
            // 1.f x 2^(biased - bias) is 0.1f x 2^(biased - bias + 1); a
            // denormal has the smallest normal's scale without the integer bit.
            const int shift = biased == 0 ? std::countl_zero(significand) : 0;
            limb_ = significand << shift;
            const mpfr_exp_t exponent = (biased == 0 ? 1 : biased) - kBias + 1 - shift;
            mpfr_custom_init_set(value_, sign * MPFR_REGULAR_KIND, exponent, kPrecision, &limb_);
        }
    }

    Number(const Number&) = delete;
    Number& operator=(const Number&) = delete;

    mpfr_ptr get() { return value_; }
    mpfr_srcptr get() const { return value_; }

    // The x87 image of a value in the x87's range (a NaN is the default one).
    MpfrExtended Bits() const {
        const bool negative = mpfr_signbit(value_) != 0;
        if (mpfr_nan_p(value_)) return DefaultNaN();
        if (mpfr_inf_p(value_)) return Make(negative, kMaxBiased, kIntegerBit);
        if (mpfr_zero_p(value_)) return Make(negative, 0, 0);
        const int biased = static_cast<int>(mpfr_get_exp(value_)) - 1 + kBias;
        if (biased >= 1) return Make(negative, biased, limb_);
        return Make(negative, 0, limb_ >> (1 - biased));  // denormal: the bits below were rounded off
    }

private:
    mp_limb_t limb_ = 0;
    mpfr_t value_;
};

using Operation = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

// The exact result rounded once to 64 bits, then again where it is below the
// normal range (mpfr_subnormalize knows the first rounding's direction, so
// the two give the single rounding the x87 makes).
MpfrExtended Arithmetic(Operation operation, MpfrExtended a, MpfrExtended b) {
    if (a.IsNaN() || b.IsNaN()) [[unlikely]] return PassOnNaN(a, b);
    UseX87Range();
    const Number x(a), y(b);
    Number result;
    const int inexact = operation(result.get(), x.get(), y.get(), MPFR_RNDN);
    mpfr_subnormalize(result.get(), inexact, MPFR_RNDN);
    return result.Bits();  // inf - inf, 0 x inf and the like give the default NaN
}

}  // namespace

MpfrExtended::MpfrExtended(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (std::isnan(value)) {  // the payload kept, made quiet
        *this = Make((bits >> 63) != 0, kMaxBiased, kIntegerBit | kQuietBit | (fraction << 11));
        return;
    }
    Number number;
    mpfr_set_d(number.get(), value, MPFR_RNDN);  // exact: 53 bits, a subnormal double is a normal extended
    *this = number.Bits();
}

MpfrExtended::MpfrExtended(std::int32_t value) {
    Number number;
    mpfr_set_si(number.get(), value, MPFR_RNDN);  // exact
    *this = number.Bits();
}

double MpfrExtended::ToDouble() const {
    if (IsNaN()) {  // the top of the payload kept, made quiet
        const std::uint64_t sign = SignBit(*this) ? std::uint64_t{1} << 63 : 0;
        const std::uint64_t fraction = (significand_ >> 11) & ((std::uint64_t{1} << 52) - 1);
        return std::bit_cast<double>(sign | std::uint64_t{0xfff} << 51 | fraction);
    }
    return mpfr_get_d(Number(*this).get(), MPFR_RNDN);
}

MpfrExtended operator+(MpfrExtended a, MpfrExtended b) { return Arithmetic(mpfr_add, a, b); }
MpfrExtended operator-(MpfrExtended a, MpfrExtended b) { return Arithmetic(mpfr_sub, a, b); }
MpfrExtended operator*(MpfrExtended a, MpfrExtended b) { return Arithmetic(mpfr_mul, a, b); }
MpfrExtended operator/(MpfrExtended a, MpfrExtended b) { return Arithmetic(mpfr_div, a, b); }

bool operator<(MpfrExtended a, MpfrExtended b) { return mpfr_less_p(Number(a).get(), Number(b).get()) != 0; }
bool operator>(MpfrExtended a, MpfrExtended b) { return mpfr_greater_p(Number(a).get(), Number(b).get()) != 0; }
bool operator<=(MpfrExtended a, MpfrExtended b) { return mpfr_lessequal_p(Number(a).get(), Number(b).get()) != 0; }
bool operator>=(MpfrExtended a, MpfrExtended b) {
    return mpfr_greaterequal_p(Number(a).get(), Number(b).get()) != 0;
}
bool operator==(MpfrExtended a, MpfrExtended b) { return mpfr_equal_p(Number(a).get(), Number(b).get()) != 0; }

MpfrExtended::Decimal MpfrExtended::ToDecimal(int digits) const {
    digits = std::clamp(digits, 1, 40);
    Decimal decimal;
    if (!IsFinite()) return decimal;
    if (IsZero()) {
        decimal.digits.assign(static_cast<std::size_t>(digits), '0');
        return decimal;
    }
    Number number(*this);
    mpfr_abs(number.get(), number.get(), MPFR_RNDN);
    // The digits of 0.d1d2... x 10^exponent, rounded half to even on the exact value.
    char text[48];
    mpfr_exp_t exponent = 0;
    mpfr_get_str(text, &exponent, 10, static_cast<std::size_t>(digits), number.get(), MPFR_RNDN);
    decimal.digits = text;
    decimal.exponent = static_cast<int>(exponent - 1);
    return decimal;
}

}  // namespace tesvana
