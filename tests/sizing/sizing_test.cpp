/*
 * Checks the sizing of module strings for an inverter, from temperature texts through
 * CalculateSizing and from numbers through SizeStrings. A run converts the texts, stores what
 * converted in the caller's SizingResult, tests order, range and catalogue entries, and only then
 * computes the voltages, currents, powers and counts. The SizingResult is both output and memory:
 * a failed run keeps the computed fields of the run before, and a text that fails leaves its
 * stored temperature in force. Tests of this memory therefore call CalculateSizing several times
 * on one result, and the order of those calls matters. The returned display carries texts,
 * optional colours and the outcome with its limits and reasons.
 */
#include "sizing/sizing.h"
#include "sizing/sizing_display.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/fixture_catalogue.h"

namespace tesvana {
namespace {

using namespace tesvana::testing;
using C = ResultColour;

// The examples below show when each colour appears. The series minimum is green with tMax at 59
// and navy at 60; the series maximum is green with tMin at 0 and navy at -10; the panel total is
// green when nominal power is used. Red marks a series minimum above the maximum, or zero strings
// in parallel.
constexpr auto kNavy = C::Navy;
constexpr auto kGreen = C::Green;
constexpr auto kRed = C::Red;

// Temperatures stay texts, as typed in the window, so that the conversion is tested too. Nominal
// power is off unless a case asks for it.
SizingInputs Inputs(int inverter, int module, const char* tMin, const char* tMax, bool nominal = false) {
    return SizingInputs{inverter, module, tMin, tMax, nominal};
}

// A run expected to succeed. Texts and colours share one order, so entry i of both belongs to the
// same field, and a colour is required for all four.
struct WorkedExample {
    const char* name;
    SizingInputs inputs;
    const char* texts[4];  // seriesMin, seriesMax, parallelMax, panelsMax
    C colours[4];
};

TEST(CalculateSizing, WorkedExamples) {
    // For the default pair the series minimum is 200 / 39.4616 = 5.07, rounded up to 6, and the
    // maximum 600 / 51.2632 = 11.70, rounded down to 11 and then cut to the 10 panels the inverter
    // takes. Two examples have a fault and still count as valid runs: the series clash, and the
    // one with 0 strings in parallel, whose panel total of 14 does not depend on that zero.
    const WorkedExample examples[] = {
        {"default pair", Inputs(kQuirvelTrv3300, kKtv330, "-10", "70"), {"6", "10", "2", "10"},
         {kNavy, kNavy, kNavy, kNavy}},
        {"nominal power", Inputs(kQuirvelTrv3300, kKtv330, "-10", "70", true), {"6", "11", "2", "12"},
         {kNavy, kNavy, kNavy, kGreen}},
        {"series minimum above clamped maximum", Inputs(kSunnyBoy2500, kKtv330, "-10", "70"),
         {"8", "7", "1", "7"}, {kRed, kRed, kNavy, kNavy}},
        {"four inputs, module voltage limit", Inputs(kSun2000_33, kKtv330, "-10", "70"),
         {"7", "19", "36", "92"}, {kNavy, kNavy, kNavy, kNavy}},
        {"no whole string fits the current", Inputs(kPwi5_60, kKtv330, "-10", "70"), {"7", "11", "0", "14"},
         {kNavy, kNavy, kRed, kNavy}},
        {"positive voltage coefficient", Inputs(kQuirvelTrv3300, kConergyC175M, "-10", "70"),
         {"6", "10", "4", "18"}, {kNavy, kNavy, kNavy, kNavy}},
        {"extended precision gives an exact quotient", Inputs(kKsg36, kAlfasolar170P, "-10", "75"),
         {"10", "20", "4", "20"}, {kNavy, kNavy, kNavy, kNavy}},
        {"limits -50 and 100 pass", Inputs(kQuirvelTrv3300, kKtv330, "-50", "100"), {"6", "9", "2", "9"},
         {kNavy, kNavy, kNavy, kNavy}},
        {"equal temperatures", Inputs(kQuirvelTrv3300, kKtv330, "25", "25"), {"5", "12", "2", "12"},
         {kGreen, kGreen, kNavy, kNavy}},
        {"tMax 60 is navy", Inputs(kQuirvelTrv3300, kKtv330, "-10", "60"), {"5", "10", "2", "10"},
         {kNavy, kNavy, kNavy, kNavy}},
        {"tMin 0 is green", Inputs(kQuirvelTrv3300, kKtv330, "0", "60"), {"5", "11", "2", "11"},
         {kNavy, kGreen, kNavy, kNavy}},
        {"0 and 59 with nominal power", Inputs(kQuirvelTrv3300, kKtv330, "0", "59", true),
         {"5", "12", "2", "12"}, {kGreen, kGreen, kNavy, kGreen}},
    };
    for (const WorkedExample& e : examples) {
        SCOPED_TRACE(e.name);
        // A new result for each example, so no stored temperature or count from the previous one
        // can hide a failed conversion.
        SizingResult result;
        const SizingDisplay d = CalculateSizing(e.inputs, result, FixtureCatalogue());
        EXPECT_TRUE(d.moreInfoEnabled);
        EXPECT_TRUE(result.valid);
        EXPECT_EQ(d.seriesMinText, e.texts[0]);
        EXPECT_EQ(d.seriesMaxText, e.texts[1]);
        EXPECT_EQ(d.parallelMaxText, e.texts[2]);
        EXPECT_EQ(d.panelsMaxText, e.texts[3]);
        // The colours are optionals. Compared with a plain colour, an empty one counts as unequal,
        // so a missing colour fails here as well.
        EXPECT_EQ(d.seriesMinColour, e.colours[0]);
        EXPECT_EQ(d.seriesMaxColour, e.colours[1]);
        EXPECT_EQ(d.parallelMaxColour, e.colours[2]);
        EXPECT_EQ(d.panelsMaxColour, e.colours[3]);
    }
}

// Voltage falls with heat and current rises, so the extremes come from opposite ends: vmppHigh is
// the value at -10 degrees, imppHigh the one at 70. Each power multiplies the voltage and current
// of the same temperature, 42.9432 x 8.582752 = 368.57 at -10, and pmppHigh is the larger of the
// two.
TEST(CalculateSizing, DefaultPairStoresEveryIntermediateValue) {
    SizingResult r;
    CalculateSizing(Inputs(kQuirvelTrv3300, kKtv330, "-10", "70"), r, FixtureCatalogue());
    const struct {
        const char* name;
        double actual, expected;
    } fields[] = {
        {"vocHigh", r.vocHigh, 51.2632},
        {"vocLow", r.vocLow, 39.4616},
        {"vmppAtTmin", r.vmppAtTmin, 42.9432},
        {"vmppAtTmax", r.vmppAtTmax, 31.1416},
        {"imppAtTmin", r.imppAtTmin, 8.582752},
        {"imppAtTmax", r.imppAtTmax, 8.942176},
        {"pmppAtTmin", r.pmppAtTmin, 368.5708356864},
        {"pmppAtTmax", r.pmppAtTmax, 278.4736681216},
        {"vmppHigh", r.vmppHigh, 42.9432},
        {"peakModuleVoltage", r.peakModuleVoltage, 51.2632},
        {"vmppLow", r.vmppLow, 31.1416},
        {"imppHigh", r.imppHigh, 8.942176},
        {"pmppHigh", r.pmppHigh, 368.5708356864},
        {"seriesMin", r.seriesMin, 6},
        {"seriesMax after clamp", r.seriesMax, 10},
        {"parallelMax", r.parallelMax, 2},
        {"panelsMax", r.panelsMax, 10},
        {"tMin", r.tMin, -10},
        {"tMax", r.tMax, 70},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.name);
        // The expected decimals have no exact double in general, so a small tolerance stands in
        // for equality. It is far too narrow to let a wrong count through.
        EXPECT_NEAR(f.actual, f.expected, 1e-9);
    }
    EXPECT_EQ(r.inverterIndex, kQuirvelTrv3300);
    EXPECT_EQ(r.moduleIndex, kKtv330);
}

// With a positive voltage coefficient the module gives its highest voltage when hot. Open-circuit
// voltage moves by 0.14208 V per degree from 44.4 V, so 70 degrees gives 44.4 + 45 x 0.14208 =
// 50.7936 as the high value, and -10 degrees gives the low one. Taking the high value from tMin
// regardless of sign would mix them up.
TEST(CalculateSizing, PositiveCoefficientSwapsOpenCircuitVoltages) {
    SizingResult r;
    CalculateSizing(Inputs(kQuirvelTrv3300, kConergyC175M, "-10", "70"), r, FixtureCatalogue());
    EXPECT_NEAR(r.vocHigh, 50.7936, 1e-9);
    EXPECT_NEAR(r.vocLow, 39.4272, 1e-9);
    EXPECT_NEAR(r.vmppLow, 30.4272, 1e-9);
    // Exact equality is right here: the low value is picked from the two computed ones, not worked
    // out again.
    EXPECT_EQ(r.vmppLow, r.vmppAtTmin);
}

// The chain 50 x kV + 17.2 rounded once lands on the double nearest 14.4, and
// 144 / 14.4 is exactly 10. Evaluated step by step in double, the voltage is
// one unit in the last place lower and the minimum becomes 11.
TEST(CalculateSizing, EvaluatesEachChainInExtendedPrecision) {
    SizingResult r;
    CalculateSizing(Inputs(kKsg36, kAlfasolar170P, "-10", "75"), r, FixtureCatalogue());
    // No tolerance on purpose, since a difference in the last place is just what would push the
    // rounded-up quotient from 10 to 11.
    EXPECT_EQ(r.vmppAtTmax, 14.4);
    EXPECT_EQ(r.seriesMin, 10);

    // The same figures in plain double: -0.25% of 22.4 V is -0.056 V per degree, and 50 degrees of
    // it take 2.8 V off 17.2 V. If this no longer ends below 14.4, the test above would pass with
    // either kind of arithmetic and prove nothing.
    const double kV = -0.25 * 22.4 * 0.01;
    const double inDouble = (75.0 - 25.0) * kV + 17.2;
    EXPECT_LT(inDouble, 14.4) << "the example no longer tells double from extended evaluation";
}

// What a run means: the counts, which limit gives each series count, and
// the two faults, from the text path and the numeric one alike.
// Every field of two results, bit for bit.
bool SameBits(const SizingResult& a, const SizingResult& b) {
    // Lists the double fields by member pointer. A double added to SizingResult has to be added
    // here too, or a difference in it goes unnoticed.
    constexpr double SizingResult::*kFields[] = {
        &SizingResult::vocHigh,    &SizingResult::vocLow,     &SizingResult::vmppAtTmin, &SizingResult::vmppAtTmax,
        &SizingResult::imppAtTmin, &SizingResult::imppAtTmax, &SizingResult::pmppAtTmin, &SizingResult::pmppAtTmax,
        &SizingResult::peakModuleVoltage, &SizingResult::vmppHigh, &SizingResult::vmppLow, &SizingResult::imppHigh,
        &SizingResult::pmppHigh,   &SizingResult::seriesMax,  &SizingResult::seriesMin,  &SizingResult::panelsMax,
        &SizingResult::parallelMax, &SizingResult::tMin,      &SizingResult::tMax};
    // Comparing bits is stricter than ==, which takes 0.0 and -0.0 as equal, and it also accepts
    // two identical NaNs, which == never does.
    for (double SizingResult::*field : kFields)
        if (std::bit_cast<std::uint64_t>(a.*field) != std::bit_cast<std::uint64_t>(b.*field)) return false;
    return a.inverterIndex == b.inverterIndex && a.moduleIndex == b.moduleIndex && a.valid == b.valid;
}

// One run given in numbers, with its counts and what they mean. The limits name the rule that
// decided each series count; the two flags are the faults shown in red.
struct Meaning {
    const char* name;
    int inverter, module;
    double tMin, tMax;
    bool nominal;
    double counts[4];  // seriesMin, seriesMax, parallelMax, panelsMax
    SeriesMinLimit seriesMinLimit;
    SeriesMaxLimit seriesMaxLimit;
    bool seriesClash, noStringFits;
};

TEST(SizeStrings, SaysWhichLimitGivesEachSeriesCount) {
    using Min = SeriesMinLimit;
    using Max = SeriesMaxLimit;
    // The minimum takes the larger of two rounded-up quotients and the maximum the smaller of two
    // rounded-down ones, which the panel count can then lower. The clash is judged after that
    // step: the last case has PanelsMax as its limit and fails with 8 against 7.
    const Meaning cases[] = {
        // 200 / 39.4616 gives 6 over 90 / 31.1416's 3; 11 by the 600 V
        // limit, clamped to the 10 panels the inverter takes.
        {"default pair", kQuirvelTrv3300, kKtv330, -10, 70, false, {6, 10, 2, 10}, Min::StartVoltage,
         Max::PanelsMax, false, false},
        // 12 panels leave the 11 of the voltage limit as they are.
        {"nominal power", kQuirvelTrv3300, kKtv330, -10, 70, true, {6, 11, 2, 12}, Min::StartVoltage,
         Max::VoltageLimit, false, false},
        // 200 / 31.1416 gives 7; 500 / 42.9432 = 11.64 is below 600 / 51.2632 = 11.70.
        {"MPPT range on both sides", kPwi5_60, kKtv330, -10, 70, false, {7, 11, 0, 14}, Min::MpptMinimum,
         Max::MpptMaximum, false, true},
        // 144 / 14.4 is exactly 10; 20 by the voltage limit equals the 20 panels: no clamp.
        {"clamp only above the panels", kKsg36, kAlfasolar170P, -10, 75, false, {10, 20, 4, 20}, Min::MpptMinimum,
         Max::VoltageLimit, false, false},
        // 7 from both: the start voltage is named.
        {"a tie", kSun2000_33, kKtv330, -10, 70, false, {7, 19, 36, 92}, Min::StartVoltage, Max::VoltageLimit,
         false, false},
        {"series clash", kSunnyBoy2500, kKtv330, -10, 70, false, {8, 7, 1, 7}, Min::StartVoltage, Max::PanelsMax,
         true, false},
    };
    for (const Meaning& c : cases) {
        SCOPED_TRACE(c.name);
        SizingResult fromNumbers;
        const SizingOutcome outcome =
            SizeStrings({c.inverter, c.module, c.tMin, c.tMax, c.nominal}, fromNumbers, FixtureCatalogue());
        // Fatal, as the counts and limits compared below mean nothing for a run without a result.
        ASSERT_TRUE(outcome.HasResult());
        EXPECT_EQ(outcome.seriesMin, c.counts[0]);
        EXPECT_EQ(outcome.seriesMax, c.counts[1]);
        EXPECT_EQ(outcome.parallelMax, c.counts[2]);
        EXPECT_EQ(outcome.panelsMax, c.counts[3]);
        EXPECT_EQ(outcome.seriesMinLimit, c.seriesMinLimit);
        EXPECT_EQ(outcome.seriesMaxLimit, c.seriesMaxLimit);
        EXPECT_EQ(outcome.seriesClash, c.seriesClash);
        EXPECT_EQ(outcome.noStringFits, c.noStringFits);

        // The window's texts end in the same run, bit for bit.
        SizingResult fromTexts;
        // The cast gives "-10", where std::to_string on the double would give "-10.000000". It
        // drops fractions, so the temperatures in the table must be whole numbers. The strings are
        // named so that the pointers from c_str() stay valid during the call.
        const std::string tMin = std::to_string(static_cast<int>(c.tMin));
        const std::string tMax = std::to_string(static_cast<int>(c.tMax));
        const SizingOutcome read =
            CalculateSizing(Inputs(c.inverter, c.module, tMin.c_str(), tMax.c_str(), c.nominal), fromTexts,
                            FixtureCatalogue())
                .outcome;
        EXPECT_TRUE(SameBits(fromTexts, fromNumbers));
        EXPECT_EQ(read.seriesMinLimit, outcome.seriesMinLimit);
        EXPECT_EQ(read.seriesMaxLimit, outcome.seriesMaxLimit);
        // The converted values are optionals, so this also checks that both texts were read as
        // numbers.
        EXPECT_EQ(read.tMinConverted, c.tMin);
        EXPECT_EQ(read.tMaxConverted, c.tMax);
    }
}

struct FaultCase {
    const char* name;
    SizingInputs inputs;
    NoResult expected;
};

// A run with several faults says the first, in the order of NoResult; a
// text that fails is told before what its stored value would give.
TEST(CalculateSizing, SaysTheFirstReasonForNoResult) {
    // Every row but the last has at least two faults, and the earlier one must win. In the second,
    // 90 is stored as tMin against the 70 kept from the run before, so the order is wrong as well,
    // yet the unreadable text is what gets reported.
    const FaultCase cases[] = {
        {"both texts fail", Inputs(kQuirvelTrv3300, kKtv330, "", "x"), NoResult::TMinText},
        {"the highest fails, the stored ones in the wrong order", Inputs(kQuirvelTrv3300, kKtv330, "90", "-"),
         NoResult::TMaxText},
        {"wrong order and out of range", Inputs(kQuirvelTrv3300, kKtv330, "101", "-60"), NoResult::TemperatureOrder},
        {"out of range and an unusable entry", Inputs(kSolete2500, kKtv330, "-60", "70"), NoResult::TemperatureRange},
        {"no such entry and an unusable one", Inputs(kSolete2500, 99, "-10", "70"), NoResult::NoSuchEntry},
        {"both unusable", Inputs(kSolete2500, kIsofotonI106, "-10", "70"), NoResult::InverterUnusable},
        {"the module unusable", Inputs(kQuirvelTrv3300, kIsofotonI106, "-10", "70"), NoResult::ModuleUnusable},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        SizingResult r;
        // A valid run first, to leave -10 and 70 and real counts in the result. The zeros expected
        // below therefore show that the outcome does not repeat the counts of an earlier run.
        CalculateSizing(Inputs(kQuirvelTrv3300, kKtv330, "-10", "70"), r, FixtureCatalogue());
        const SizingOutcome outcome = CalculateSizing(c.inputs, r, FixtureCatalogue()).outcome;
        EXPECT_EQ(outcome.noResult, c.expected);
        EXPECT_FALSE(outcome.HasResult());
        EXPECT_EQ(outcome.seriesMin, 0);
        EXPECT_EQ(outcome.panelsMax, 0);
    }
    // What converted is said, and the stored temperature the run was held to.
    SizingResult r;
    CalculateSizing(Inputs(kQuirvelTrv3300, kKtv330, "-10", "70"), r, FixtureCatalogue());
    const SizingOutcome outcome =
        CalculateSizing(Inputs(kQuirvelTrv3300, kKtv330, "5-", "30"), r, FixtureCatalogue()).outcome;
    // "5-" gives no number, so the converted value is empty while the run goes by the stored -10.
    // The other text is still read and replaces 70 with 30.
    EXPECT_FALSE(outcome.tMinConverted.has_value());
    EXPECT_EQ(outcome.tMaxConverted, 30);
    EXPECT_EQ(outcome.tMin, -10);
    EXPECT_EQ(outcome.tMax, 30);
}

struct InvalidCase {
    const char* name;
    SizingInputs inputs;
};

TEST(CalculateSizing, UnusableInputShowsDashesAndNoColours) {
    // One fault per row, covering texts, limits, order and entries. -51 and 101 are the first
    // whole degrees outside the accepted range, whose ends -50 and 100 pass in the worked
    // examples. Position 6 has to stay beyond the last fixture inverter for its row to hold.
    const InvalidCase cases[] = {
        {"tMin below -50", Inputs(kQuirvelTrv3300, kKtv330, "-51", "70")},
        {"tMax above 100", Inputs(kQuirvelTrv3300, kKtv330, "-10", "101")},
        {"wrong order", Inputs(kQuirvelTrv3300, kKtv330, "70", "-10")},
        {"empty tMax", Inputs(kQuirvelTrv3300, kKtv330, "-10", "")},
        {"lone minus", Inputs(kQuirvelTrv3300, kKtv330, "-", "70")},
        {"unusable inverter", Inputs(kSolete2500, kKtv330, "-10", "70")},
        {"unusable module", Inputs(kQuirvelTrv3300, kIsofotonI106, "-10", "70")},
        {"inverter position past the end", Inputs(6, kKtv330, "-10", "70")},
        {"negative module position", Inputs(kQuirvelTrv3300, -1, "-10", "70")},
    };
    for (const InvalidCase& c : cases) {
        SCOPED_TRACE(c.name);
        SizingResult result;
        const SizingDisplay d = CalculateSizing(c.inputs, result, FixtureCatalogue());
        EXPECT_FALSE(d.moreInfoEnabled);
        EXPECT_FALSE(result.valid);
        EXPECT_EQ(d.seriesMinText, "-");
        EXPECT_EQ(d.seriesMaxText, "-");
        EXPECT_EQ(d.parallelMaxText, "-");
        EXPECT_EQ(d.panelsMaxText, "-");
        // Tests whether a colour is present, not which one: an optional holding any colour at all
        // is true here.
        EXPECT_FALSE(d.seriesMinColour || d.seriesMaxColour || d.parallelMaxColour || d.panelsMaxColour);
    }
}

TEST(CalculateSizing, InvalidRunKeepsComputedFieldsAndUpdatesWhatConverted) {
    SizingResult r;
    CalculateSizing(Inputs(kQuirvelTrv3300, kKtv330, "-10", "70"), r, FixtureCatalogue());
    // A copy, because the runs below write to r itself.
    const SizingResult before = r;

    // Wrong order: both temperatures convert and are stored.
    CalculateSizing(Inputs(kSunnyBoy2500, kConergyC175M, "70", "-10"), r, FixtureCatalogue());
    EXPECT_FALSE(r.valid);
    EXPECT_EQ(r.tMin, 70);
    EXPECT_EQ(r.tMax, -10);
    EXPECT_EQ(r.inverterIndex, kSunnyBoy2500);
    EXPECT_EQ(r.moduleIndex, kConergyC175M);
    // Exact comparison, since these fields must be left alone and not computed again. The second
    // run names another inverter and module, whose figures would differ if they were computed.
    EXPECT_EQ(r.vocHigh, before.vocHigh);
    EXPECT_EQ(r.pmppHigh, before.pmppHigh);
    EXPECT_EQ(r.seriesMax, before.seriesMax);
    EXPECT_EQ(r.parallelMax, before.parallelMax);

    // A text that fails keeps its stored value; the other is still converted.
    CalculateSizing(Inputs(kQuirvelTrv3300, kKtv330, "5-", "30"), r, FixtureCatalogue());
    EXPECT_FALSE(r.valid);
    // The 70 was stored by the refused run just before, not by the first valid one: a temperature
    // that converts replaces the stored one even when the run then fails.
    EXPECT_EQ(r.tMin, 70);
    EXPECT_EQ(r.tMax, 30);
}

// Step 3 tests the stored temperatures, including one kept from a run whose
// text later failed: tMin stays -60 while its text is unusable.
TEST(CalculateSizing, RangeTestUsesStoredTemperatureOfFailedText) {
    SizingResult r;
    // -60 is a readable number outside the range, so it is stored although the run is refused. The
    // next text cannot be read and leaves it in place.
    CalculateSizing(Inputs(kQuirvelTrv3300, kKtv330, "-60", "70"), r, FixtureCatalogue());
    EXPECT_EQ(r.tMin, -60);
    CalculateSizing(Inputs(kQuirvelTrv3300, kKtv330, "--", "70"), r, FixtureCatalogue());
    EXPECT_EQ(r.tMin, -60);
    EXPECT_FALSE(r.valid);
}

TEST(CalculateSizing, ValidAfterInvalidRewritesEverything) {
    SizingResult r;
    // Starts from a new result with a text that cannot be read, so the zero checked below is the
    // initial value and not the trace of an earlier run.
    CalculateSizing(Inputs(kQuirvelTrv3300, kKtv330, "", "70"), r, FixtureCatalogue());
    EXPECT_FALSE(r.valid);
    EXPECT_EQ(r.seriesMin, 0);  // never computed yet

    const SizingDisplay d =
        CalculateSizing(Inputs(kQuirvelTrv3300, kKtv330, "-10", "70"), r, FixtureCatalogue());
    EXPECT_TRUE(r.valid);
    EXPECT_EQ(d.seriesMinText, "6");
    EXPECT_EQ(d.seriesMinColour, kNavy);
    EXPECT_EQ(r.seriesMax, 10);
}

// The window keeps a label's colour when the display gives none, so a "-"
// after a run with red series colours shows in red.
TEST(CalculateSizing, InvalidAfterRedRunGivesNoColours) {
    SizingResult r;
    const SizingDisplay red =
        CalculateSizing(Inputs(kSunnyBoy2500, kKtv330, "-10", "70"), r, FixtureCatalogue());
    // Fatal, because without a red first run the check for an absent colour further down would
    // show nothing.
    ASSERT_EQ(red.seriesMinColour, kRed);
    const SizingDisplay dash =
        CalculateSizing(Inputs(kSunnyBoy2500, kKtv330, "-10", "101"), r, FixtureCatalogue());
    EXPECT_EQ(dash.seriesMinText, "-");
    // Empty rather than some neutral colour: the display leaves it to the window what to do with
    // the label.
    EXPECT_FALSE(dash.seriesMinColour.has_value());
    EXPECT_EQ(r.seriesMin, 8);  // the red run's values stay for the record
}

TEST(CalculateSizing, CommaSeparatorReadsDecimalTemperatures) {
    SizingResult r;
    CalculateSizing(Inputs(kQuirvelTrv3300, kKtv330, "-10,5", "70"), r, FixtureCatalogue(), ',');
    EXPECT_TRUE(r.valid);
    // -10.5 has an exact double, so no tolerance is needed. Reading only as far as the comma would
    // give -10 and fail here.
    EXPECT_EQ(r.tMin, -10.5);
}

// Records that no built-in entry resembles must not divide by zero, by a
// negative value or by infinity, nor show a non-finite count.
TEST(CalculateSizing, RecordsGivingUnusableDivisorsMakeTheRunInvalid) {
    // Holds whole copies of both records, so a change made for one case does not reach the others
    // or the fixture. The module comes before the inverter, the order in which the two helpers
    // below fill it.
    struct BadCase {
        const char* name;
        ModuleRecord module;
        InverterRecord inverter;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const InverterRecord goodInverter = kFixtureInverters[kQuirvelTrv3300];
    const ModuleRecord goodModule = kFixtureModules[kKtv330];
    std::vector<BadCase> cases;
    // Copies the good pair, spoils one side and stores the case under its name. The change arrives
    // as a lambda, so each case shows just the fields it breaks.
    auto withModule = [&](const char* name, auto change) {
        BadCase c{name, goodModule, goodInverter};
        change(c.module);
        cases.push_back(c);
    };
    auto withInverter = [&](const char* name, auto change) {
        BadCase c{name, goodModule, goodInverter};
        change(c.inverter);
        cases.push_back(c);
    };
    // The current coefficient is cleared too, as otherwise the current at 70 degrees would rise
    // above zero and still serve as a divisor.
    withModule("zero MPP current", [](ModuleRecord& m) { m.mppCurrentA = 0; m.currentTempCoeffPct = 0; });
    // 3% of 46.1 V is 1.383 V per degree, so 45 degrees above 25 take 62.2 V off the 37.78 V and
    // leave a negative voltage.
    withModule("MPP voltage falls below zero when hot", [](ModuleRecord& m) { m.voltageTempCoeffPct = -3; });
    withModule("infinite open-circuit voltage", [&](ModuleRecord& m) { m.openCircuitVoltageV = inf; });
    // Comparisons such as < or <= are false for NaN, so a test for "zero or less" alone would let
    // this one pass.
    withModule("NaN current coefficient", [](ModuleRecord& m) { m.currentTempCoeffPct = std::nan(""); });
    withInverter("infinite DC power", [&](InverterRecord& i) { i.maxDcPowerW = inf; });
    withInverter("NaN MPPT maximum", [](InverterRecord& i) { i.mpptMaxV = std::nan(""); });

    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A catalogue of just this pair, hence position 0 for both in the inputs. It looks at the
        // records inside c, which outlives it.
        const CatalogueView view{std::span(&c.inverter, 1), std::span(&c.module, 1)};
        SizingResult r;
        const SizingDisplay d = CalculateSizing(Inputs(0, 0, "-10", "70"), r, view);
        EXPECT_FALSE(d.moreInfoEnabled);
        EXPECT_EQ(d.panelsMaxText, "-");
        // The result is new for each case, so 0 is its initial value. Computed fields may be
        // stored only once the whole run has proved usable.
        EXPECT_EQ(r.vocHigh, 0) << "a failed run must not leave half-computed values";
    }
}

// A zero nominal power only matters while nominal power is used.
TEST(CalculateSizing, ZeroNominalPowerIsUnusableOnlyWhenUsed) {
    ModuleRecord module = kFixtureModules[kKtv330];
    module.nominalPowerW = 0;
    const CatalogueView view{std::span(&kFixtureInverters[kQuirvelTrv3300], 1), std::span(&module, 1)};
    SizingResult r;
    // Without nominal power the panel count divides by the power computed at the temperatures, so
    // the zero is not touched. The second call differs only in the flag, which makes that zero the
    // divisor.
    EXPECT_TRUE(CalculateSizing(Inputs(0, 0, "-10", "70"), r, view).moreInfoEnabled);
    EXPECT_FALSE(CalculateSizing(Inputs(0, 0, "-10", "70", true), r, view).moreInfoEnabled);
}

}  // namespace
}  // namespace tesvana
