/*
 * Checks the texts BuildReportTree writes for an inverter, a module and the sizing result of that
 * pair. The tests start from the default records, change a value or two where needed, and compare
 * whole sections or single lines by zero-based position, so a line added to a section shifts the
 * positions in the tables here. Sized supplies a real sizing result, because the module's power
 * lines and the array section depend on it; one test fills the result by hand instead. Literals
 * with non-ASCII characters carry the _w1252 suffix, while plain ASCII ones are compared as they
 * stand.
 */
#include "report/report.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sizing/sizing_display.h"
#include "tests/support/report_fixture.h"
#include "text/windows1252.h"

namespace tesvana {
namespace {

using namespace report_testing;

// The sizing result of the default pair at the given temperatures, as the
// main window stores it before the report is opened.
SizingResult Sized(const InverterRecord& inverter, const ModuleRecord& module, const char* tMin,
                   const char* tMax, bool useNominalPower = false, char decimalSeparator = '.') {
    // The pair becomes a catalogue of one inverter and one module, which is why the inputs below
    // pick position 0 for both. The two arrays have to live until CalculateSizing returns.
    const InverterRecord inverters[] = {inverter};
    const ModuleRecord modules[] = {module};
    SizingResult result;
    const SizingDisplay display =
        CalculateSizing({0, 0, tMin, tMax, useNominalPower}, result, CatalogueView{inverters, modules},
                        decimalSeparator);
    // EXPECT and not ASSERT: the fatal form returns without a value and so does not compile in a
    // function that returns a SizingResult. After a failure the caller still goes on to build its
    // report.
    EXPECT_TRUE(display.moreInfoEnabled) << "the report is only built after a valid calculation";
    return result;
}

TEST(BuildReportTreeTest, DefaultPairAtMinusTenAndSeventy) {
    const InverterRecord inverter = DefaultInverter();
    const ModuleRecord module = DefaultModule();
    const ReportTree tree = BuildReportTree(inverter, module, Sized(inverter, module, "-10", "70"));

    EXPECT_EQ(tree.inverter.title, "Inversor");
    EXPECT_EQ(tree.module.title, "Módulo"_w1252);
    EXPECT_EQ(tree.array.title, "Conjunto");
    EXPECT_EQ(tree.inverter.lines, kDefaultInverterLines);
    EXPECT_EQ(tree.module.lines, kDefaultModuleLines);
    EXPECT_EQ(tree.array.lines, kDefaultArrayLines);

    // Compares addresses, not contents: Sections() has to point at the members of this very tree,
    // in the order inverter, module, array. The pointers are therefore of use only as long as the
    // tree exists.
    const auto sections = tree.Sections();
    EXPECT_EQ(sections[0], &tree.inverter);
    EXPECT_EQ(sections[1], &tree.module);
    EXPECT_EQ(sections[2], &tree.array);
}

// Both trees come from the same records and the same result, so a build that altered its input or
// carried something over to the next call would show up as a difference in the second tree.
TEST(BuildReportTreeTest, SameInputsGiveTheSameTree) {
    const InverterRecord inverter = DefaultInverter();
    const ModuleRecord module = DefaultModule();
    const SizingResult result = Sized(inverter, module, "-10", "70");
    const ReportTree first = BuildReportTree(inverter, module, result);
    const ReportTree second = BuildReportTree(inverter, module, result);
    EXPECT_EQ(first.inverter.lines, second.inverter.lines);
    EXPECT_EQ(first.module.lines, second.module.lines);
    EXPECT_EQ(first.array.lines, second.array.lines);
}

// One changed inverter value and the line it gives.
struct InverterCase {
    const char* name;
    std::function<void(InverterRecord&)> change;
    // Zero-based position under "Inversor": 0 is the reference, 3 the European efficiency, 7 the
    // DC current and 8 the type.
    std::size_t line;
    std::string expected;
};

TEST(BuildReportTreeTest, InverterLines) {
    // The current line divides the maximum by the number of inputs, 123 / 6 = 20.5, and names the
    // inputs only when there are several. The share is not cut to two decimals as the powers are:
    // 7 / 3 appears with 15 significant digits.
    const InverterCase cases[] = {
        {"one input shows the whole current", [](InverterRecord& r) { r.inputCount = 1; }, 7,
         "Corriente máxima DC: 12 amperios"_w1252},
        {"several inputs share the current", [](InverterRecord& r) { r.maxDcCurrentA = 123, r.inputCount = 6; },
         7, "Corriente máxima DC: 6 entradas de 20.5 amperios"_w1252},
        {"the share in general form", [](InverterRecord& r) { r.maxDcCurrentA = 7, r.inputCount = 3; }, 7,
         "Corriente máxima DC: 3 entradas de 2.33333333333333 amperios"_w1252},
        {"three-phase", [](InverterRecord& r) { r.threePhase = 1; }, 8, "Tipo: trifásico"_w1252},
        {"any non-zero flag is three-phase", [](InverterRecord& r) { r.threePhase = -1; }, 8,
         "Tipo: trifásico"_w1252},
        {"fractional data-sheet values", [](InverterRecord& r) { r.euroEfficiencyPct = 95.3; }, 3,
         "Eficiencia europea: 95.3%"},
        {"catalogue text as stored, blanks and accents included",
         [](InverterRecord& r) { FillText(r.maker, "Enertrón "_w1252), FillText(r.model, "Solete 2500"); }, 0,
         "Referencia: Enertrón  Solete 2500"_w1252},
    };
    const ModuleRecord module = DefaultModule();
    // Sized once, with the unchanged inverter. The lines under test come from the inverter record
    // alone, so the result need not match the changed record.
    const SizingResult result = Sized(DefaultInverter(), module, "-10", "70");
    for (const InverterCase& c : cases) {
        // A fresh copy for each case, so that one change does not carry over into the next.
        InverterRecord inverter = DefaultInverter();
        c.change(inverter);
        const ReportTree tree = BuildReportTree(inverter, module, result);
        // Fatal, because the next line indexes the vector and a short one would be read past its
        // end.
        ASSERT_EQ(tree.inverter.lines.size(), 9u) << c.name;
        EXPECT_EQ(tree.inverter.lines[c.line], c.expected) << c.name;
    }
}

// A changed module (and the temperatures it is sized at) and the lines under
// "Módulo" that it gives, from `first` on.
struct ModuleCase {
    const char* name;
    std::function<void(ModuleRecord&)> change;
    const char* tMin;
    const char* tMax;
    // Zero-based position of the first expected line. The expected lines are compared one after
    // another from there, so a case can check a single line or a run of neighbours.
    std::size_t first;
    std::vector<std::string> expected;
};

TEST(BuildReportTreeTest, ModuleLines) {
    // The percentages relate to the nominal 330 W, not to the 330.2 W computed for 25 degrees:
    // 324.58 / 330 = 98.36%. The power coefficient does not enter the figures: with +0.1 the
    // powers at -10 and 70 degrees are the ones the sizing derives from voltage and current. The
    // default minus tolerance is already 0, so clearing the plus one gives the case with both at
    // zero.
    const ModuleCase cases[] = {
        {"power lines keep the order tMin, 25, tMax", [](ModuleRecord&) {}, "30", "70", 9,
         {"Potencia (30º): 324.58 vatios (98.36%)"_w1252, "Potencia (25º): 330.2 vatios"_w1252,
          "Potencia (70º): 278.47 vatios (84.39%)"_w1252}},
        {"temperature with decimals in general form", [](ModuleRecord&) {}, "1.5", "70", 9,
         {"Potencia (1.5º): 356.14 vatios (107.92%)"_w1252}},
        {"a positive power coefficient shows the powers too",
         [](ModuleRecord& r) { r.powerTempCoeffPct = 0.1; }, "-10", "70", 9,
         {"Potencia (-10º): 368.57 vatios (111.69%)"_w1252, "Potencia (25º): 330.2 vatios"_w1252,
          "Potencia (70º): 278.47 vatios (84.39%)"_w1252}},
        {"zero tolerances", [](ModuleRecord& r) { r.tolerancePlusPct = 0; }, "-10", "70", 13,
         {"Tolerancia: +0%, -0%"}},
        {"both tolerances", [](ModuleRecord& r) { r.tolerancePlusPct = 3, r.toleranceMinusPct = 2.5; }, "-10",
         "70", 13, {"Tolerancia: +3%, -2.5%"}},
        // The derived values stay extended until they are written: in double,
        // 30.07 x 8.5 would round to just below 255.595 and show "255.59",
        // and 30 x 8.6 / 400 to just above 0.645 and show "0.65".
        {"power at 25 from the extended product",
         [](ModuleRecord& r) { r.mppVoltageV = 30.07, r.mppCurrentA = 8.5; }, "-10", "70", 10,
         {"Potencia (25º): 255.6 vatios"_w1252}},
        {"fill factor from the extended quotient",
         [](ModuleRecord& r) {
             // The fill factor is MPP voltage times MPP current over open-circuit voltage times
             // short-circuit current, here 258 / 400 = 0.645, right on the edge between two
             // roundings. All four values must change together to hit that edge.
             r.mppVoltageV = 30, r.mppCurrentA = 8.6, r.openCircuitVoltageV = 40, r.shortCircuitCurrentA = 10;
         },
         "-10", "70", 14, {"Factor de relleno: 0.64"}},
        {"integers and fractional dimensions",
         [](ModuleRecord& r) {
             // Shape, length and weight sit on neighbouring lines, 2 to 4, so one case covers
             // them. Only the length has a fraction; width and height stay without decimals beside
             // it.
             r.cellCount = 60, FillText(r.cellShape, "cuadrada"), r.lengthMm = 1640.5, r.weightKg = 18.6;
         },
         "-10", "70", 2, {"Células: 60 (cuadrada)"_w1252, "Dimensiones: 1640.5 x 992 x 40 mm", "Peso: 18.6 kg"}},
        {"thin-film technology text",
         [](ModuleRecord& r) { FillText(r.technology, "silicio amorfo (a-Si)"); }, "-10", "70", 1,
         {"Tipo: silicio amorfo (a-Si)"}},
    };
    const InverterRecord inverter = DefaultInverter();
    for (const ModuleCase& c : cases) {
        ModuleRecord module = DefaultModule();
        c.change(module);
        // Unlike the inverter cases, each module is sized again after its change and at its own
        // temperatures, since the power lines show what the sizing computed.
        const ReportTree tree = BuildReportTree(inverter, module, Sized(inverter, module, c.tMin, c.tMax));
        ASSERT_EQ(tree.module.lines.size(), 15u) << c.name;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(tree.module.lines[c.first + i], c.expected[i]) << c.name << ", line " << c.first + i;
        }
    }
}

// A coefficient of zero drops the two lines for tMin and tMax but keeps the one for 25 degrees, so
// the section shrinks from 15 lines to 13 and the lines after it move up.
TEST(BuildReportTreeTest, NoPowerCoefficientLeavesOnlyThePowerAt25) {
    const InverterRecord inverter = DefaultInverter();
    ModuleRecord module = DefaultModule();
    module.powerTempCoeffPct = 0;
    const ReportTree tree = BuildReportTree(inverter, module, Sized(inverter, module, "-10", "70"));

    std::vector<std::string> expected = kDefaultModuleLines;
    // The later position goes first. Erasing 9 before 11 would shift the rest down by one, and 11
    // would then hit the efficiency line.
    expected.erase(expected.begin() + 11);  // "Potencia (70º): ..."
    expected.erase(expected.begin() + 9);   // "Potencia (-10º): ..."
    EXPECT_EQ(tree.module.lines, expected);
    EXPECT_EQ(tree.module.lines.size(), 13u);
}

TEST(BuildReportTreeTest, CommaSeparatorInEveryNumberWithDecimals) {
    InverterRecord inverter = DefaultInverter();
    // 7 A over 3 inputs gives a current with decimals, so the inverter section has a separator to
    // show too.
    inverter.maxDcCurrentA = 7;
    inverter.inputCount = 3;
    const ModuleRecord module = DefaultModule();
    // The separator is needed twice: Sized reads "-1,5" with it and BuildReportTree writes with
    // it. Whole numbers such as 1000 stay without one, and the comma between voltage and current
    // in the MPPT line is plain text.
    const ReportTree tree =
        BuildReportTree(inverter, module, Sized(inverter, module, "-1,5", "70", false, ','), ',');

    EXPECT_EQ(tree.inverter.lines[7], "Corriente máxima DC: 3 entradas de 2,33333333333333 amperios"_w1252);
    const std::vector<std::string> expectedModule = {
        "Referencia: Quirvel KTV-330-6MA",
        "Tipo: monocristalino",
        "Células: 72 (pseudocuadrada)"_w1252,
        "Dimensiones: 1956 x 992 x 40 mm",
        "Peso: 24 kg",
        "MPPT: 37,78 voltios, 8,74 amperios",
        "Tensión en circuito abierto: 46,1 voltios"_w1252,
        "Corriente en cortocircuito: 9,36 amperios",
        "Tensión máxima de trabajo: 1000 voltios"_w1252,
        "Potencia (-1,5º): 359,4 vatios (108,91%)"_w1252,
        "Potencia (25º): 330,2 vatios"_w1252,
        "Potencia (70º): 278,47 vatios (84,39%)"_w1252,
        "Eficiencia: 17%",
        "Tolerancia: +1,5%, -0%",
        "Factor de relleno: 0,77",
    };
    EXPECT_EQ(tree.module.lines, expectedModule);
}

// The total power is the panels times the nominal power, whichever power
// the sizing divided by.
TEST(BuildReportTreeTest, TotalPowerAlwaysFromTheNominalPower) {
    const InverterRecord inverter = DefaultInverter();
    const ModuleRecord module = DefaultModule();
    const struct {
        bool useNominalPower;
        const char* expected;
    } cases[] = {
        // 4000 / 368.57 W at -10 °C: 10 panels, shown with 10 x 330 W.
        {false, "Paneles totales (máximo): 10 (3300 vatios)"_w1252},
        // 4000 / 330 W: 12 panels.
        {true, "Paneles totales (máximo): 12 (3960 vatios)"_w1252},
    };
    for (const auto& c : cases) {
        // The flag changes the panel count through the sizing only; BuildReportTree is not told of
        // it.
        const ReportTree tree =
            BuildReportTree(inverter, module, Sized(inverter, module, "-10", "70", c.useNominalPower));
        ASSERT_EQ(tree.array.lines.size(), 4u);
        EXPECT_EQ(tree.array.lines[3], c.expected) << "nominal power ticked: " << c.useNominalPower;
    }
}

TEST(BuildReportTreeTest, TotalPowerIsRoundedDown) {
    ModuleRecord module = DefaultModule();
    module.nominalPowerW = 172.5;
    // Filled by hand so that the panel count is fixed at 3 whatever the sizing rules are. 3 x
    // 172.5 = 517.5 W must show as 517, where rounding to nearest could give 518.
    SizingResult result;
    result.seriesMin = 2;
    result.seriesMax = 3;
    result.parallelMax = 1;
    result.panelsMax = 3;
    const ReportTree tree = BuildReportTree(DefaultInverter(), module, result);
    const std::vector<std::string> expected = {
        "Paneles en serie (mínimo): 2"_w1252,
        "Paneles en serie (máximo): 3"_w1252,
        "Ramas en paralelo (máximo): 1"_w1252,
        "Paneles totales (máximo): 3 (517 vatios)"_w1252,
    };
    EXPECT_EQ(tree.array.lines, expected);
}

}  // namespace
}  // namespace tesvana
