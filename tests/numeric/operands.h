// Operands for the extended arithmetic tests: the same pseudo-random stream
// on every processor (our own generator, no standard distributions, one draw
// per statement so that no evaluation order is involved), weighted
// toward the cases where a rounding goes wrong: significands of every width
// (so that sums and products are often exact or exactly half way), exponents
// close together (cancellation) or 64 apart (a half in the last place),
// denormals, the edges of the exponent range, signed zeros, infinities and
// NaNs.
#pragma once

#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>

#include "numeric/mpfr_extended.h"

namespace tesvana::testing {

// xoshiro256** seeded through splitmix64.
class Random {
public:
    explicit Random(std::uint64_t seed) {
        for (std::uint64_t& word : state_) {
            seed += 0x9e3779b97f4a7c15u;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
            word = z ^ (z >> 31);
        }
    }

    std::uint64_t Next() {
        const std::uint64_t result = Rotate(state_[1] * 5, 7) * 9;
        const std::uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = Rotate(state_[3], 45);
        return result;
    }

    // Uniform in [0, n), n > 0 (the tiny bias of the modulo does not matter here).
    std::uint64_t Below(std::uint64_t n) { return Next() % n; }
    int Between(int low, int high) { return low + static_cast<int>(Below(static_cast<std::uint64_t>(high - low + 1))); }
    bool OneIn(std::uint64_t n) { return Below(n) == 0; }

private:
    static std::uint64_t Rotate(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t state_[4];
};

class Operands {
public:
    static constexpr int kBias = 16383;
    static constexpr int kMaxBiased = 0x7fff;
    static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

    explicit Operands(std::uint64_t seed) : random_(seed) {}

    Random& random() { return random_; }

    // A significand with the integer bit set, `width` significant bits
    // (1 to 64) and the lowest of them set half the time; now and then one
    // of the patterns at the edges of the rounding.
    std::uint64_t Significand() {
        switch (random_.Below(16)) {
            case 0: return ~std::uint64_t{0};               // 1.111...1
            case 1: return kIntegerBit;                     // a power of two
            case 2: return kIntegerBit | 1;                 // 1.000...01
            case 3: return ~std::uint64_t{0} << 1;          // 1.111...10
            case 4: return kIntegerBit | (kIntegerBit >> 1);  // 1.1
            default: break;
        }
        const int width = random_.Between(1, 64);
        std::uint64_t significand = kIntegerBit | (random_.Next() >> 1);
        if (width < 64) {
            significand &= ~((std::uint64_t{1} << (64 - width)) - 1);
            if (random_.OneIn(2)) significand |= std::uint64_t{1} << (64 - width);
        }
        return significand;
    }

    MpfrExtended Make(bool negative, int biased, std::uint64_t significand) {
        return MpfrExtended::FromBits(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biased), significand);
    }

    MpfrExtended Special() {
        const bool negative = random_.OneIn(2);
        switch (random_.Below(6)) {
            case 0:
            case 1: return Make(negative, 0, 0);  // zero
            case 2:
            case 3: return Make(negative, kMaxBiased, kIntegerBit);  // infinity
            case 4:  // quiet NaN with a payload
                return Make(negative, kMaxBiased, kIntegerBit | (std::uint64_t{1} << 62) | (random_.Next() >> 2));
            default: {  // signalling NaN (never zero below the quiet bit)
                const std::uint64_t payload = (random_.Next() >> 2) | 1;
                return Make(negative, kMaxBiased, kIntegerBit | payload);
            }
        }
    }

    MpfrExtended Denormal() {
        const std::uint64_t significand = Significand();
        const int shift = random_.Between(1, 63);
        return Make(random_.OneIn(2), 0, significand >> shift);
    }

    // Any extended value, mostly of ordinary size.
    MpfrExtended Any() {
        const bool negative = random_.OneIn(2);
        const std::uint64_t pick = random_.Below(100);
        if (pick < 3) return Special();
        if (pick < 8) return Denormal();
        int biased;
        if (pick < 60) {
            biased = kBias + random_.Between(-80, 80);
        } else if (pick < 75) {
            biased = random_.Between(1, kMaxBiased - 1);
        } else if (pick < 88) {
            biased = random_.Between(1, 140);
        } else {
            biased = random_.Between(kMaxBiased - 141, kMaxBiased - 1);
        }
        return Make(negative, biased, Significand());
    }

    // Two operands for a binary operation: independent, or the second close
    // to the first in exponent (and sometimes in significand too).
    std::pair<MpfrExtended, MpfrExtended> Pair() {
        const MpfrExtended a = Any();
        const int biasedA = a.SignAndExponent() & kMaxBiased;
        if (biasedA == 0 || biasedA == kMaxBiased || random_.OneIn(3)) return {a, Any()};
        const bool negative = random_.OneIn(2);
        switch (random_.Below(4)) {
            case 0:  // the same magnitude: exact zeros and doublings
                return {a, Make(negative, biasedA, a.Significand())};
            case 1: {  // a few units in the last place away: deep cancellation
                const std::uint64_t delta = random_.Below(5);
                std::uint64_t significand = random_.OneIn(2) ? a.Significand() + delta : a.Significand() - delta;
                if ((significand & kIntegerBit) == 0) significand = a.Significand();
                return {a, Make(negative, biasedA, significand)};
            }
            default: {  // exponents up to 70 apart, 64 included
                const int biased = biasedA + random_.Between(-70, 70);
                if (biased < 1 || biased >= kMaxBiased) return {a, Any()};
                return {a, Make(negative, biased, Significand())};
            }
        }
    }

