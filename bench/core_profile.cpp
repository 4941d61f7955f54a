// Runs one of the core's workloads a given number of times, for a profiler:
//   valgrind --tool=callgrind --toggle-collect='Workload*' core_profile run 1000
// gives the instructions of 1000 runs, the same on every machine and load.
//   run      CalculateSizing with the start-up inputs ("-10", "70")
//   sweep    every inverter with every module, "-10" / "70"
//   report   BuildReportTree of the start-up selection
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "catalogue/catalogue.h"
#include "report/report.h"
#include "sizing/sizing.h"
#include "sizing/sizing_display.h"

using namespace tesvana;

namespace {

volatile std::size_t sink;

const SizingInputs& Defaults() {
    static const SizingInputs inputs{148, 689, "-10", "70", false};
    return inputs;
}

__attribute__((noinline)) void WorkloadRun(long count) {
    SizingResult result;
    for (long i = 0; i < count; ++i) sink = CalculateSizing(Defaults(), result).seriesMinText.size();
}

__attribute__((noinline)) void WorkloadSweep(long count) {
    SizingInputs inputs = Defaults();
    SizingResult result;
    for (long n = 0; n < count; ++n) {
        for (std::size_t i = 0; i < kInverterCount; ++i) {
            for (std::size_t m = 0; m < kModuleCount; ++m) {
                inputs.inverterIndex = static_cast<std::int32_t>(i);
                inputs.moduleIndex = static_cast<std::int32_t>(m);
                sink = CalculateSizing(inputs, result).seriesMinText.size();
            }
        }
    }
}

__attribute__((noinline)) void WorkloadReport(long count) {
    SizingResult result;
    CalculateSizing(Defaults(), result);
    for (long i = 0; i < count; ++i) {
        sink = BuildReportTree(InverterCatalogue[148], ModuleCatalogue[689], result).module.lines.size();
    }
}

}  // namespace

int main(int argc, char** argv) {
    const char* workload = argc > 1 ? argv[1] : "";
    const long count = argc > 2 ? std::atol(argv[2]) : 1000;
    if (std::strcmp(workload, "run") == 0) {
        WorkloadRun(count);
    } else if (std::strcmp(workload, "sweep") == 0) {
        WorkloadSweep(count);
    } else if (std::strcmp(workload, "report") == 0) {
        WorkloadReport(count);
    } else {
        std::fprintf(stderr, "usage: %s run|sweep|report [count]\n", argv[0]);
        return 2;
    }
    return 0;
}
