// What runs on every change of an input, and what the report adds.
#include <benchmark/benchmark.h>

#include "catalogue/catalogue.h"
#include "report/report.h"
#include "numeric/general_number_text.h"
#include "sizing/sizing.h"
#include "sizing/sizing_display.h"

namespace tesvana {
namespace {

// The first two values are table positions, inverter 148 and module 689. BM_BuildReportTree names
// the same pair directly, so change both places together.
const SizingInputs kDefaults{148, 689, "-10", "70", false};

// One run as the window makes it: two texts to convert, eleven steps.
void BM_CalculateSizing(benchmark::State& state) {
    SizingResult result;
    for (auto _ : state) {
        SizingDisplay display = CalculateSizing(kDefaults, result);
        // Without this the compiler could drop the work, since nothing else reads the display.
        benchmark::DoNotOptimize(display);
    }
}
BENCHMARK(BM_CalculateSizing);

// Every inverter with every module at "-10" / "70".
void BM_AllPairs(benchmark::State& state) {
    // A copy, because only the two positions change from pair to pair; the temperature texts stay
    // as they are.
    SizingInputs inputs = kDefaults;
    SizingResult result;
    for (auto _ : state) {
        for (std::size_t i = 0; i < kInverterCount; ++i) {
            for (std::size_t m = 0; m < kModuleCount; ++m) {
                inputs.inverterIndex = static_cast<std::int32_t>(i);
                inputs.moduleIndex = static_cast<std::int32_t>(m);
                SizingDisplay display = CalculateSizing(inputs, result);
                benchmark::DoNotOptimize(display);
            }
        }
    }
    // A plain count, 279 x 955 = 266,445. The time shown is for one whole sweep, so divide it by
    // this for the cost of a pair.
    state.counters["pairs"] = static_cast<double>(kInverterCount * kModuleCount);
}
BENCHMARK(BM_AllPairs)->Unit(benchmark::kMillisecond);

void BM_GeneralNumberText(benchmark::State& state) {
    const double values[] = {6, 368.5708356864, 2.0 / 3.0, 1.5e20};
    std::size_t i = 0;
    for (auto _ : state) {
        // The mask walks the positions 0, 1, 2, 3, 0 and so on, which works because there are
        // exactly four values; the time is their mean.
        std::string text = GeneralNumberText(values[i++ & 3]);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_GeneralNumberText);

void BM_BuildReportTree(benchmark::State& state) {
    SizingResult result;
    // Fills the result the report reads, outside the loop so that it is not timed.
    CalculateSizing(kDefaults, result);
    for (auto _ : state) {
        ReportTree tree = BuildReportTree(InverterCatalogue[148], ModuleCatalogue[689], result);
        benchmark::DoNotOptimize(tree);
    }
}
BENCHMARK(BM_BuildReportTree);

}  // namespace
}  // namespace tesvana
