// MpfrExtended against the x87.
//
// Known values first: each row names a case and gives the x87's bits. Then
// long streams of operands per operation (operands.h): on x86 every result
// is compared bit for bit with the processor's own `long double`; on every
// processor the digest of all results must equal the digest of the x87's
// results, recorded here, so that MPFR is shown to compute the
// same bits on a processor without the x87 (aarch64 runs this test too).
#include "numeric/mpfr_extended.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <thread>

#include "operands.h"

#if LDBL_MANT_DIG == 64 && (defined(__x86_64__) || defined(__i386__))
// With 1, the code that runs the same operation on the processor is compiled in. The mantissa
// check matters as well as the processor, since long double isn't the 64-bit-significand format
// under every x86 compiler.
#define TESVANA_TEST_HAS_X87 1
#else
// Here the recorded digests alone stand for the x87 in the stream tests.
#define TESVANA_TEST_HAS_X87 0
#endif

namespace tesvana {
namespace {

using testing::Digest;
using testing::Operands;

// The first argument holds the sign in bit 15 and the biased exponent below it. The significand
// carries its integer bit explicitly at the top, unlike a double, so 1 is 0x3fff with
// 0x8000000000000000.
MpfrExtended Bits(std::uint16_t signAndExponent, std::uint64_t significand) {
    return MpfrExtended::FromBits(signAndExponent, significand);
}

// Prints the raw fields in hex, so 1 reads 3fff:8000000000000000. Two values that differ in the
// last bit, or two NaNs with different payloads, stay distinguishable in a failure message.
std::string Show(MpfrExtended x) {
    char text[64];
    std::snprintf(text, sizeof text, "%04x:%016" PRIx64, x.SignAndExponent(), x.Significand());
    return text;
}

std::string Show(double x) {
    char text[64];
    std::snprintf(text, sizeof text, "%016" PRIx64 " (%a)", std::bit_cast<std::uint64_t>(x), x);
    return text;
}

// Comparing the fields instead of using == tells -0 from +0 and lets a NaN match an identical NaN,
// both of which the tables and streams rely on.
bool SameBits(MpfrExtended a, MpfrExtended b) {
    return a.SignAndExponent() == b.SignAndExponent() && a.Significand() == b.Significand();
}

bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// ---------------------------------------------------------------------------
// Known values.

constexpr std::uint16_t kOne = 0x3fff;  // biased exponent of 1
// The integer bit of the significand. Relative to it, kTop >> n is worth 2^-n, so with exponent
// kOne the significand kTop | (kTop >> 31) is 1 + 2^-31, and kTop | 1 is 1 + 2^-63, the next
// number above 1.
constexpr std::uint64_t kTop = std::uint64_t{1} << 63;


// The order must match the first four values of Stream, because RunStream casts the number of one
// to the other.
enum class Op { kAdd, kSubtract, kMultiply, kDivide };

MpfrExtended Apply(Op op, MpfrExtended a, MpfrExtended b) {
    switch (op) {
        case Op::kAdd: return a + b;
        case Op::kSubtract: return a - b;
        case Op::kMultiply: return a * b;
        case Op::kDivide: return a / b;
    }
    // Reached only by a value outside the enumeration, as each enumerator returns above.
    return {};
}

struct KnownOperation {
    const char* name;
    Op op;
    MpfrExtended a, b, expected;
};

TEST(MpfrExtended, KnownResults) {
    const MpfrExtended one = Bits(kOne, kTop);
    const MpfrExtended two = MpfrExtended(2);
    // Exponent field 1 with the integer bit set is 2^-16382, the smallest number with a full
    // 64-bit significand.
    const MpfrExtended minNormal = Bits(0x0001, kTop);
    // Exponent field 0 has the same scale as field 1 but no integer bit, so the lowest bit alone
    // is 2^(-16382 - 63) = 2^-16445.
    const MpfrExtended minDenormal = Bits(0x0000, 1);
    // Field 0x7ffe is the last one for finite numbers, as 0x7fff is kept for infinities and NaNs.
    const MpfrExtended max = Bits(0x7ffe, ~std::uint64_t{0});
    const MpfrExtended inf = Bits(0x7fff, kTop);
    // The NaN the x87 makes itself for an invalid operation has its sign bit set, hence 0xffff and
    // not 0x7fff. Bit 62 marks it as quiet.
    const MpfrExtended defaultNaN = Bits(0xffff, 0xc000000000000000);
    // The last place of 1 is 2^-63, so adding 2^-64 is exactly half a step: from kTop, whose last
    // bit is 0, it goes back down, and from kTop | 1 it goes up to kTop | 2. The NaN rows depend
    // on bit 62, which is clear in a signalling NaN and set in the result: significand
    // 0x8000000000000123 comes out as 0xc000000000000123 with its payload kept. Where both
    // operands are NaNs, the rows fix which one is passed on, so swapping operands must not change
    // the result.
    const KnownOperation rows[] = {
        {"1/3 rounds up", Op::kDivide, one, MpfrExtended(3), Bits(0x3ffd, 0xaaaaaaaaaaaaaaab)},
        {"1/100 rounds down", Op::kDivide, one, MpfrExtended(100), Bits(0x3ff8, 0xa3d70a3d70a3d70a)},
        {"1 + 2^-64 is a tie, to even (down)", Op::kAdd, one, Bits(kOne - 64, kTop), one},
        {"1 + 3 x 2^-65 is above the tie", Op::kAdd, one, Bits(kOne - 64, 0xc000000000000000),
         Bits(kOne, kTop | 1)},
        {"(1 + 2^-63) + 2^-64 is a tie, to even (up)", Op::kAdd, Bits(kOne, kTop | 1), Bits(kOne - 64, kTop),
         Bits(kOne, kTop | 2)},
        {"1.111...1 + 2^-64 carries into the exponent", Op::kAdd, Bits(kOne, ~std::uint64_t{0}),
         Bits(kOne - 64, kTop), Bits(kOne + 1, kTop)},
        {"x - x is +0", Op::kSubtract, MpfrExtended(-35), MpfrExtended(-35), Bits(0x0000, 0)},
        {"-0 + -0 is -0", Op::kAdd, MpfrExtended(-0.0), MpfrExtended(-0.0), Bits(0x8000, 0)},
        {"-0 - +0 is -0", Op::kSubtract, MpfrExtended(-0.0), MpfrExtended(0.0), Bits(0x8000, 0)},
        {"1 - (1 - 2^-64) is exact", Op::kSubtract, one, Bits(kOne - 1, ~std::uint64_t{0}), Bits(kOne - 64, kTop)},
        {"0.1 + 0.2 from doubles", Op::kAdd, MpfrExtended(0.1), MpfrExtended(0.2), Bits(0x3ffd, 0x9999999999999c00)},
        {"(1 + 2^-32)^2 = 1 + 2^-31 + 2^-64 is a tie, to even (down)", Op::kMultiply, Bits(kOne, kTop | (kTop >> 32)),
         Bits(kOne, kTop | (kTop >> 32)), Bits(kOne, kTop | (kTop >> 31))},
        {"min normal / 2 is a denormal", Op::kDivide, minNormal, two, Bits(0x0000, 0x4000000000000000)},
        {"min denormal / 2 is a tie, to even (zero)", Op::kDivide, minDenormal, two, Bits(0x0000, 0)},
        {"-min denormal / 2 keeps its sign", Op::kDivide, Bits(0x8000, 1), two, Bits(0x8000, 0)},
        {"min denormal x 0.75 rounds up to it", Op::kMultiply, minDenormal, MpfrExtended(0.75), minDenormal},
        {"denormal + denormal reaches the normal range", Op::kAdd, Bits(0x0000, 0x4000000000000000),
         Bits(0x0000, 0x4000000000000000), minNormal},
        {"max x 2 overflows", Op::kMultiply, max, two, inf},
        {"-max - max overflows to -inf", Op::kSubtract, Bits(0xfffe, ~std::uint64_t{0}), max, Bits(0xffff, kTop)},
        {"1 / 0 is inf", Op::kDivide, one, MpfrExtended(0.0), inf},
        {"1 / -0 is -inf", Op::kDivide, one, MpfrExtended(-0.0), Bits(0xffff, kTop)},
        {"-1 / inf is -0", Op::kDivide, MpfrExtended(-1), inf, Bits(0x8000, 0)},
        {"inf - inf is the default NaN", Op::kSubtract, inf, inf, defaultNaN},
        {"0 x inf is the default NaN", Op::kMultiply, MpfrExtended(0), inf, defaultNaN},
        {"0 / 0 is the default NaN", Op::kDivide, MpfrExtended(0), MpfrExtended(0), defaultNaN},
        {"inf / inf is the default NaN", Op::kDivide, inf, Bits(0xffff, kTop), defaultNaN},
        {"NaN + 1 passes the NaN on", Op::kAdd, Bits(0x7fff, 0xc000000000000123), one, Bits(0x7fff, 0xc000000000000123)},
        {"a signalling NaN is made quiet", Op::kMultiply, one, Bits(0x7fff, 0x8000000000000123),
         Bits(0x7fff, 0xc000000000000123)},
        {"of two NaNs the larger significand", Op::kAdd, Bits(0x7fff, 0xc000000000000001),
         Bits(0xffff, 0xc000000000000002), Bits(0xffff, 0xc000000000000002)},
        {"of two equal NaNs the positive one", Op::kDivide, Bits(0xffff, 0xc000000000000001),
         Bits(0x7fff, 0xc000000000000001), Bits(0x7fff, 0xc000000000000001)},
        {"0 - NaN keeps the NaN's sign", Op::kSubtract, MpfrExtended(0), Bits(0x7fff, 0xc000000000000005),
         Bits(0x7fff, 0xc000000000000005)},
        {"a quiet NaN wins over a signalling one", Op::kSubtract, Bits(0x7fff, 0xc000000000000001),
         Bits(0x7fff, 0x8000000000000002), Bits(0x7fff, 0xc000000000000001)},
    };
    for (const KnownOperation& row : rows) {
        SCOPED_TRACE(row.name);
        const MpfrExtended result = Apply(row.op, row.a, row.b);
        EXPECT_TRUE(SameBits(result, row.expected)) << Show(result) << ", expected " << Show(row.expected);
    }
}

// Exactness of the constant matters to the calculation: it is 1/100 rounded once.
TEST(MpfrExtended, OneHundredthIsOneOverHundredRounded) {
    // The constant is compared with a division done at run time, so this rests on operator/
    // rounding correctly, which the 1/100 row of KnownResults checks against fixed bits.
    EXPECT_TRUE(SameBits(MpfrExtended::OneHundredth(), MpfrExtended(1) / MpfrExtended(100)))
        << Show(MpfrExtended::OneHundredth());
}

struct KnownDouble {
    const char* name;
    MpfrExtended value;
    double expected;
};

TEST(MpfrExtended, KnownConversionsToDouble) {
    constexpr double kMinSubnormal = std::numeric_limits<double>::denorm_min();
    // Gives 2^exponent for exponents in the normal range, as the integer bit alone has the value 1
    // before scaling. For -1075 the field is 0x3fff - 1075, still far from the denormals of this
    // format although it is below the smallest double.
    const auto power = [](int exponent) { return Bits(static_cast<std::uint16_t>(kOne + exponent), kTop); };
    // A normal double keeps 53 of the 64 significand bits, so the low 11 are rounded away: kTop >>
    // 52 is the last bit kept and kTop >> 53 is the half. Below the normal doubles fewer bits
    // remain, and the value must be rounded once, straight to those: 1.5 steps lies between 1 and
    // 2 and goes to 2, while 2.5 lies between 2 and 3 and goes to 2 as well. At the top, ~0 << 10
    // is 54 ones, a tie whose kept part is odd, so it rounds up to 2^1024, which is infinity.
    const KnownDouble rows[] = {
        {"1 + 2^-53 is a tie, to even (down)", Bits(kOne, kTop | (kTop >> 53)), 1.0},
        {"1 + 2^-52 + 2^-53 is a tie, to even (up)", Bits(kOne, kTop | (kTop >> 52) | (kTop >> 53)),
         1.0 + 2 * DBL_EPSILON},
        {"one bit above the tie rounds up", Bits(kOne, kTop | (kTop >> 53) | 1), 1.0 + DBL_EPSILON},
        {"the 0.01 constant is the double 0.01", MpfrExtended::OneHundredth(), 0.01},
        {"half the smallest subnormal is a tie, to zero", power(-1075), 0.0},
        {"1.5 x the smallest subnormal, to even (up)", Bits(kOne - 1074, 0xc000000000000000), 2 * kMinSubnormal},
        {"2.5 x the smallest subnormal, to even (down)", Bits(kOne - 1073, 0xa000000000000000), 2 * kMinSubnormal},
        {"just below the smallest normal rounds up to it", Bits(kOne - 1023, ~std::uint64_t{0}), DBL_MIN},
        {"far below the doubles is -0", Bits(0x8000 | (kOne - 2000), kTop), -0.0},
        {"max double + half an ulp is a tie, to even (inf)", Bits(kOne + 1023, ~std::uint64_t{0} << 10),
         std::numeric_limits<double>::infinity()},
        {"max double + less than half an ulp stays", Bits(kOne + 1023, ~std::uint64_t{0} << 11 | (1u << 9)), DBL_MAX},
        {"2^1024 is inf", power(1024), std::numeric_limits<double>::infinity()},
        {"a NaN keeps the top of its payload", Bits(0xffff, 0xc000000000000000 | (std::uint64_t{5} << 11) | 0x7ff),
         std::bit_cast<double>(std::uint64_t{0xfff8000000000005})},
    };
    for (const KnownDouble& row : rows) {
        SCOPED_TRACE(row.name);
        const double result = row.value.ToDouble();
        EXPECT_TRUE(SameBits(result, row.expected)) << Show(result) << ", expected " << Show(row.expected);
    }
}

// A double has 53 significant bits and an int32 at most 31 besides its sign, so both fit in 64
// without rounding. INT32_MIN is one bit at exponent 31, while INT32_MAX is 31 ones at exponent
// 30. The signalling NaN's payload moves up by the 11 extra bits, so 0x123 becomes 0x91800, below
// the integer and quiet bits.
TEST(MpfrExtended, ConversionsFromDoubleAndIntegerAreExact) {
    const struct {
        const char* name;
        MpfrExtended value, expected;
    } rows[] = {
        {"0.01", MpfrExtended(0.01), Bits(0x3ff8, 0xa3d70a3d70a3d800)},
        {"-0.0", MpfrExtended(-0.0), Bits(0x8000, 0)},
        {"smallest subnormal double", MpfrExtended(std::numeric_limits<double>::denorm_min()), Bits(kOne - 1074, kTop)},
        {"largest double", MpfrExtended(DBL_MAX), Bits(kOne + 1023, ~std::uint64_t{0} << 11)},
        {"-inf", MpfrExtended(-std::numeric_limits<double>::infinity()), Bits(0xffff, kTop)},
        {"signalling NaN is made quiet",
         MpfrExtended(std::bit_cast<double>(std::uint64_t{0x7ff0000000000123})), Bits(0x7fff, 0xc000000000091800)},
        {"25", MpfrExtended(25), Bits(kOne + 4, 0xc800000000000000)},
        {"INT32_MIN", MpfrExtended(INT32_MIN), Bits(0x8000 | (kOne + 31), kTop)},
        {"INT32_MAX", MpfrExtended(INT32_MAX), Bits(kOne + 30, 0xfffffffe00000000)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(SameBits(row.value, row.expected)) << Show(row.value) << ", expected " << Show(row.expected);
    }
}

// MPFR keeps the exponent range per thread: a thread of its own must get
// the x87's denormals and overflow too, not MPFR's far wider default range.
TEST(MpfrExtended, ExponentRangeHoldsInEveryThread) {
    const MpfrExtended minDenormal = Bits(0x0000, 1);
    const MpfrExtended max = Bits(0x7ffe, ~std::uint64_t{0});
    MpfrExtended denormal, overflow;
    // Both operations have to run inside the new thread, since that is where its exponent range
    // takes effect. The results are captured by reference, and join() must come before they are
    // read.
    std::thread([&] {
        // 0.75 of the smallest denormal has to be rounded to a whole step and so becomes the
        // denormal itself. In a wider range the product would be representable as it is, and no
        // rounding would happen.
        denormal = minDenormal * MpfrExtended(0.75);
        overflow = max * MpfrExtended(2);
    }).join();
    EXPECT_TRUE(SameBits(denormal, minDenormal)) << Show(denormal);
    EXPECT_TRUE(SameBits(overflow, Bits(0x7fff, kTop))) << Show(overflow);
}

// The rows state three relations, and <= and >= are derived from them. For a NaN all five must be
// false, so >= can't be written as the negation of <: that would make it true for the NaN rows.
TEST(MpfrExtended, ComparisonsFollowIeee) {
    const MpfrExtended nan = Bits(0x7fff, 0xc000000000000000);
    const MpfrExtended inf = Bits(0x7fff, kTop);
    const MpfrExtended minDenormal = Bits(0x0000, 1);
    const struct {
        const char* name;
        MpfrExtended a, b;
        bool less, equal, greater;
    } rows[] = {
        {"-0 equals +0", MpfrExtended(-0.0), MpfrExtended(0.0), false, true, false},
        {"NaN is unordered, even with itself", nan, nan, false, false, false},
        {"NaN against 1", nan, MpfrExtended(1), false, false, false},
        {"-1 below 1", MpfrExtended(-1), MpfrExtended(1), true, false, false},
        {"-2 below -1", MpfrExtended(-2), MpfrExtended(-1), true, false, false},
        {"a denormal above zero", minDenormal, MpfrExtended(-0.0), false, false, true},
        {"inf above the largest finite", inf, Bits(0x7ffe, ~std::uint64_t{0}), false, false, true},
        {"the 0.01 constant is below the double 0.01", MpfrExtended::OneHundredth(), MpfrExtended(0.01), true, false,
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.a < row.b, row.less);
        EXPECT_EQ(row.a == row.b, row.equal);
        EXPECT_EQ(row.a > row.b, row.greater);
        EXPECT_EQ(row.a <= row.b, row.less || row.equal);
        EXPECT_EQ(row.a >= row.b, row.greater || row.equal);
    }
}

// Ties are judged on the exact binary value: 1234.5 is held exactly and goes to the even 1234,
// while 999.96 to 4 digits carries over and raises the exponent from 2 to 3. The last two rows
// take the ends of the range, where the decimal exponent reaches 4932 and -4951.
TEST(MpfrExtended, KnownDecimalDigits) {
    const struct {
        const char* name;
        MpfrExtended value;
        int digits;
        const char* expectedDigits;
        int expectedExponent;
    } rows[] = {
        {"1234.5 to 4 is a tie, to even (down)", MpfrExtended(1234.5), 4, "1234", 3},
        {"1235.5 to 4 is a tie, to even (up)", MpfrExtended(1235.5), 4, "1236", 3},
        {"2.5 to 1", MpfrExtended(2.5), 1, "2", 0},
        {"999.96 to 4 carries into a new digit", MpfrExtended(999.96), 4, "1000", 3},
        {"0.01 constant to 18", MpfrExtended::OneHundredth(), 18, "100000000000000000", -2},
        {"0.01 constant to 25 shows it is below", MpfrExtended::OneHundredth(), 25, "9999999999999999999796712", -3},
        {"double 0.1 to 40", MpfrExtended(0.1), 40, "1000000000000000055511151231257827021182", -1},
        {"6 to 18", MpfrExtended(6), 18, "600000000000000000", 0},
        {"the double -278.4736681216 to 18 (no sign)", MpfrExtended(-278.4736681216), 18, "278473668121599985", 2},
        {"zero", MpfrExtended(-0.0), 5, "00000", 0},
        {"largest extended", Bits(0x7ffe, ~std::uint64_t{0}), 18, "118973149535723177", 4932},
        {"smallest denormal", Bits(0x0000, 1), 18, "364519953188247460", -4951},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const ExtendedDecimal decimal = row.value.ToDecimal(row.digits);
        EXPECT_EQ(decimal.digits, row.expectedDigits);
        EXPECT_EQ(decimal.exponent, row.expectedExponent);
    }
}

// ---------------------------------------------------------------------------
// Streams: every operation on a long run of operands.

#if TESVANA_TEST_HAS_X87
long double Native(MpfrExtended x) {
    // The x87 format fills ten bytes, little-endian: the significand at offset 0, then sign and
    // exponent at offset 8. The rest of a long double is padding, zeroed here so that the whole
    // object is initialised before it is copied.
    unsigned char bytes[sizeof(long double)] = {};
    const std::uint64_t significand = x.Significand();
    const std::uint16_t signAndExponent = x.SignAndExponent();
    std::memcpy(bytes, &significand, 8);
    std::memcpy(bytes + 8, &signAndExponent, 2);
    long double value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// The reverse of Native. Only the first ten bytes are read, because the padding after them may
// hold anything and would make equal values look different.
MpfrExtended FromNative(long double value) {
    unsigned char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    std::uint64_t significand;
    std::uint16_t signAndExponent;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&signAndExponent, bytes + 8, 2);
    return Bits(signAndExponent, significand);
}

// The reference for Apply: the same four operations, done by the processor on long double.
long double ApplyNative(Op op, long double a, long double b) {
    switch (op) {
        case Op::kAdd: return a + b;
        case Op::kSubtract: return a - b;
        case Op::kMultiply: return a * b;
        case Op::kDivide: return a / b;
    }
    return 0;
}

// The five comparisons as bits, for one number per pair.
unsigned NativeComparisons(long double a, long double b) {
    // A smaller than b gives 3 (< and <=), equal gives 14 (<=, == and >=), greater gives 24 (>=
    // and >), and a pair with a NaN gives 0. Any inconsistency between the operators therefore
    // shows as another number.
    return (a < b) | (a <= b) << 1 | (a == b) << 2 | (a >= b) << 3 | (a > b) << 4;
}

// The precision of %Le counts the digits after the point, so one less than the wanted number is
// passed, and digits must be at least 1. The sign is dropped because ToDecimal gives none.
ExtendedDecimal PrintfDecimal(long double value, int digits) {
    char text[128];
    std::snprintf(text, sizeof text, "%.*Le", digits - 1, std::fabs(value));
    ExtendedDecimal decimal;
    const char* p = text;
    // Takes the digits before the exponent: "1.235e+03" yields "1235", and then atoi reads "+03"
    // as 3. The value must be finite, as the text of an infinity or NaN has no exponent letter to
    // stop at.
    for (; *p != 'e'; ++p) {
        if (*p != '.') decimal.digits += *p;
    }
    decimal.exponent = std::atoi(p + 1);
    return decimal;
}
#endif

// Uses the same bit order as NativeComparisons, so the two numbers can be compared directly. It is
// needed on every processor, since the digest is made from it.
unsigned MpfrComparisons(MpfrExtended a, MpfrExtended b) {
    return (a < b) | (a <= b) << 1 | (a == b) << 2 | (a >= b) << 3 | (a > b) << 4;
}

// The first four must keep the order of Op. The position of each value also goes into the seed of
// its operands, so moving one changes its stream and makes the recorded digest invalid.
enum class Stream { kAdd, kSubtract, kMultiply, kDivide, kCompare, kFromDouble, kFromInt32, kToDouble, kToDecimal };

struct StreamCase {
    const char* name;
    Stream stream;
    int count;  // operands (pairs for the binary operations, each used both ways round)
    std::uint64_t x87Digest;  // of the x87's results, recorded on x86-64
};

// The digests are compared as this text so that a failure prints them in the form in which
// kStreams records them.
std::string Hex(std::uint64_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%016" PRIx64, value);
    return text;
}

// GoogleTest finds this overload by the argument's type and uses it to print the parameter of a
// test. Without it the struct would be shown as raw bytes.
void PrintTo(const StreamCase& c, std::ostream* out) { *out << c.name; }

class MpfrExtendedStream : public ::testing::TestWithParam<StreamCase> {};

// Runs one stream: compares with the x87 where there is one, and returns the
// digest of the MPFR results.
std::uint64_t RunStream(const StreamCase& c) {
    // A fixed seed makes each run draw the same operands, without which no digest could be
    // recorded. Adding the stream's number gives each operation a sequence of its own.
    Operands operands(0x7e5fa1a0u + static_cast<std::uint64_t>(c.stream));
    Digest digest;
    // Handles one ordered pair, and returns false on a mismatch so that the caller can stop at the
    // first one instead of reporting millions. Without an x87 it always returns true, and an error
    // shows only in the digest.
    const auto binary = [&](Op op, MpfrExtended a, MpfrExtended b) {
        const MpfrExtended mpfr = Apply(op, a, b);
        // The MPFR result goes into the digest, never the native one, so that the digest is built
        // in the same way on every processor.
        digest.Add(mpfr);
#if TESVANA_TEST_HAS_X87
        const MpfrExtended native = FromNative(ApplyNative(op, Native(a), Native(b)));
        if (!SameBits(mpfr, native)) {
            ADD_FAILURE() << c.name << " of " << Show(a) << " and " << Show(b) << ": MPFR " << Show(mpfr)
                          << ", x87 " << Show(native);
            return false;
        }
#endif
        return true;
    };
    for (int i = 0; i < c.count; ++i) {
        switch (c.stream) {
            case Stream::kAdd:
            case Stream::kSubtract:
            case Stream::kMultiply:
            case Stream::kDivide: {
                // Valid only because both enumerations number these four alike: Stream::kDivide
                // and Op::kDivide are both 3.
                const Op op = static_cast<Op>(static_cast<int>(c.stream));
                const auto [a, b] = c.stream == Stream::kDivide ? operands.DivisionPair() : operands.Pair();
                // Each pair is used in both orders, which matters for subtraction and division and
                // tests the choice between two NaNs from either side. A count of 2,000,000 thus
                // makes 4,000,000 results, and their order is part of the digest.
                if (!binary(op, a, b) || !binary(op, b, a)) return digest.value();
                break;
            }
            case Stream::kCompare: {
                const auto [a, b] = operands.Pair();
                // The third pair compares a number with itself, so equality is met for every
                // operand and not just by chance. For a NaN it checks that the number is unordered
                // against itself.
                for (const auto& [x, y] : {std::pair{a, b}, std::pair{b, a}, std::pair{a, a}}) {
                    const unsigned mpfr = MpfrComparisons(x, y);
                    digest.AddWord(mpfr);
#if TESVANA_TEST_HAS_X87
                    const unsigned native = NativeComparisons(Native(x), Native(y));
                    if (mpfr != native) {
                        ADD_FAILURE() << "comparisons of " << Show(x) << " and " << Show(y) << ": MPFR " << mpfr
                                      << ", x87 " << native << " (bits: < <= == >= >)";
                        return digest.value();
                    }
#endif
                }
                break;
            }
            case Stream::kFromDouble: {
                const double d = operands.Double();
                const MpfrExtended mpfr(d);
                digest.Add(mpfr);
#if TESVANA_TEST_HAS_X87
                const MpfrExtended native = FromNative(static_cast<long double>(d));
                // The conversion from double is exact in both, so a difference here is a wrong
                // field or NaN payload and not a matter of rounding.
                if (!SameBits(mpfr, native)) {
                    ADD_FAILURE() << "from double " << Show(d) << ": MPFR " << Show(mpfr) << ", x87 "
                                  << Show(native);
                    return digest.value();
                }
#endif
                break;
            }
            case Stream::kFromInt32: {
                const std::int32_t n = operands.Int32();
                const MpfrExtended mpfr(n);
                digest.Add(mpfr);
#if TESVANA_TEST_HAS_X87
                const MpfrExtended native = FromNative(static_cast<long double>(n));
                if (!SameBits(mpfr, native)) {
                    ADD_FAILURE() << "from int32 " << n << ": MPFR " << Show(mpfr) << ", x87 " << Show(native);
                    return digest.value();
                }
#endif
                break;
            }
            case Stream::kToDouble: {
                const MpfrExtended x = operands.ForDouble();
                const double mpfr = x.ToDouble();
                digest.Add(mpfr);
#if TESVANA_TEST_HAS_X87
                const double native = static_cast<double>(Native(x));
                if (!SameBits(mpfr, native)) {
                    ADD_FAILURE() << "to double of " << Show(x) << ": MPFR " << Show(mpfr) << ", x87 "
                                  << Show(native);
                    return digest.value();
                }
#endif
                break;
            }
            case Stream::kToDecimal: {
                const MpfrExtended x = operands.ForDecimal();
                // The number of digits is drawn too, after the operand. Changing the range or the
                // order of the draws changes the digest, and a lower limit below 1 would break
                // PrintfDecimal.
                const int digits = operands.random().Between(1, 40);
                const ExtendedDecimal mpfr = x.ToDecimal(digits);
                digest.Add(mpfr);
#if TESVANA_TEST_HAS_X87
                // The reference for digits is the C library's printf on the native value, not an
                // x87 instruction. Digits and exponent are compared separately, so a carry such as
                // 999.96 to 1000 has to agree in both.
                const ExtendedDecimal printed = PrintfDecimal(Native(x), digits);
                if (mpfr.digits != printed.digits || mpfr.exponent != printed.exponent) {
                    ADD_FAILURE() << "decimal digits (" << digits << ") of " << Show(x) << ": MPFR "
                                  << mpfr.digits << "e" << mpfr.exponent << ", printf " << printed.digits << "e"
                                  << printed.exponent;
                    return digest.value();
                }
#endif
                break;
            }
        }
    }
    return digest.value();
}

TEST_P(MpfrExtendedStream, AgreesWithX87) {
    const StreamCase& c = GetParam();
    const std::uint64_t digest = RunStream(c);
    // After a mismatch RunStream has returned early with a digest of only part of the stream, so
    // comparing it would add a second, misleading failure.
    if (HasFailure()) return;
    // On a processor with an x87, getting here means that every result has matched it, so a
    // different digest points to changed operands, count or digest method. Elsewhere it is the
    // only sign that a result differs.
    EXPECT_EQ(Hex(digest), Hex(c.x87Digest))
        << "the MPFR results differ from the x87's recorded ones"
        << (TESVANA_TEST_HAS_X87 ? " (they match this processor's x87: if the operands were changed on purpose, "
                                   "record the new digest)"
                                 : "");
}

// On x86-64 the stream compares every result with the x87 before the digest
// is checked, so a digest recorded there is the x87's.
const StreamCase kStreams[] = {
    {"Add", Stream::kAdd, 2'000'000, 0x8ff02689e9d5c7e6},
    {"Subtract", Stream::kSubtract, 2'000'000, 0x6477352b9d890961},
    {"Multiply", Stream::kMultiply, 2'000'000, 0x69ced57e47bcf6db},
    {"Divide", Stream::kDivide, 2'000'000, 0x0f82d5477c5f4040},
    {"Compare", Stream::kCompare, 1'000'000, 0x4dc9c1b77813aa47},
    {"FromDouble", Stream::kFromDouble, 2'000'000, 0xa3ea782e85863a07},
    {"FromInt32", Stream::kFromInt32, 1'000'000, 0xa60b28688f3863b5},
    {"ToDouble", Stream::kToDouble, 2'000'000, 0xbd8cfbc8c02b3c03},
    {"ToDecimal", Stream::kToDecimal, 200'000, 0x1b0b52e8365056e1},
};

// Makes one test per row, named by the row, such as
// Operations/MpfrExtendedStream.AgreesWithX87/Add. GoogleTest requires these names to be unique
// and made of letters, digits and underscores, so the names in kStreams can't contain spaces.
INSTANTIATE_TEST_SUITE_P(Operations, MpfrExtendedStream, ::testing::ValuesIn(kStreams),
                         [](const ::testing::TestParamInfo<StreamCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tesvana
