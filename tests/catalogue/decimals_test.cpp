// Every real of both built-in tables is the double nearest to a short
// decimal: each field has its own largest number of decimals. A value typed
// with one decimal too many (0.513 A where the field takes hundredths) is
// caught here, and a real field added to a record without a rule fails too.
#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <regex>
#include <set>
#include <span>
#include <string>

#include "catalogue/catalogue.h"

namespace tesvana {
namespace {

template <typename Record>
struct DecimalsRule {
    const char* field;
    double Record::*member;
    int maxDecimals;
    bool mustOccur;  // some entry needs all of maxDecimals, as stated for the field
};

const DecimalsRule<InverterRecord> kInverterRules[] = {
    {"maxDcPowerW", &InverterRecord::maxDcPowerW, 0, false},
    {"nominalAcPowerW", &InverterRecord::nominalAcPowerW, 0, false},
    {"auxFigure", &InverterRecord::auxFigure, 3, true},
    {"euroEfficiencyPct", &InverterRecord::euroEfficiencyPct, 1, true},
    {"mpptMinV", &InverterRecord::mpptMinV, 0, false},
    {"mpptMaxV", &InverterRecord::mpptMaxV, 0, false},
    {"startVoltageV", &InverterRecord::startVoltageV, 0, false},
    {"maxDcVoltageV", &InverterRecord::maxDcVoltageV, 0, false},
    {"maxDcCurrentA", &InverterRecord::maxDcCurrentA, 2, false},
    {"inputCount", &InverterRecord::inputCount, 0, false},
};

// Three decimals belong to the two temperature coefficients alone.
const DecimalsRule<ModuleRecord> kModuleRules[] = {
    {"nominalPowerW", &ModuleRecord::nominalPowerW, 2, false},
    {"tolerancePlusPct", &ModuleRecord::tolerancePlusPct, 2, false},
    {"toleranceMinusPct", &ModuleRecord::toleranceMinusPct, 2, false},
    {"mppVoltageV", &ModuleRecord::mppVoltageV, 2, false},
    {"mppCurrentA", &ModuleRecord::mppCurrentA, 2, false},
    {"openCircuitVoltageV", &ModuleRecord::openCircuitVoltageV, 2, false},
    {"shortCircuitCurrentA", &ModuleRecord::shortCircuitCurrentA, 2, false},
    {"voltageTempCoeffPct", &ModuleRecord::voltageTempCoeffPct, 3, true},
    {"currentTempCoeffPct", &ModuleRecord::currentTempCoeffPct, 3, true},
    {"powerTempCoeffPct", &ModuleRecord::powerTempCoeffPct, 2, false},
    {"efficiencyPct", &ModuleRecord::efficiencyPct, 2, false},
    {"lengthMm", &ModuleRecord::lengthMm, 2, false},
    {"widthMm", &ModuleRecord::widthMm, 2, false},
    {"thicknessMm", &ModuleRecord::thicknessMm, 2, false},
    {"weightKg", &ModuleRecord::weightKg, 2, false},
};

// True when `value` is the double nearest to its own text with `decimals`
// decimals, that is, when it was written with no more of them.
bool HasAtMostDecimals(double value, int decimals) {
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    double back = 0;
    std::from_chars(text, written.ptr, back);
    return back == value;
}

TEST(CatalogueDecimals, TheRuleTellsShortDecimalsFromLongerOnes) {
    const struct { double value; int decimals; bool fits; } cases[] = {
        {0.51, 2, true}, {0.513, 2, false}, {0.513, 3, true}, {-0.334, 3, true}, {0.048, 2, false},
        {600, 0, true}, {12.5, 0, false}, {98.8, 1, true}, {0.1 + 0.2, 3, false}, {1e-3, 2, false},
    };
    for (const auto& c : cases) { EXPECT_EQ(HasAtMostDecimals(c.value, c.decimals), c.fits) << c.value << " " << c.decimals; }
}

template <typename Record, std::size_t N>
void ExpectEveryEntryKeepsItsDecimals(std::span<const Record> table, const DecimalsRule<Record> (&rules)[N]) {
    for (const auto& rule : rules) {
        SCOPED_TRACE(rule.field);
        bool needsAll = false;
        for (std::size_t i = 0; i < table.size(); ++i) {
            const double value = table[i].*rule.member;
            EXPECT_TRUE(HasAtMostDecimals(value, rule.maxDecimals)) << "entry " << i << ": " << value;
            needsAll = needsAll || (rule.maxDecimals > 0 && !HasAtMostDecimals(value, rule.maxDecimals - 1));
        }
        if (rule.mustOccur) { EXPECT_TRUE(needsAll); }
    }
}

TEST(CatalogueDecimals, EveryInverterRealKeepsItsFieldsDecimals) {
    ExpectEveryEntryKeepsItsDecimals(std::span(InverterCatalogue, kInverterCount), kInverterRules);
}

TEST(CatalogueDecimals, EveryModuleRealKeepsItsFieldsDecimals) {
    ExpectEveryEntryKeepsItsDecimals(std::span(ModuleCatalogue, kModuleCount), kModuleRules);
}

// The "double name;" members of `struct <type>` as records.h declares them.
std::set<std::string> DoubleMembers(const std::string& type) {
    std::ifstream in(TESVANA_RECORDS_H);
    EXPECT_TRUE(in) << TESVANA_RECORDS_H;
    const std::regex member(R"(^\s*double\s+(\w+)\s*;)");
    std::set<std::string> names;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line == "struct " + type + " {") inside = true;
        else if (inside && line.starts_with("};")) break;
        else if (std::smatch m; inside && std::regex_search(line, m, member)) names.insert(m[1]);
    }
    return names;
}

template <typename Record, std::size_t N>
std::set<std::string> RuledFields(const DecimalsRule<Record> (&rules)[N]) {
    std::set<std::string> names;
    for (const auto& rule : rules) names.insert(rule.field);
    return names;
}

TEST(CatalogueDecimals, EveryRealFieldHasARule) {
    EXPECT_EQ(RuledFields(kInverterRules), DoubleMembers("InverterRecord"));
    EXPECT_EQ(RuledFields(kModuleRules), DoubleMembers("ModuleRecord"));
}

}  // namespace
}  // namespace tesvana
