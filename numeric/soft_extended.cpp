#include "numeric/soft_extended.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tesvana {

namespace {

using U128 = soft_extended_detail::U128;

constexpr std::uint64_t kFiveToThe27 = 7'450'580'596'923'828'125u;  // the largest power of 5 in 64 bits

// Where the part cut off by a floor lies, in units of the last place kept.
enum class Rest { kZero, kBelowHalf, kHalf, kAboveHalf };

// 10^k for k <= 38 and 5^k for k <= 55: the powers that fit in 128 bits.
constexpr auto kPowersOfTen = [] {
    std::array<U128, 39> powers{};
    powers[0] = 1;
    for (std::size_t k = 1; k < powers.size(); ++k) powers[k] = powers[k - 1] * 10;
    return powers;
}();
constexpr auto kPowersOfFive = [] {
    std::array<U128, 56> powers{};
    powers[0] = 1;
    for (std::size_t k = 1; k < powers.size(); ++k) powers[k] = powers[k - 1] * 5;
    return powers;
}();

Rest RestOf(U128 cut, U128 half) {
    if (cut == 0) return Rest::kZero;
    if (cut < half) return Rest::kBelowHalf;
    return cut == half ? Rest::kHalf : Rest::kAboveHalf;
}

// floor(m x 2^e x 10^p) into `scaled` where every step fits in 128 bits,
// which covers the values the program shows; false where it does not.
bool ScaleIn128Bits(std::uint64_t m, int e, int p, U128& scaled, Rest& rest) {
    if (p >= 0) {
        // m x 5^p x 2^(e + p).
        if (p >= static_cast<int>(kPowersOfFive.size())) return false;
        U128 n;
        if (__builtin_mul_overflow(U128{m}, kPowersOfFive[static_cast<std::size_t>(p)], &n)) return false;
        const int shift = e + p;
        if (shift >= 0) {
            if (shift >= 128 || (n >> (127 - shift)) > 1) return false;
            scaled = n << shift;
            rest = Rest::kZero;
        } else {
            if (shift <= -128) return false;
            const U128 mask = (U128{1} << -shift) - 1;
            scaled = n >> -shift;
            rest = RestOf(n & mask, U128{1} << (-shift - 1));
        }
        return true;
    }
    // m x 2^e / 10^q.
    const int q = -p;
    if (q >= static_cast<int>(kPowersOfTen.size())) return false;
    U128 dividend = m;
    U128 divisor = kPowersOfTen[static_cast<std::size_t>(q)];
    if (e >= 0) {
        if (e >= 64) return false;
        dividend <<= e;
    } else {
        if (-e >= 128 || (divisor >> (127 + e)) > 1) return false;
        divisor <<= -e;
    }
    scaled = dividend / divisor;
    const U128 remainder = dividend - scaled * divisor;
    // Twice the remainder against the divisor, without overflow.
    const U128 complement = divisor - remainder;
    rest = remainder == 0 ? Rest::kZero
           : remainder < complement ? Rest::kBelowHalf
           : remainder == complement ? Rest::kHalf
                                     : Rest::kAboveHalf;
    return true;
}

int DigitCount(U128 n) {
    if (n == 0) return 0;
    int count = 1;
    while (count < static_cast<int>(kPowersOfTen.size()) && n >= kPowersOfTen[static_cast<std::size_t>(count)]) {
        ++count;
    }
    return count;
}

// Writes the digits of `n` (below 10^19) backwards from `end`, two at a
// time, `minimum` of them at least (leading zeros); returns the new start.
char* WriteDigitsBackwards(std::uint64_t n, char* end, int minimum) {
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    char* p = end;
    while (n >= 100) {
        const auto pair = static_cast<std::size_t>(n % 100) * 2;
        n /= 100;
        *--p = kPairs[pair + 1];
        *--p = kPairs[pair];
    }
    if (n >= 10) {
        *--p = kPairs[n * 2 + 1];
        *--p = kPairs[n * 2];
    } else {
        *--p = static_cast<char>('0' + n);
    }
    while (end - p < minimum) *--p = '0';
    return p;
}

std::string DecimalDigits(U128 n) {
    char buffer[40];
    char* const end = buffer + sizeof buffer;
    char* start = end;
    const U128 tenToThe19 = kPowersOfTen[19];
    if (n >= tenToThe19) {  // 19 digits at a time in 64 bits
        const U128 high = n / tenToThe19;
        start = WriteDigitsBackwards(static_cast<std::uint64_t>(n - high * tenToThe19), start, 19);
        n = high;
        if (n >= tenToThe19) {
            const U128 top = n / tenToThe19;
            start = WriteDigitsBackwards(static_cast<std::uint64_t>(n - top * tenToThe19), start, 19);
            n = top;
        }
    }
    start = WriteDigitsBackwards(static_cast<std::uint64_t>(n), start, 1);
    return std::string(start, end);
}

// A non-negative integer of up to kCapacity 64-bit words, least significant
// word first. The largest needed is the smallest denormal's significand
// times 5^4970 (about 11,600 bits); 10^4932 for the largest values is less.
class BigNumber {
public:
    explicit BigNumber(std::uint64_t value) : size_(value != 0 ? 1 : 0) { words_[0] = value; }

