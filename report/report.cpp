/*
 * Turns two catalogue records and a sizing result into three titled lists of text lines.
 * BuildReportTree passes the records, the result and the decimal separator down to one function
 * per section. Each of these binds the separator in small lambdas that write numbers, then joins
 * the pieces of a line with Line. The order in which lines are added is the order in which they
 * are shown.
 */
#include "report/report.h"

#include <cmath>
#include <initializer_list>
#include <string_view>

#include "numeric/extended.h"
#include "numeric/general_number_text.h"
#include "numeric/two_decimal_text.h"
#include "text/windows1252.h"

namespace tesvana {

namespace {

using X = Extended;

// Joins the pieces of one line. A literal with a letter beyond ASCII is
// written _w1252, which makes its Windows-1252 bytes.
std::string Line(std::initializer_list<std::string_view> pieces) {
    // Many pieces view temporary strings, such as those number() returns, which live only until
    // the caller's full expression ends. The bytes are therefore copied here and no view is kept.
    std::string line;
    for (std::string_view piece : pieces) line += piece;
    return line;
}

std::vector<std::string> InverterLines(const InverterRecord& inverter, char sep) {
    auto number = [sep](double value) { return GeneralNumberText(value, sep); };
    std::vector<std::string> lines;
    lines.push_back(Line({"Referencia: ", FieldText(inverter.maker), " ", FieldText(inverter.model)}));
    lines.push_back(Line({"Potencia DC: ", number(inverter.maxDcPowerW), " vatios"}));
    lines.push_back(Line({"Potencia AC: ", number(inverter.nominalAcPowerW), " vatios"}));
    lines.push_back(Line({"Eficiencia europea: ", number(inverter.euroEfficiencyPct), "%"}));
    lines.push_back(
        Line({"Rango MPPT: ", number(inverter.mpptMinV), " a ", number(inverter.mpptMaxV), " voltios"}));
    lines.push_back(Line({"Tensión arranque DC: "_w1252, number(inverter.startVoltageV), " voltios"}));
    lines.push_back(Line({"Tensión máxima DC: "_w1252, number(inverter.maxDcVoltageV), " voltios"}));
    // Both branches add one line, so the section's length does not depend on the input count. A
    // count other than exactly 1 takes the division; with 0 A and 0 inputs the quotient is NaN and
    // shows as "NAN".
    if (inverter.inputCount == 1.0) {
        lines.push_back(Line({"Corriente máxima DC: "_w1252, number(inverter.maxDcCurrentA), " amperios"}));
    } else {
        // The data sheet gives the current of all inputs together.
        const double perInput = (X(inverter.maxDcCurrentA) / X(inverter.inputCount)).ToDouble();
        lines.push_back(Line({"Corriente máxima DC: "_w1252, number(inverter.inputCount), " entradas de ",
                              number(perInput), " amperios"}));
    }
    lines.push_back(Line({"Tipo: ", inverter.threePhase != 0 ? "trifásico"_w1252 : "monofásico"_w1252}));
    return lines;
}

std::vector<std::string> ModuleLines(const ModuleRecord& module, const SizingResult& result, char sep) {
    auto number = [sep](double value) { return GeneralNumberText(value, sep); };
    auto twoDecimals = [sep](X value) { return TwoDecimalText(value, sep); };

    // Derived values stay extended until they are written.
    const X powerAt25 = X(module.mppVoltageV) * X(module.mppCurrentA);
    // A ratio, not a percentage: 330.1972 W over 46.1 V x 9.3 A (428.73) is about 0.7702, written
    // as 0.77.
    const X fillFactor = powerAt25 / (X(module.openCircuitVoltageV) * X(module.shortCircuitCurrentA));
    auto percentOfNominal = [&module](double power) { return X(100) * X(power) / X(module.nominalPowerW); };

    // "Potencia (-10º): 368.57 vatios (111.69%)"
    auto powerAt = [&](double t, double power) {
        // The power comes from the sizing already rounded to double, and widening it is exact. The
        // percentage is worked out from that double, not from the two-decimal text beside it.
        return Line({"Potencia (", number(t), "º): "_w1252, twoDecimals(X(power)), " vatios (",
                     twoDecimals(percentOfNominal(power)), "%)"});
    };
    // Modules without a power coefficient in their data sheet show no powers
    // at the two temperatures; the values themselves do not use it.
    const bool powersAtTemperatures = module.powerTempCoeffPct != 0;

    std::vector<std::string> lines;
    lines.push_back(Line({"Referencia: ", FieldText(module.maker), " ", FieldText(module.model)}));
    lines.push_back(Line({"Tipo: ", FieldText(module.technology)}));
    lines.push_back(
        Line({"Células: "_w1252, IntegerText(module.cellCount), " (", FieldText(module.cellShape), ")"}));
    lines.push_back(Line({"Dimensiones: ", number(module.lengthMm), " x ", number(module.widthMm), " x ",
                          number(module.thicknessMm), " mm"}));
    lines.push_back(Line({"Peso: ", number(module.weightKg), " kg"}));
    lines.push_back(
        Line({"MPPT: ", number(module.mppVoltageV), " voltios, ", number(module.mppCurrentA), " amperios"}));
    lines.push_back(Line({"Tensión en circuito abierto: "_w1252, number(module.openCircuitVoltageV), " voltios"}));
    lines.push_back(Line({"Corriente en cortocircuito: ", number(module.shortCircuitCurrentA), " amperios"}));
    lines.push_back(
        Line({"Tensión máxima de trabajo: "_w1252, IntegerText(module.maxSystemVoltageV), " voltios"}));
    // The label and the power must come from the same run. A run without a result still stores its
    // new temperatures but keeps the older powers, so after one this line would pair a new tMin
    // with an old pmppAtTmin.
    if (powersAtTemperatures) lines.push_back(powerAt(result.tMin, result.pmppAtTmin));
    lines.push_back(Line({"Potencia (25º): "_w1252, twoDecimals(powerAt25), " vatios"}));
    if (powersAtTemperatures) lines.push_back(powerAt(result.tMax, result.pmppAtTmax));
    lines.push_back(Line({"Eficiencia: ", number(module.efficiencyPct), "%"}));
    // The signs are literals, so both tolerances are expected as magnitudes: 3 gives "-3%", while
    // a stored -3 would give "--3%".
    lines.push_back(Line({"Tolerancia: +", number(module.tolerancePlusPct), "%, -",
                          number(module.toleranceMinusPct), "%"}));
    lines.push_back(Line({"Factor de relleno: ", twoDecimals(fillFactor)}));
    return lines;
}

std::vector<std::string> ArrayLines(const ModuleRecord& module, const SizingResult& result, char sep) {
    auto number = [sep](double value) { return GeneralNumberText(value, sep); };
    // Always the nominal power, even when the sizing divided by pmppHigh.
    const double panelsPower = std::floor((X(result.panelsMax) * X(module.nominalPowerW)).ToDouble());
    // A valid run can still have seriesMin above seriesMax, or parallelMax at 0. The figures are
    // shown as they stand, because the flags for those two cases are in SizingOutcome, which is
    // not passed here. The watts are rounded down: 7 panels of 327.5 W make 2292.5, shown as 2292.
    return {
        Line({"Paneles en serie (mínimo): "_w1252, number(result.seriesMin)}),
        Line({"Paneles en serie (máximo): "_w1252, number(result.seriesMax)}),
        Line({"Ramas en paralelo (máximo): "_w1252, number(result.parallelMax)}),
        Line({"Paneles totales (máximo): "_w1252, number(result.panelsMax), " (", number(panelsPower), " vatios)"}),
    };
}

}  // namespace

ReportTree BuildReportTree(const InverterRecord& inverter, const ModuleRecord& module, const SizingResult& result,
                           char decimalSeparator) {
    // Titles and lines are owned strings, so the tree stays usable after the records and the
    // result are gone.
    ReportTree tree;
    tree.inverter = {"Inversor", InverterLines(inverter, decimalSeparator)};
    tree.module = {"Módulo"_w1252, ModuleLines(module, result, decimalSeparator)};
    tree.array = {"Conjunto", ArrayLines(module, result, decimalSeparator)};
    return tree;
}

}  // namespace tesvana
