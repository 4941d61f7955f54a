// Every inverter with every module of the built-in tables, at a grid of
// temperature pairs across the accepted range from -50 to 100 °C, with and
// without the nominal power. What must hold for every run:
//   - a valid run gives whole, finite, non-negative counts, a minimum series
//     of at least one, a maximum series not above the panels, digit-only
//     texts that are those counts, all four colours and the button enabled;
//     its values do not depend on what earlier runs left behind;
//   - only the unusable entries (inverter 42, modules 308 to 313) give an
//     invalid run: "-" four times, no colours, the button disabled, and the
//     computed values of the run before kept;
//   - the report of a valid run has 9, 13 or 15, and 4 lines, no non-finite
//     number, and shows the four counts the window shows: every pair's
//     over the whole range, one module in seven at the other temperatures.
// And the smallest corrected voltages and current over the usable modules,
// which keep every divisor of the calculation positive.
#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "catalogue/catalogue.h"
#include "report/report.h"
#include "sizing/sizing.h"
#include "sizing/sizing_display.h"
#include "tests/exhaustive.h"

namespace tesvana {
namespace {

// The entries that are listed but give no result.
constexpr int kUnusableInverter = 42;
constexpr int kFirstUnusableModule = 308;
constexpr int kLastUnusableModule = 313;

bool UsablePair(int inverter, int module) {
    return inverter != kUnusableInverter && (module < kFirstUnusableModule || module > kLastUnusableModule);
}

struct TemperaturePair {
    const char* tMin;
    const char* tMax;
    // The report of every valid run, or of one module in seven. The whole
    // range holds the largest and smallest power at either end.
    bool everyReport = false;
};

// Both limits, equal temperatures at either limit and at the reference
// temperature of the data sheets, the colour thresholds (0 and 60) from
// either side, and temperatures with decimals.
constexpr TemperaturePair kGrid[] = {
    {"-50", "100", true}, {"-50", "-50"}, {"100", "100"}, {"25", "25"},
    {"-1", "60"},         {"0", "59"},    {"-50", "-1"},  {"1.5", "42.5"},
};

// Every field that only a valid run writes, vocHigh to parallelMax.
constexpr double SizingResult::*kComputed[] = {
    &SizingResult::vocHigh,    &SizingResult::vocLow,     &SizingResult::vmppAtTmin, &SizingResult::vmppAtTmax,
    &SizingResult::imppAtTmin, &SizingResult::imppAtTmax, &SizingResult::pmppAtTmin, &SizingResult::pmppAtTmax,
    &SizingResult::peakModuleVoltage, &SizingResult::vmppHigh, &SizingResult::vmppLow, &SizingResult::imppHigh,
    &SizingResult::pmppHigh,   &SizingResult::seriesMax,  &SizingResult::seriesMin,  &SizingResult::panelsMax,
    &SizingResult::parallelMax,
};

// Bit for bit, so that a NaN kept is a NaN kept.
bool SameComputedFields(const SizingResult& a, const SizingResult& b) {
    for (double SizingResult::*field : kComputed) {
        if (std::bit_cast<std::uint64_t>(a.*field) != std::bit_cast<std::uint64_t>(b.*field)) return false;
    }
    return true;
}

bool SameDisplay(const SizingDisplay& a, const SizingDisplay& b) {
    return a.seriesMinText == b.seriesMinText && a.seriesMaxText == b.seriesMaxText &&
           a.parallelMaxText == b.parallelMaxText && a.panelsMaxText == b.panelsMaxText &&
           a.seriesMinColour == b.seriesMinColour && a.seriesMaxColour == b.seriesMaxColour &&
           a.parallelMaxColour == b.parallelMaxColour && a.panelsMaxColour == b.panelsMaxColour &&
           a.moreInfoEnabled == b.moreInfoEnabled;
}

bool WholeCount(double value) { return std::isfinite(value) && value >= 0 && value == std::floor(value); }

// The count as the window must show it: its decimal digits, nothing else.
bool ShowsCount(const std::string& text, double count) {
    if (text.empty() || text.size() > 15 || (text[0] == '0' && text.size() > 1)) return false;
    double value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value == count;
}

// The smallest corrected values over the usable modules at -50 and 100 °C.
// Each is linear in the temperature, so the two ends bound the whole range.
constexpr double kSmallestOpenCircuitVoltage = 6.39625;  // V
constexpr double kSmallestMppVoltage = 4.99625;          // V
constexpr double kSmallestMppCurrent = 0.15195;          // A
constexpr double kBoundTolerance = 1e-9;

std::string Describe(const SizingInputs& inputs) {
    return "inverter " + std::to_string(inputs.inverterIndex) + ", module " + std::to_string(inputs.moduleIndex) +
           ", \"" + inputs.tMinText + "\" to \"" + inputs.tMaxText + "\"" +
           (inputs.useNominalPower ? ", nominal power" : "") + ": ";
}

// Where one pair went wrong; a worker keeps only the first few.
class Failures {
public:
    void Add(const SizingInputs& inputs, const std::string& text) {
        ++count_;
        if (texts_.size() < 20) texts_.push_back(Describe(inputs) + text);
    }
    std::size_t Count() const { return count_; }
    const std::vector<std::string>& Texts() const { return texts_; }

private:
    std::size_t count_ = 0;
    std::vector<std::string> texts_;
};

// A line of the report with the catalogue's own texts taken out, so that a
// model named, say, "INFINITY 300" is not taken for a number.
bool HasNonFiniteNumber(std::string line, const InverterRecord& inverter, const ModuleRecord& module) {
    if (line.find("INF") == std::string::npos && line.find("NAN") == std::string::npos) return false;
    for (std::string_view text : {FieldText(inverter.maker), FieldText(inverter.model), FieldText(module.maker),
                                  FieldText(module.model), FieldText(module.technology), FieldText(module.cellShape)}) {
        if (text.empty()) continue;
        for (std::size_t at = line.find(text); at != std::string::npos; at = line.find(text, at))
            line.erase(at, text.size());
    }
    return line.find("INF") != std::string::npos || line.find("NAN") != std::string::npos;
}

void CheckReport(const SizingInputs& inputs, const SizingResult& result, const SizingDisplay& display,
                 Failures& failures) {
    const InverterRecord& inverter = InverterCatalogue[result.inverterIndex];
    const ModuleRecord& module = ModuleCatalogue[result.moduleIndex];
    const ReportTree tree = BuildReportTree(inverter, module, result);

    const std::size_t moduleLines = module.powerTempCoeffPct != 0 ? 15 : 13;
    if (tree.inverter.lines.size() != 9 || tree.module.lines.size() != moduleLines || tree.array.lines.size() != 4) {
        failures.Add(inputs, "report: " + std::to_string(tree.inverter.lines.size()) + ", " +
                                 std::to_string(tree.module.lines.size()) + " and " +
                                 std::to_string(tree.array.lines.size()) + " lines");
        return;
    }
    for (const ReportSection* section : tree.Sections()) {
        for (const std::string& line : section->lines) {
            if (HasNonFiniteNumber(line, inverter, module)) failures.Add(inputs, "report: " + line);
        }
    }
    // The report reads the stored counts: they are the ones on the window.
    const std::string shown[] = {display.seriesMinText, display.seriesMaxText, display.parallelMaxText,
                                 display.panelsMaxText};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string& line = tree.array.lines[i];
        if (line.size() < shown[i].size() ||
            line.compare(line.size() - shown[i].size(), std::string::npos, shown[i]) != 0)
            failures.Add(inputs, "report: " + line + " does not end in " + shown[i]);
    }
    const std::string panels = ": " + shown[3] + " (";
    if (tree.array.lines[3].find(panels) == std::string::npos)
        failures.Add(inputs, "report: " + tree.array.lines[3] + " does not show " + shown[3]);
}

void CheckValidRun(const SizingInputs& inputs, const SizingResult& result, const SizingDisplay& display,
                   Failures& failures) {
    const double counts[] = {result.seriesMin, result.seriesMax, result.parallelMax, result.panelsMax};
    const std::string* texts[] = {&display.seriesMinText, &display.seriesMaxText, &display.parallelMaxText,
                                  &display.panelsMaxText};
    for (std::size_t i = 0; i < 4; ++i) {
        if (!WholeCount(counts[i])) failures.Add(inputs, "count " + std::to_string(counts[i]));
        if (!ShowsCount(*texts[i], counts[i]))
            failures.Add(inputs, "text \"" + *texts[i] + "\" for " + std::to_string(counts[i]));
    }
    if (!(result.seriesMin >= 1)) failures.Add(inputs, "seriesMin " + std::to_string(result.seriesMin));
    if (!(result.seriesMax <= result.panelsMax))
        failures.Add(inputs, "seriesMax " + std::to_string(result.seriesMax) + " above panelsMax " +
                                 std::to_string(result.panelsMax));
    if (!display.seriesMinColour || !display.seriesMaxColour || !display.parallelMaxColour || !display.panelsMaxColour)
        failures.Add(inputs, "a colour is missing");
    if (!display.moreInfoEnabled) failures.Add(inputs, "the button is disabled");

    // Every divisor of the calculation stays at or above the smallest
    // corrected value of the tables.
    if (!(result.vocLow >= kSmallestOpenCircuitVoltage - kBoundTolerance) ||
        !(result.vmppLow >= kSmallestMppVoltage - kBoundTolerance) ||
        !(std::min(result.imppAtTmin, result.imppAtTmax) >= kSmallestMppCurrent - kBoundTolerance))
        failures.Add(inputs, "corrected values below the tables' smallest: Voc " + std::to_string(result.vocLow) +
                                 ", Vmpp " + std::to_string(result.vmppLow) + ", Impp " +
                                 std::to_string(std::min(result.imppAtTmin, result.imppAtTmax)));
}

void CheckInvalidRun(const SizingInputs& inputs, const SizingResult& before, const SizingResult& result,
                     const SizingDisplay& display, Failures& failures) {
    for (const std::string* text : {&display.seriesMinText, &display.seriesMaxText, &display.parallelMaxText,
                                    &display.panelsMaxText}) {
        if (*text != "-") failures.Add(inputs, "text \"" + *text + "\" in an invalid run");
    }
    if (display.seriesMinColour || display.seriesMaxColour || display.parallelMaxColour || display.panelsMaxColour)
        failures.Add(inputs, "colours in an invalid run");
    if (display.moreInfoEnabled) failures.Add(inputs, "the button is enabled in an invalid run");
    if (!SameComputedFields(before, result)) failures.Add(inputs, "an invalid run changed the computed values");
}

// Every module with one inverter over the whole grid. The result is carried
// from run to run, as the window's is.
void SweepInverter(int inverter, Failures& failures) {
    for (std::size_t grid = 0; grid < std::size(kGrid); ++grid) {
        const TemperaturePair& temperatures = kGrid[grid];
        const double tMin = std::stod(temperatures.tMin), tMax = std::stod(temperatures.tMax);
        for (const bool nominal : {false, true}) {
            SizingResult result;
            CalculateSizing({148, 689, "-10", "70", false}, result);  // something for an invalid run to keep
            for (int module = 0; module < static_cast<int>(kModuleCount); ++module) {
                const SizingInputs inputs{inverter, module, temperatures.tMin, temperatures.tMax, nominal};
                const SizingResult before = result;
                const SizingDisplay display = CalculateSizing(inputs, result);

                if (result.inverterIndex != inverter || result.moduleIndex != module || result.tMin != tMin ||
                    result.tMax != tMax)
                    failures.Add(inputs, "the selection or the temperatures were not stored");
                if (result.valid != display.moreInfoEnabled) failures.Add(inputs, "valid and the button disagree");
                if (result.valid != UsablePair(inverter, module)) {
                    failures.Add(inputs, std::string(result.valid ? "valid" : "invalid"));
                    continue;
                }
                if (!result.valid) {
                    CheckInvalidRun(inputs, before, result, display, failures);
                    continue;
                }
                CheckValidRun(inputs, result, display, failures);

                // The same run on a fresh result: nothing of the earlier runs
                // may show in a valid one.
                SizingResult fresh;
                if (!SameDisplay(CalculateSizing(inputs, fresh), display) ||
                    !SameComputedFields(fresh, result))
                    failures.Add(inputs, "the result depends on the runs before");

                // The report does not depend on the check box but for the
                // counts; one of the two states is enough for its form.
                const bool report = temperatures.everyReport ? nominal == (module % 2 == 1)
                                                             : !nominal && module % 7 == static_cast<int>(grid % 7);
                if (report) CheckReport(inputs, result, display, failures);
            }
        }
    }
}

// The inverters shared out among the processor's cores; each worker writes
// only the slots of its own inverters.
std::vector<Failures> SweepAll() {
    std::vector<Failures> failures(kInverterCount);
    std::atomic<std::size_t> next{0};
    // Under the sanitizers every Nth inverter only, and the unusable one.
    const std::size_t stride = testing::SweepStride();
    auto work = [&] {
        for (std::size_t i = next++; i < kInverterCount; i = next++) {
            if (i % stride == 0 || i == kUnusableInverter) SweepInverter(static_cast<int>(i), failures[i]);
        }
    };
    std::vector<std::thread> workers;
    const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    for (unsigned w = 0; w < cores; ++w) workers.emplace_back(work);
    for (std::thread& worker : workers) worker.join();
    return failures;
}

// A sweep over empty or misplaced tables would pass without checking
// anything: the default inverter must stand where the window selects it.
#define ASSERT_TABLES_FILLED() \
    ASSERT_EQ(ListText(InverterCatalogue[148]), kDefaultInverterText) << "the built-in tables are not generated"

TEST(SweepTest, EveryPairAtEveryTemperatureOfTheGrid) {
    ASSERT_TABLES_FILLED();
    const std::vector<Failures> failures = SweepAll();
    std::size_t total = 0;
    for (const Failures& inverter : failures) {
        total += inverter.Count();
        for (const std::string& text : inverter.Texts()) ADD_FAILURE() << text;
    }
    EXPECT_EQ(total, 0u) << "failed runs in all";
}

// The smallest corrected open-circuit voltage, MPP voltage and MPP current
// that the calculation stores for any usable module at either end of the
// range, and the module and temperature that give each.
TEST(SweepTest, SmallestCorrectedValuesOfTheUsableModules) {
    ASSERT_TABLES_FILLED();
    struct Smallest {
        double value = INFINITY;
        std::string where;
        void Note(double candidate, const ModuleRecord& module, const char* temperature) {
            if (candidate < value) {
                value = candidate;
                where = ListText(module) + " at " + temperature;
            }
        }
    } voc, vmpp, impp;
    int usable = 0;
    for (const char* temperature : {"-50", "100"}) {
        for (int module = 0; module < static_cast<int>(kModuleCount); ++module) {
            SizingResult result;
            CalculateSizing({148, module, temperature, temperature, false}, result);
            if (!result.valid) continue;
            ++usable;
            // At one temperature both corrected values of a kind are the same.
            EXPECT_EQ(result.vocLow, result.vocHigh) << module;
            EXPECT_EQ(result.vmppLow, result.vmppHigh) << module;
            EXPECT_EQ(result.imppAtTmin, result.imppAtTmax) << module;
            const ModuleRecord& record = ModuleCatalogue[module];
            voc.Note(result.vocLow, record, temperature);
            vmpp.Note(result.vmppLow, record, temperature);
            impp.Note(result.imppAtTmin, record, temperature);
        }
    }
    EXPECT_EQ(usable, 2 * (static_cast<int>(kModuleCount) - (kLastUnusableModule - kFirstUnusableModule + 1)));
    EXPECT_NEAR(voc.value, kSmallestOpenCircuitVoltage, kBoundTolerance) << voc.where;
    EXPECT_NEAR(vmpp.value, kSmallestMppVoltage, kBoundTolerance) << vmpp.where;
    EXPECT_NEAR(impp.value, kSmallestMppCurrent, kBoundTolerance) << impp.where;
    EXPECT_EQ(voc.where, "Sesol Quick Solardachst. D6-E58/48 at 100");
    EXPECT_EQ(vmpp.where, "Sesol Quick Solardachst. D6-E58/48 at 100");
    // "Suntech STP008S-12/Kb" has the same figures and comes later.
    EXPECT_EQ(impp.where, "Suntech STP008-12/Kb at -50");
}

}  // namespace
}  // namespace tesvana