    bool IsZero() const { return size_ == 0; }

    bool Bit(int index) const {
        const int word = index / 64;
        return word < size_ && ((words_[word] >> (index % 64)) & 1) != 0;
    }

    // True when any bit below `index` is set.
    bool AnyBitBelow(int index) const {
        const int word = std::min(index / 64, size_);
        for (int i = 0; i < word; ++i) {
            if (words_[i] != 0) return true;
        }
        return word < size_ && index % 64 != 0 && (words_[word] << (64 - index % 64)) != 0;
    }

    void Multiply(std::uint64_t factor) {
        std::uint64_t carry = 0;
        for (int i = 0; i < size_; ++i) {
            const U128 product = U128{words_[i]} * factor + carry;
            words_[i] = static_cast<std::uint64_t>(product);
            carry = static_cast<std::uint64_t>(product >> 64);
        }
        if (carry != 0) words_[size_++] = carry;
    }

    void MultiplyByPowerOfFive(int exponent) {
        for (; exponent >= 27; exponent -= 27) Multiply(kFiveToThe27);
        std::uint64_t factor = 1;
        for (int i = 0; i < exponent; ++i) factor *= 5;
        if (factor != 1) Multiply(factor);
    }

    void ShiftLeft(int bits) {
        if (size_ == 0 || bits == 0) return;
        const int wordShift = bits / 64;
        const int bitShift = bits % 64;
        if (bitShift != 0) {
            std::uint64_t carry = 0;
            for (int i = 0; i < size_; ++i) {
                const std::uint64_t word = words_[i];
                words_[i] = (word << bitShift) | carry;
                carry = word >> (64 - bitShift);
            }
            if (carry != 0) words_[size_++] = carry;
        }
        if (wordShift != 0) {
            std::copy_backward(words_.begin(), words_.begin() + size_, words_.begin() + size_ + wordShift);
            std::fill(words_.begin(), words_.begin() + wordShift, std::uint64_t{0});
            size_ += wordShift;
        }
    }

    void ShiftRight(int bits) {
        const int wordShift = bits / 64;
        const int bitShift = bits % 64;
        if (wordShift >= size_) {
            size_ = 0;
            return;
        }
        size_ -= wordShift;
        for (int i = 0; i < size_; ++i) {
            std::uint64_t word = words_[i + wordShift] >> bitShift;
            if (bitShift != 0 && i + 1 < size_) word |= words_[i + 1 + wordShift] << (64 - bitShift);
            words_[i] = word;
        }
        Trim();
    }

    // Shifts right and says where the bits shifted out lie.
    Rest ShiftRightWithRest(int bits) {
        const bool half = Bit(bits - 1);
        const bool below = AnyBitBelow(bits - 1);
        ShiftRight(bits);
        if (half) return below ? Rest::kAboveHalf : Rest::kHalf;
        return below ? Rest::kBelowHalf : Rest::kZero;
    }

    friend int Compare(const BigNumber& a, const BigNumber& b) {
        if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
        for (int i = a.size_; i-- > 0;) {
            if (a.words_[i] != b.words_[i]) return a.words_[i] < b.words_[i] ? -1 : 1;
        }
        return 0;
    }

