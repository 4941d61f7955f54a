// What MPFR's extended arithmetic costs against the x87: the operations in
// the shapes the calculation uses them, and the decimal digits against
// printf's. Run by hand: build/bench/extended_bench
// (the whole calculation is in bench/core_bench; build it once more with
// -DTESVANA_MPFR_EXTENDED=ON to time it with MPFR).
#include <benchmark/benchmark.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <vector>

#include "numeric/mpfr_extended.h"

namespace tesvana {
namespace {

// Catalogue-like doubles: voltages, currents, coefficients.
std::vector<double> Inputs() {
    std::vector<double> values;
    for (int i = 0; i < 1024; ++i) values.push_back(10.0 + (i * 37 % 1000) / 7.0);
    return values;
}

// (t - 25) x k + v, rounded to double: the linear steps of the calculation.
template <typename Real>
void LinearStep(benchmark::State& state) {
    const std::vector<double> v = Inputs();
    std::size_t i = 0;
    for (auto _ : state) {
        const double t = v[i & 1023] - 60, k = v[(i + 1) & 1023] * 0.001, x = v[(i + 2) & 1023];
        const Real r = (Real(t) - Real(25)) * Real(k) + Real(x);
        benchmark::DoNotOptimize(static_cast<double>(r.ToDouble()));
        ++i;
    }
}

// a / b, rounded to double: the quotients of the counts.
template <typename Real>
void Quotient(benchmark::State& state) {
    const std::vector<double> v = Inputs();
    std::size_t i = 0;
    for (auto _ : state) {
        const Real q = Real(v[i & 1023]) / Real(v[(i + 7) & 1023]);
        benchmark::DoNotOptimize(q.ToDouble());
        ++i;
    }
}

// The native type behind the same interface as MpfrExtended.
struct X87 {
    long double value;
    explicit X87(double d) : value(d) {}
    explicit X87(int n) : value(n) {}
    explicit X87(long double x, int) : value(x) {}
    double ToDouble() const { return static_cast<double>(value); }
    friend X87 operator+(X87 a, X87 b) { return X87(a.value + b.value, 0); }
    friend X87 operator-(X87 a, X87 b) { return X87(a.value - b.value, 0); }
    friend X87 operator*(X87 a, X87 b) { return X87(a.value * b.value, 0); }
    friend X87 operator/(X87 a, X87 b) { return X87(a.value / b.value, 0); }
};

BENCHMARK_TEMPLATE(LinearStep, MpfrExtended);
BENCHMARK_TEMPLATE(Quotient, MpfrExtended);
#if LDBL_MANT_DIG == 64
BENCHMARK_TEMPLATE(LinearStep, X87);
BENCHMARK_TEMPLATE(Quotient, X87);
#endif

// 18 significant digits, as the number texts ask for them.
const double kShown[] = {6, 368.5708356864, 2.0 / 3.0, 1.5e20};

void ToDecimalMpfr(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        ExtendedDecimal decimal = MpfrExtended(kShown[i++ & 3]).ToDecimal(18);
        benchmark::DoNotOptimize(decimal);
    }
}
BENCHMARK(ToDecimalMpfr);

void ToDecimalPrintf(benchmark::State& state) {
    std::size_t i = 0;
    char text[64];
    for (auto _ : state) {
        std::snprintf(text, sizeof text, "%.17Le", static_cast<long double>(kShown[i++ & 3]));
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(ToDecimalPrintf);

}  // namespace
}  // namespace tesvana