    // A dividend and a divisor; a third of the time the quotient is exact.
    std::pair<MpfrExtended, MpfrExtended> DivisionPair() {
        if (!random_.OneIn(3)) return Pair();
        // Short significands whose product fits in 64 bits.
        const int widthB = random_.Between(1, 63);
        const int widthC = random_.Between(1, 64 - widthB);
        const auto shortValue = [this](int width) {
            std::uint64_t significand = kIntegerBit | (random_.Next() >> 1);
            if (width < 64) significand &= ~((std::uint64_t{1} << (64 - width)) - 1);
            const bool negative = random_.OneIn(2);
            return Make(negative, kBias + random_.Between(-60, 60), significand);
        };
        const MpfrExtended b = shortValue(widthB);
        const MpfrExtended c = shortValue(widthC);
        return {b * c, b};
    }

    // Values around the double range: ordinary, subnormal when rounded to
    // double, and too large for a double.
    MpfrExtended ForDouble() {
        const bool negative = random_.OneIn(2);
        int exponent;
        switch (random_.Below(8)) {
            case 0: return Any();
            case 1: exponent = random_.Between(1020, 1026); break;  // the largest doubles and beyond
            case 2:
            case 3: exponent = random_.Between(-1080, -1018); break;  // subnormal doubles and below
            default: exponent = random_.Between(-1030, 1030); break;
        }
        return Make(negative, kBias + exponent, Significand());
    }

    double Double() {
        const bool negative = random_.OneIn(2);
        const std::uint64_t sign = negative ? std::uint64_t{1} << 63 : 0;
        switch (random_.Below(10)) {
            case 0: {  // the edges
                constexpr double kEdges[] = {0.0,
                                             std::numeric_limits<double>::infinity(),
                                             std::numeric_limits<double>::quiet_NaN(),
                                             DBL_MAX,
                                             DBL_MIN,
                                             std::numeric_limits<double>::denorm_min(),
                                             1.0,
                                             0.01};
                const double edge = kEdges[random_.Below(std::size(kEdges))];
                return negative ? -edge : edge;
            }
            case 1:
            case 2: {  // subnormal, of any width
                const std::uint64_t bits = random_.Next() >> 12;
                const std::uint64_t fraction = bits >> random_.Between(0, 51);
                return std::bit_cast<double>(sign | (fraction == 0 ? 1 : fraction));
            }
            case 3: {  // NaN with a payload, quiet or signalling
                const std::uint64_t fraction = (random_.Next() >> 12) | 1;
                return std::bit_cast<double>(sign | (std::uint64_t{0x7ff} << 52) | fraction);
            }
            case 4:
            case 5: {  // ordinary size
                const std::uint64_t biased = static_cast<std::uint64_t>(1023 + random_.Between(-60, 60));
                return std::bit_cast<double>(sign | (biased << 52) | (random_.Next() >> 12));
            }
            default: return std::bit_cast<double>(random_.Next());  // any pattern
        }
    }

    std::int32_t Int32() {
        switch (random_.Below(8)) {
            case 0: {
                constexpr std::int32_t kEdges[] = {0, 1, -1, INT32_MAX, INT32_MIN, INT32_MIN + 1, 100, 25};
                return kEdges[random_.Below(std::size(kEdges))];
            }
            case 1: return static_cast<std::int32_t>(random_.Between(-1000, 1000));
            default: return static_cast<std::int32_t>(static_cast<std::uint32_t>(random_.Next()));
        }
    }

    // Values to write in decimal: mostly of the sizes the program shows; one
    // in twenty at the ends of the range, which take the long way.
    MpfrExtended ForDecimal() {
        const bool negative = random_.OneIn(2);
        switch (random_.Below(40)) {
            case 0: return Denormal();
            case 1: {
                const int biased = random_.Between(1, kMaxBiased - 1);
                return Make(negative, biased, Significand());
            }
            case 2:
            case 3:
            case 4:
            case 5: return MpfrExtended(Int32());
            default: {
                const int biased = kBias + random_.Between(-70, 70);
                return Make(negative, biased, Significand());
            }
        }
    }

private:
    Random random_;
};

// A digest of the results, to compare long runs with one number: each
// 64-bit word is mixed in with a multiplication and a shift.
class Digest {
public:
    void AddWord(std::uint64_t value) {
        hash_ = (hash_ ^ value) * 0x9e3779b97f4a7c15u;
        hash_ ^= hash_ >> 29;
    }
    void Add(MpfrExtended x) {
        AddWord(x.Significand());
        AddWord(x.SignAndExponent());
    }
    void Add(double x) { AddWord(std::bit_cast<std::uint64_t>(x)); }
    // Eight characters at a time, the last word padded with zeros, then the
    // length (so that "ab" + "c" and "a" + "bc" differ).
    void AddText(std::string_view text) {
        std::size_t i = 0;
        for (; i + 8 <= text.size(); i += 8) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + i, 8);
            AddWord(word);
        }
        std::uint64_t last = 0;
        std::memcpy(&last, text.data() + i, text.size() - i);
        AddWord(last);
        AddWord(text.size());
    }
    void Add(const ExtendedDecimal& decimal) {
        AddText(decimal.digits);
        AddWord(static_cast<std::uint64_t>(static_cast<std::int64_t>(decimal.exponent)));
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0x243f6a8885a308d3u;
};

}  // namespace tesvana::testing