    // Divides by `divisor` (non-zero): long division with 64-bit digits
    // (Knuth's algorithm D), the remainder left in *this. Returns where the
    // remainder lies against half the divisor.
    Rest DivideWithRest(const BigNumber& divisor, BigNumber& quotient) {
        quotient = BigNumber(0);
        if (Compare(*this, divisor) >= 0) {
            if (divisor.size_ == 1) {
                DivideByWord(divisor.words_[0], quotient);
            } else {
                DivideByLong(divisor, quotient);
            }
        }
        if (IsZero()) return Rest::kZero;
        ShiftLeft(1);  // twice the remainder against the divisor
        const int order = Compare(*this, divisor);
        return order < 0 ? Rest::kBelowHalf : order == 0 ? Rest::kHalf : Rest::kAboveHalf;
    }

    // The decimal digits (no leading zeros; "" for zero).
    std::string DecimalDigits() const {
        BigNumber n = *this;
        std::string text;
        while (!n.IsZero()) {  // 19 digits at a time, from the bottom
            char chunk[19];
            WriteDigitsBackwards(n.DivideByTenToThe19(), chunk + 19, 19);
            text.insert(0, chunk, 19);
        }
        const std::size_t first = text.find_first_not_of('0');
        return first == std::string::npos ? std::string() : text.substr(first);
    }

private:
    static constexpr int kCapacity = 200;

    std::uint64_t DivideByTenToThe19() {
        BigNumber quotient(0);
        const std::uint64_t remainder = DivideByWord(10'000'000'000'000'000'000u, quotient);
        *this = quotient;
        return remainder;
    }

    // quotient = *this / divisor; *this becomes the remainder, also returned.
    std::uint64_t DivideByWord(std::uint64_t divisor, BigNumber& quotient) {
        std::uint64_t remainder = 0;
        quotient.size_ = size_;
        for (int i = size_; i-- > 0;) {
            const U128 dividend = (U128{remainder} << 64) | words_[i];
            quotient.words_[i] = static_cast<std::uint64_t>(dividend / divisor);
            remainder = static_cast<std::uint64_t>(dividend - U128{quotient.words_[i]} * divisor);
        }
        quotient.Trim();
        *this = BigNumber(remainder);
        return remainder;
    }

    // The same for a divisor of two words or more, with *this >= divisor.
    void DivideByLong(const BigNumber& divisor, BigNumber& quotient) {
        // Normalise: the divisor's top word gets its top bit set, which
        // makes each estimated quotient digit at most two too large.
        const int shift = std::countl_zero(divisor.words_[divisor.size_ - 1]);
        BigNumber v = divisor;
        v.ShiftLeft(shift);
        BigNumber u = *this;
        u.ShiftLeft(shift);
        const int n = v.size_;
        if (u.size_ == size_) u.words_[u.size_] = 0;  // one word more than the dividend
        const int m = size_ - n;
        const U128 base = U128{1} << 64;
        const std::uint64_t vTop = v.words_[n - 1];
        const std::uint64_t vNext = v.words_[n - 2];
        quotient.size_ = m + 1;
        for (int j = m; j >= 0; --j) {
            // Estimate the digit from the top two words, and correct it.
            const U128 top = (U128{u.words_[j + n]} << 64) | u.words_[j + n - 1];
            U128 qhat = top / vTop;
            U128 rhat = top - qhat * vTop;
            while (qhat >= base || qhat * vNext > ((rhat << 64) | u.words_[j + n - 2])) {
                --qhat;
                rhat += vTop;
                if (rhat >= base) break;
            }
            // u[j..j+n] -= qhat x v.
            std::uint64_t borrow = 0;
            std::uint64_t carry = 0;
            for (int i = 0; i < n; ++i) {
                const U128 product = qhat * v.words_[i] + carry;
                carry = static_cast<std::uint64_t>(product >> 64);
                const auto low = static_cast<std::uint64_t>(product);
                const std::uint64_t word = u.words_[i + j];
                u.words_[i + j] = word - low - borrow;
                borrow = (word < low || (word == low && borrow != 0)) ? 1 : 0;
            }
            const std::uint64_t word = u.words_[j + n];
            u.words_[j + n] = word - carry - borrow;
            const bool negative = word < carry || (word == carry && borrow != 0);
            if (negative) {  // qhat was one too large: add v back
                --qhat;
                std::uint64_t addCarry = 0;
                for (int i = 0; i < n; ++i) {
                    const U128 sum = U128{u.words_[i + j]} + v.words_[i] + addCarry;
                    u.words_[i + j] = static_cast<std::uint64_t>(sum);
                    addCarry = static_cast<std::uint64_t>(sum >> 64);
                }
                u.words_[j + n] += addCarry;
            }
            quotient.words_[j] = static_cast<std::uint64_t>(qhat);
        }
        quotient.Trim();
        // The remainder is in u's low n words, still shifted.
        u.size_ = n;
        u.Trim();
        u.ShiftRight(shift);
        *this = u;
    }

