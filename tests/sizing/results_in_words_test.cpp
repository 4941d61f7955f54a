// What a screen reader is told of a run: the figures, the meaning of red in
// words, and why a run gave no result.
#include "sizing/results_in_words.h"

#include <gtest/gtest.h>

#include "tests/support/fixture_catalogue.h"

namespace tesvana {
namespace {

using namespace tesvana::testing;

struct Case {
    const char* name;
    SizingInputs inputs;
    const char* words[5];  // seriesMin, seriesMax, parallelMax, panelsMax, noResult (UTF-8)
};

TEST(DescribeSizing, WordsForEveryKindOfRun) {
    const char* none = "sin resultado";
    const Case cases[] = {
        {"plain figures", {kQuirvelTrv3300, kKtv330, "-10", "70", false}, {"6", "10", "2", "10", ""}},
        // Green and navy tell nothing the fields do not: no words.
        {"green", {kQuirvelTrv3300, kKtv330, "0", "59", true}, {"5", "12", "2", "12", ""}},
        {"series clash in red",
         {kSunnyBoy2500, kKtv330, "-10", "70", false},
         {"8, combinación imposible: la serie mínima supera la máxima",
          "7, combinación imposible: la serie máxima no llega a la mínima", "1", "7", ""}},
        {"no string fits in red",
         {kPwi5_60, kKtv330, "-10", "70", false},
         {"7", "11", "0, ningún ramal cabe en la corriente del inversor", "14", ""}},
        {"lowest temperature not a number",
         {kQuirvelTrv3300, kKtv330, "-", "70", false},
         {none, none, none, none, "la temperatura mínima no es un número"}},
        {"highest temperature empty",
         {kQuirvelTrv3300, kKtv330, "-10", "", false},
         {none, none, none, none, "la temperatura máxima no es un número"}},
        {"wrong order",
         {kQuirvelTrv3300, kKtv330, "70", "-10", false},
         {none, none, none, none, "la temperatura mínima supera la máxima"}},
        {"out of range",
         {kQuirvelTrv3300, kKtv330, "-51", "70", false},
         {none, none, none, none, "las temperaturas han de estar entre -50 y 100 grados"}},
        {"unusable inverter",
         {kSolete2500, kKtv330, "-10", "70", false},
         {none, none, none, none, "el inversor elegido no se puede usar en el cálculo"}},
        {"unusable module",
         {kQuirvelTrv3300, kIsofotonI106, "-10", "70", false},
         {none, none, none, none, "el módulo elegido no se puede usar en el cálculo"}},
        {"position past the end",
         {6, kKtv330, "-10", "70", false},
         {none, none, none, none, "no hay inversor o módulo elegido"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SizingResult result;
        const ResultsInWords words = DescribeSizing(CalculateSizing(c.inputs, result, FixtureCatalogue()));
        EXPECT_EQ(words.seriesMin, c.words[0]);
        EXPECT_EQ(words.seriesMax, c.words[1]);
        EXPECT_EQ(words.parallelMax, c.words[2]);
        EXPECT_EQ(words.panelsMax, c.words[3]);
        EXPECT_EQ(words.noResult, c.words[4]);
    }
}

// The reason is the run's own: a failed text keeps the stored temperature,
// which the range test then reads, and figures that only an own entry can
// give are told as such.
TEST(DescribeSizing, ReasonFollowsTheStoredTemperaturesAndTheData) {
    SizingResult result;
    CalculateSizing({kQuirvelTrv3300, kKtv330, "-10", "70", false}, result, FixtureCatalogue());
    const SizingInputs fixed{kQuirvelTrv3300, kKtv330, "-10", "101", false};
    EXPECT_EQ(DescribeSizing(CalculateSizing(fixed, result, FixtureCatalogue())).noResult,
              "las temperaturas han de estar entre -50 y 100 grados");

    ModuleRecord module = kFixtureModules[kKtv330];
    module.mppCurrentA = 0;
    module.currentTempCoeffPct = 0;
    const CatalogueView view{std::span(&kFixtureInverters[kQuirvelTrv3300], 1), std::span(&module, 1)};
    const SizingInputs inputs{0, 0, "-10", "70", false};
    SizingResult own;
    EXPECT_EQ(DescribeSizing(CalculateSizing(inputs, own, view)).noResult,
              "los datos de los componentes elegidos no permiten el cálculo");
}

}  // namespace
}  // namespace tesvana
