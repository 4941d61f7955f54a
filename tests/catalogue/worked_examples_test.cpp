// The calculation's worked examples, run through the built-in tables: the
// entries they name must carry values that give the stated texts and colours.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "catalogue_test_util.h"
#include "sizing/sizing.h"
#include "sizing/sizing_display.h"

namespace tesvana {
namespace {

using testing::InverterIndex;
using testing::ModuleIndex;
// One-letter names keep each colour row of kExamples on the same line as its texts.
constexpr auto N = ResultColour::Navy;
constexpr auto G = ResultColour::Green;
constexpr auto R = ResultColour::Red;

// The default pair must name entries that yield a result, because other tests use one half of it
// as the working partner of an unusable entry.
constexpr const char* kDefaultInverter = "PowerOne/Quirvel TRV-3300-OUTD-ES";
constexpr const char* kDefaultModule = "Quirvel KTV-330-6MA";

// One row: what the user would enter, then what must be displayed. Both arrays run in the same
// order: series minimum, series maximum, parallel maximum, panels maximum.
struct Example {
    const char* inverter;
    const char* module;
    const char* tMin;
    const char* tMax;
    bool nominal;
    std::array<const char*, 4> texts;
    std::array<ResultColour, 4> colours;
};

// Neighbouring rows mostly change one input, so a failure points at its cause. Rows one and two
// differ only in nominal: the series maximum goes from 10 to 11 and the panels maximum from 10 to
// 12, now green. In the third row the minimum 8 exceeds the maximum 7, and both are red. The
// panels maximum is not the product of the two maxima: row one has 10 and 2, yet 10 panels.
const Example kExamples[] = {
    {kDefaultInverter, kDefaultModule, "-10", "70", false, {"6", "10", "2", "10"}, {N, N, N, N}},
    {kDefaultInverter, kDefaultModule, "-10", "70", true, {"6", "11", "2", "12"}, {N, N, N, G}},
    {"SMA Sunny Boy 2500", kDefaultModule, "-10", "70", false, {"8", "7", "1", "7"}, {R, R, N, N}},
    {"Huawei SUN2000-33KTL", kDefaultModule, "-10", "70", false, {"7", "19", "36", "92"}, {N, N, N, N}},
    {"Photowatt PWI-5-60", kDefaultModule, "-10", "70", false, {"7", "11", "0", "14"}, {N, N, R, N}},
    {kDefaultInverter, "Conergy C 175M", "-10", "70", false, {"6", "10", "4", "18"}, {N, N, N, N}},
    {"KSTAR KSG-3.6K-DM", "Alfasolar 170 P", "-10", "75", false, {"10", "20", "4", "20"}, {N, N, N, N}},
    {kDefaultInverter, kDefaultModule, "-50", "100", false, {"6", "9", "2", "9"}, {N, N, N, N}},
    {kDefaultInverter, kDefaultModule, "25", "25", false, {"5", "12", "2", "12"}, {G, G, N, N}},
    {kDefaultInverter, kDefaultModule, "-10", "60", false, {"5", "10", "2", "10"}, {N, N, N, N}},
    {kDefaultInverter, kDefaultModule, "0", "60", false, {"5", "11", "2", "11"}, {N, G, N, N}},
    {kDefaultInverter, kDefaultModule, "0", "59", true, {"5", "12", "2", "12"}, {G, G, N, G}},
};

// Entries are looked up by name, so a row stays valid when the tables are reordered. Temperatures
// stay text, so reading them is part of what is tested.
SizingInputs Inputs(const char* inverter, const char* module, const char* tMin, const char* tMax, bool nominal) {
    SizingInputs inputs;
    inputs.inverterIndex = static_cast<std::int32_t>(InverterIndex(inverter));
    inputs.moduleIndex = static_cast<std::int32_t>(ModuleIndex(module));
    inputs.tMinText = tMin;
    inputs.tMaxText = tMax;
    inputs.useNominalPower = nominal;
    return inputs;
}

TEST(WorkedExamples, GiveTheirTextsAndColoursWithTheBuiltInTables) {
    for (const Example& example : kExamples) {
        // The EXPECT checks do not stop the loop, so each failure needs its row named, for example
        // by a trailing "-10 70 nominal".
        SCOPED_TRACE(std::string(example.inverter) + " / " + example.module + " " + example.tMin + " " + example.tMax +
                     (example.nominal ? " nominal" : ""));
        SizingResult result;
        const SizingDisplay display =
            CalculateSizing(
                Inputs(example.inverter, example.module, example.tMin, example.tMax, example.nominal), result);
        EXPECT_TRUE(display.moreInfoEnabled);
        EXPECT_EQ(display.seriesMinText, example.texts[0]);
        EXPECT_EQ(display.seriesMaxText, example.texts[1]);
        EXPECT_EQ(display.parallelMaxText, example.texts[2]);
        EXPECT_EQ(display.panelsMaxText, example.texts[3]);
        // Comparing with a filled optional fails on a missing colour as well as on a wrong one,
        // without dereferencing an empty value.
        EXPECT_EQ(display.seriesMinColour, std::optional(example.colours[0]));
        EXPECT_EQ(display.seriesMaxColour, std::optional(example.colours[1]));
        EXPECT_EQ(display.parallelMaxColour, std::optional(example.colours[2]));
        EXPECT_EQ(display.panelsMaxColour, std::optional(example.colours[3]));
    }
}

TEST(WorkedExamples, FirstLookWithTheDefaultEntries) {
    // Here the positions themselves are pinned: inserting an entry ahead of either default fails
    // this test even if the sizing is unchanged. ASSERT stops before the calculation is run on the
    // wrong pair.
    ASSERT_EQ(InverterIndex(kDefaultInverter), 148u);
    ASSERT_EQ(ModuleIndex(kDefaultModule), 689u);
    SizingResult result;
    const SizingDisplay display =
        CalculateSizing(Inputs(kDefaultInverter, kDefaultModule, "-10", "70", false), result);
    EXPECT_EQ(display.seriesMinText + " " + display.seriesMaxText + " " + display.parallelMaxText + " " + display.panelsMaxText,
              "6 10 2 10");
}

TEST(WorkedExamples, ExtendedPrecisionDecidesTheMinimumOfExampleSeven) {
    SizingResult result;
    CalculateSizing(Inputs("KSTAR KSG-3.6K-DM", "Alfasolar 170 P", "-10", "75", false), result);
    // EXPECT_EQ compares exactly; EXPECT_DOUBLE_EQ would also accept a neighbouring double. The
    // inputs are those of the seventh row of kExamples.
    EXPECT_EQ(result.vmppAtTmax, 14.4);
    EXPECT_EQ(result.seriesMin, 10);
}

TEST(WorkedExamples, UnusableEntriesGiveNoResultWithAnyPartner) {
    // Inverter first, module second. Each partner gives a result somewhere in kExamples, so it is
    // the other entry that blocks the pair.
    const char* unusable[][2] = {
        {"Enertrón Solete 2500", kDefaultModule},       {kDefaultInverter, "Isofotón I-106/12"},
        {kDefaultInverter, "Isofotón I-106/24"},        {kDefaultInverter, "Isofotón I-150/12"},
        {kDefaultInverter, "Isofotón I-150/24"},        {kDefaultInverter, "Isofotón I-159"},
        {"SMA Sunny Boy 2500", "Isofotón I-165"},
    };
    for (const auto& pair : unusable) {
        SCOPED_TRACE(std::string(pair[0]) + " / " + pair[1]);
        SizingResult result;
        const SizingDisplay display =
            CalculateSizing(Inputs(pair[0], pair[1], "-10", "70", false), result);
        EXPECT_FALSE(display.moreInfoEnabled);
        EXPECT_EQ(display.seriesMinText, "-");
        EXPECT_FALSE(display.seriesMinColour.has_value());
    }
}

}  // namespace
}  // namespace tesvana