    void Trim() {
        while (size_ > 0 && words_[size_ - 1] == 0) --size_;
    }

    std::array<std::uint64_t, kCapacity> words_{};
    int size_;
};

// floor(m x 2^e x 10^p) into `scaled`, and where the part cut off lies.
Rest Scale(std::uint64_t m, int e, int p, BigNumber& scaled) {
    scaled = BigNumber(m);
    if (p >= 0) {
        // m x 5^p x 2^(e + p): a multiplication and a shift.
        scaled.MultiplyByPowerOfFive(p);
        const int shift = e + p;
        if (shift >= 0) {
            scaled.ShiftLeft(shift);
            return Rest::kZero;
        }
        return scaled.ShiftRightWithRest(-shift);
    }
    // m x 2^e / 10^q: a division with a short quotient.
    const int q = -p;
    BigNumber dividend(m);
    BigNumber divisor(1);
    divisor.MultiplyByPowerOfFive(q);
    if (e >= q) {
        dividend.ShiftLeft(e - q);
    } else if (e >= 0) {
        dividend.ShiftLeft(e);
        divisor.ShiftLeft(q);
    } else {
        divisor.ShiftLeft(q - e);
    }
    return dividend.DivideWithRest(divisor, scaled);
}

}  // namespace

SoftExtended::Decimal SoftExtended::ToDecimal(int digits) const {
    const int wanted = std::clamp(digits, 1, 40);
    Decimal result;
    if (!IsFinite()) return result;
    if (IsZero()) {
        result.digits.assign(static_cast<std::size_t>(wanted), '0');
        return result;
    }

    // Step 1: the value is m x 2^e with an odd m, in [2^x, 2^(x + 1)).
    const Unpacked unpacked = Unpack(*this);
    const int zeros = std::countr_zero(unpacked.significand);
    const std::uint64_t m = unpacked.significand >> zeros;
    const int e = unpacked.exponent - 63 + zeros;
    const int x = e + std::bit_width(m) - 1;

    // Whole numbers below 2^64 (the counts the program shows) have all
    // their digits at once.
    if (e >= 0 && x < 64) {
        std::string text = DecimalDigits(U128{m << e});
        if (static_cast<int>(text.size()) <= wanted) {
            result.exponent = static_cast<int>(text.size()) - 1;
            text.resize(static_cast<std::size_t>(wanted), '0');
            result.digits = std::move(text);
            return result;
        }
    }

    // Step 2: scale by 10^p so that the integer part has exactly `wanted`
    // digits. The estimate of the decimal exponent from x may be one off;
    // the digit count of the result corrects it.
    int p = wanted - 1 - static_cast<int>(std::floor(x * 0.30102999566398120));
    std::string text;
    Rest rest;
    for (;;) {
        // Values of ordinary size stay in 128 bits; the others take the
        // long way with big numbers.
        U128 small;
        int count;
        if (ScaleIn128Bits(m, e, p, small, rest)) {
            const bool inRange = wanted < static_cast<int>(kPowersOfTen.size()) &&
                                 small >= kPowersOfTen[static_cast<std::size_t>(wanted - 1)] &&
                                 small < kPowersOfTen[static_cast<std::size_t>(wanted)];
            count = inRange ? wanted : DigitCount(small);
            if (count == wanted) text = DecimalDigits(small);
        } else {
            BigNumber scaled(0);
            rest = Scale(m, e, p, scaled);
            text = scaled.DecimalDigits();
            count = static_cast<int>(text.size());
        }
        if (count == wanted) break;
        p += count < wanted ? 1 : -1;
    }
    result.exponent = wanted - 1 - p;

    // Step 3: half to even on the exact part cut off.
    const bool odd = ((text.back() - '0') & 1) != 0;
    if (rest == Rest::kAboveHalf || (rest == Rest::kHalf && odd)) {
        std::size_t i = text.size();
        while (i > 0 && text[i - 1] == '9') text[--i] = '0';
        if (i == 0) {  // 99...9 rounded up to the next power of ten
            text[0] = '1';
            ++result.exponent;
        } else {
            ++text[i - 1];
        }
    }
    result.digits = std::move(text);
    return result;
}

}  // namespace tesvana
