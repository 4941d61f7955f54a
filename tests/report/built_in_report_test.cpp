// The report over the built-in catalogues.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <numeric>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "catalogue/catalogue.h"
#include "report/layout.h"
#include "report/report.h"
#include "sizing/sizing_display.h"
#include "tests/support/report_fixture.h"
#include "tests/exhaustive.h"
#include "text/windows1252.h"

namespace tesvana {
namespace {

using namespace report_testing;

constexpr int kDefaultInverter = 148;
constexpr int kDefaultModule = 689;

TEST(BuiltInReportTest, DefaultSelectionAtMinusTenAndSeventy) {
    SizingResult result;
    const SizingDisplay display =
        CalculateSizing({kDefaultInverter, kDefaultModule, "-10", "70", false}, result);
    ASSERT_TRUE(display.moreInfoEnabled);

    const ReportTree tree =
        BuildReportTree(InverterCatalogue[result.inverterIndex], ModuleCatalogue[result.moduleIndex], result);
    EXPECT_EQ(tree.inverter.lines, kDefaultInverterLines);
    EXPECT_EQ(tree.module.lines, kDefaultModuleLines);
    EXPECT_EQ(tree.array.lines, kDefaultArrayLines);
    EXPECT_EQ(CopyText(TreeLines(tree)).rfind("\r\nInversor\r\n  Referencia: PowerOne/Quirvel TRV-3300-OUTD-ES\r\n", 0),
              0u);
}

// The first module of the table gives no power coefficient: only the power
// at 25 °C is shown, between the voltage limit and the efficiency.
TEST(BuiltInReportTest, ModuleWithoutPowerCoefficient) {
    ASSERT_EQ(ModuleCatalogue[0].powerTempCoeffPct, 0.0);
    SizingResult result;
    ASSERT_TRUE(CalculateSizing({kDefaultInverter, 0, "-10", "70", false}, result).moreInfoEnabled);

    const ReportTree tree = BuildReportTree(InverterCatalogue[kDefaultInverter], ModuleCatalogue[0], result);
    ASSERT_EQ(tree.module.lines.size(), 13u);
    EXPECT_EQ(tree.module.lines[8].rfind("Tensión máxima de trabajo: "_w1252, 0), 0u) << tree.module.lines[8];
    EXPECT_EQ(tree.module.lines[9].rfind("Potencia (25º): "_w1252, 0), 0u) << tree.module.lines[9];
    EXPECT_EQ(tree.module.lines[10].rfind("Eficiencia: ", 0), 0u) << tree.module.lines[10];
}

// The line with the catalogue's own texts taken out, so that a model named,
// say, "INFINITY 300" is not taken for a number text.
std::string NumbersOf(std::string line, const std::vector<std::string_view>& texts) {
    for (std::string_view text : texts) {
        if (text.empty()) continue;
        for (std::size_t at = line.find(text); at != std::string::npos; at = line.find(text, at)) {
            line.erase(at, text.size());
        }
    }
    return line;
}

// What is wrong with the reports of one inverter and every usable module;
// empty when all are right. Stops at the first wrong pair.
std::vector<std::string> CheckPairsOf(std::size_t inverterIndex, const CatalogueView& catalogue,
                                      std::size_t& pairs) {
    const InverterRecord& inverter = catalogue.inverters[inverterIndex];
    for (std::size_t m = 0; m < catalogue.modules.size(); ++m) {
        const ModuleRecord& module = catalogue.modules[m];
        if (module.usable == 0) continue;
        ++pairs;
        const std::string pair = std::to_string(inverterIndex) + "/" + std::to_string(m) + ": ";

        SizingResult result;
        const SizingDisplay display = CalculateSizing(
            {static_cast<int>(inverterIndex), static_cast<int>(m), "-10", "70", false}, result, catalogue);
        if (!display.moreInfoEnabled) return {pair + "the calculation is not valid"};

        const ReportTree tree = BuildReportTree(inverter, module, result);
        const std::size_t lines = tree.inverter.lines.size() + tree.module.lines.size() + tree.array.lines.size();
        if (lines < 26 || lines > 28) return {pair + std::to_string(lines) + " lines"};

        const std::vector<std::string_view> texts = {FieldText(inverter.maker), FieldText(inverter.model),
                                                     FieldText(module.maker),   FieldText(module.model),
                                                     FieldText(module.technology), FieldText(module.cellShape)};
        std::vector<std::string> wrong;
        for (const ReportSection* section : tree.Sections()) {
            for (const std::string& line : section->lines) {
                const std::string numbers = NumbersOf(line, texts);
                if (numbers.find("INF") != std::string::npos || numbers.find("NAN") != std::string::npos) {
                    wrong.push_back(pair + line);
                }
            }
        }
        if (!wrong.empty()) return wrong;
    }
    return {};
}

// A quarter of a million reports, about 0.1 ms each in a debug build: the
// inverters are shared out among the processor's cores. Each worker writes
// only the slots of its own inverters.
TEST(BuiltInReportTest, EveryUsablePairAtTheDefaultTemperatures) {
    const CatalogueView catalogue = BuiltInCatalogue();
    const std::size_t inverters = catalogue.inverters.size();
    std::vector<std::vector<std::string>> failures(inverters);
    std::vector<std::size_t> pairs(inverters, 0);

    const std::size_t stride = testing::SweepStride();
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < inverters; i = next++) {
            if (i % stride != 0) continue;
            if (catalogue.inverters[i].usable != 0) failures[i] = CheckPairsOf(i, catalogue, pairs[i]);
        }
    };
    std::vector<std::thread> workers;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned w = 0; w < cores; ++w) workers.emplace_back(work);
    for (std::thread& worker : workers) worker.join();

    for (const std::vector<std::string>& inverterFailures : failures) {
        for (const std::string& failure : inverterFailures) ADD_FAILURE() << failure;
    }
    EXPECT_GT(std::accumulate(pairs.begin(), pairs.end(), std::size_t{0}), 0u)
        << "the built-in tables hold no usable pair";
}

}  // namespace
}  // namespace tesvana
