// The detailed report: the data-sheet values of the selected inverter and
// module, a few values derived from them and the four sizing results, as
// three titled sections of text lines. The report window shows them as a
// tree (each title a root, its lines below it), prints them and copies them.
//
// Every text is Windows-1252, as the catalogue's fields and the program's
// literals are ("Tensión" holds byte F3 for "ó"; "º" in the power lines
// is byte BA, U+00BA, not the degree sign). The window decodes the bytes.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "catalogue/records.h"
#include "sizing/sizing.h"

namespace tesvana {

struct ReportSection {
    std::string title;               // the root's text
    std::vector<std::string> lines;  // the detail lines, top to bottom
};

// The three sections in the order the tree shows them.
struct ReportTree {
    ReportSection inverter;  // "Inversor": 9 lines
    ReportSection module;    // "Módulo": 15 lines, or 13 without a power coefficient
    ReportSection array;     // "Conjunto": 4 lines

    std::array<const ReportSection*, 3> Sections() const { return {&inverter, &module, &array}; }
};

// Builds the report for one inverter, one module and the sizing result
// calculated with them. Pure: the same inputs always give the same tree; it
// checks nothing and is meant to be called after a valid calculation only.
// `decimalSeparator` is the user's and goes into every number with decimals.
//
// Number texts: data-sheet reals, temperatures and the four counts as
// GeneralNumberText (4000 -> "4000", 46.1 -> "46.1", 1.5 -> "1.5"); whole
// data-sheet integers as IntegerText; the derived values as TwoDecimalText,
// computed in extended precision and handed over unrounded.
//
// "Inversor":
//   Referencia: <maker> <model>
//   Potencia DC: <maxDcPowerW> vatios
//   Potencia AC: <nominalAcPowerW> vatios
//   Eficiencia europea: <euroEfficiencyPct>%
//   Rango MPPT: <mpptMinV> a <mpptMaxV> voltios
//   Tensión arranque DC: <startVoltageV> voltios
//   Tensión máxima DC: <maxDcVoltageV> voltios
//   Corriente máxima DC: <maxDcCurrentA> amperios          (one input)
//   Corriente máxima DC: <inputCount> entradas de <maxDcCurrentA / inputCount> amperios
//                                                          (any other count)
//       12 A, 2 inputs -> "Corriente máxima DC: 2 entradas de 6 amperios"
//       7 A, 3 inputs -> "... 3 entradas de 2.33333333333333 amperios"
//       (the quotient is rounded to double first; a count of 0 shows "INF")
//   Tipo: trifásico | monofásico                           (threePhase != 0 | == 0)
//
// "Módulo":
//   Referencia: <maker> <model>
//   Tipo: <technology>
//   Células: <cellCount> (<cellShape>)
//   Dimensiones: <lengthMm> x <widthMm> x <thicknessMm> mm
//   Peso: <weightKg> kg
//   MPPT: <mppVoltageV> voltios, <mppCurrentA> amperios
//   Tensión en circuito abierto: <openCircuitVoltageV> voltios
//   Corriente en cortocircuito: <shortCircuitCurrentA> amperios
//   Tensión máxima de trabajo: <maxSystemVoltageV> voltios
//   Potencia (<tMin>º): <pmppAtTmin> vatios (<100 x pmppAtTmin / nominalPowerW>%)
//                                                          (powerTempCoeffPct != 0)
//   Potencia (25º): <mppVoltageV x mppCurrentA> vatios
//   Potencia (<tMax>º): <pmppAtTmax> vatios (<100 x pmppAtTmax / nominalPowerW>%)
//                                                          (powerTempCoeffPct != 0)
//   Eficiencia: <efficiencyPct>%
//   Tolerancia: +<tolerancePlusPct>%, -<toleranceMinusPct>%
//   Factor de relleno: <(mppVoltageV x mppCurrentA) / (openCircuitVoltageV x shortCircuitCurrentA)>
//       37.78 V, 8.74 A -> "Potencia (25º): 330.2 vatios" (330.1972)
//       tMin -10, 330 W -> "Potencia (-10º): 368.57 vatios (111.69%)"
//       with ',' -> "MPPT: 37,78 voltios, 8,74 amperios", "Potencia (1,5º): ..."
//   The power lines keep the order tMin, 25, tMax whatever the temperatures;
//   the coefficient only decides whether the two outer ones are shown.
//
// "Conjunto":
//   Paneles en serie (mínimo): <seriesMin>
//   Paneles en serie (máximo): <seriesMax>
//   Ramas en paralelo (máximo): <parallelMax>
//   Paneles totales (máximo): <panelsMax> (<floor(panelsMax x nominalPowerW)> vatios)
//       10 panels of 330 W -> "Paneles totales (máximo): 10 (3300 vatios)"
//       The power is always from the nominal power, also when the sizing
//       divided by the power at the temperatures; the product is rounded
//       to double before it is rounded down.
ReportTree BuildReportTree(const InverterRecord& inverter, const ModuleRecord& module,
                           const SizingResult& result, char decimalSeparator = '.');

}  // namespace tesvana
