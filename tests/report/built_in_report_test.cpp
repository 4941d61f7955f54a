// The report over the built-in catalogues.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "catalogue/catalogue.h"
#include "report/layout.h"
#include "report/report.h"
#include "report_fixture.h"

namespace tesvana {
namespace {

using namespace report_testing;

constexpr int kDefaultInverter = 148;
constexpr int kDefaultModule = 689;

// Until the tables are generated they are all zeros.
bool TablesFilled() { return InverterCatalogue[kDefaultInverter].maker[0] != '\0'; }

TEST(BuiltInReportTest, DefaultSelectionAtMinusTenAndSeventy) {
    if (!TablesFilled()) GTEST_SKIP() << "the built-in tables are not filled in yet";
    SizingResult result;
    const SizingDisplay display = CalculateSizing({kDefaultInverter, kDefaultModule, "-10", "70", false}, result);
    ASSERT_TRUE(display.moreInfoEnabled);

    const ReportTree tree =
        BuildReportTree(InverterCatalogue[result.inverterIndex], ModuleCatalogue[result.moduleIndex], result);
    EXPECT_EQ(tree.inverter.lines, kDefaultInverterLines);
    EXPECT_EQ(tree.module.lines, kDefaultModuleLines);
    EXPECT_EQ(tree.array.lines, kDefaultArrayLines);
    EXPECT_EQ(CopyText(TreeLines(tree)).rfind("\r\nInversor\r\n  Referencia: PowerOne/Quirvel TRV-3300-OUTD-ES\r\n", 0),
              0u);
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

TEST(BuiltInReportTest, EveryUsablePairAtTheDefaultTemperatures) {
    if (!TablesFilled()) GTEST_SKIP() << "the built-in tables are not filled in yet";
    const CatalogueView catalogue = BuiltInCatalogue();
    std::size_t pairs = 0;
    for (std::size_t i = 0; i < catalogue.inverters.size(); ++i) {
        const InverterRecord& inverter = catalogue.inverters[i];
        if (inverter.usable == 0) continue;
        for (std::size_t m = 0; m < catalogue.modules.size(); ++m) {
            const ModuleRecord& module = catalogue.modules[m];
            if (module.usable == 0) continue;
            ++pairs;
            const std::string pair = std::to_string(i) + "/" + std::to_string(m);

            SizingResult result;
            const SizingDisplay display =
                CalculateSizing({static_cast<int>(i), static_cast<int>(m), "-10", "70", false}, result);
            ASSERT_TRUE(display.moreInfoEnabled) << pair;

            const ReportTree tree = BuildReportTree(inverter, module, result);
            const std::size_t lines = tree.inverter.lines.size() + tree.module.lines.size() + tree.array.lines.size();
            ASSERT_GE(lines, 26u) << pair;
            ASSERT_LE(lines, 28u) << pair;

            const std::vector<std::string_view> texts = {FieldText(inverter.maker), FieldText(inverter.model),
                                                         FieldText(module.maker), FieldText(module.model),
                                                         FieldText(module.technology), FieldText(module.cellShape)};
            for (const ReportSection* section : tree.Sections()) {
                for (const std::string& line : section->lines) {
                    const std::string numbers = NumbersOf(line, texts);
                    ASSERT_EQ(numbers.find("INF"), std::string::npos) << pair << ": " << line;
                    ASSERT_EQ(numbers.find("NAN"), std::string::npos) << pair << ": " << line;
                }
            }
        }
    }
    EXPECT_GT(pairs, 0u) << "the built-in tables hold no usable pair";
}

}  // namespace
}  // namespace tesvana
