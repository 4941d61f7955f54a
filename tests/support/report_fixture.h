// The default inverter and module with every value the report shows, and the
// report they give at -10 and 70 °C, for the report's tests.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "tests/support/fixture_catalogue.h"
#include "text/windows1252.h"

namespace tesvana::report_testing {

// The fixture catalogue's default pair, with the rest of their data sheets.
inline InverterRecord DefaultInverter() {
    // The sheet replaces the builder's figures, so the AC power and efficiency are stated again
    // even though they equal them; left out, they would be 0. A threePhase of 0 gives the
    // "monofásico" line, while auxFigure appears in none of the expected lines.
    return testing::WithSheet(testing::kFixtureInverters[testing::kQuirvelTrv3300],
                              {.nominalAcPowerW = 3600, .auxFigure = 3300, .euroEfficiencyPct = 95, .threePhase = 0});
}

inline ModuleRecord DefaultModule() {
    // The nonzero power coefficient is what calls for all 15 lines of kDefaultModuleLines.
    return testing::WithSheet(testing::kFixtureModules[testing::kKtv330],
                              {.tolerancePlusPct = 1.5,
                               .toleranceMinusPct = 0,
                               .powerTempCoeffPct = -0.4,
                               .country = "España"_w1252,
                               .cellMaker = "Quirvel",
                               .efficiencyPct = 17,
                               .technology = "monocristalino",
                               .cellCount = 72,
                               .cellShape = "pseudocuadrada",
                               .lengthMm = 1956,
                               .widthMm = 992,
                               .thicknessMm = 40,
                               .frame = "aluminio anodizado",
                               .connector = "MC4",
                               .weightKg = 24});
}

// Windows-1252, as the report builds them.
inline const std::vector<std::string> kDefaultInverterLines = {
    "Referencia: PowerOne/Quirvel TRV-3300-OUTD-ES",
    "Potencia DC: 4000 vatios",
    "Potencia AC: 3600 vatios",
    "Eficiencia europea: 95%",
    "Rango MPPT: 90 a 580 voltios",
    "Tensión arranque DC: 200 voltios"_w1252,
    "Tensión máxima DC: 600 voltios"_w1252,
    "Corriente máxima DC: 2 entradas de 6 amperios"_w1252,
    "Tipo: monofásico"_w1252,
};

// The temperature shifts scale with Voc and Isc, not with the MPP values. At -10º, 35 degrees
// below 25, the voltage is 37.78 + 46.1 * 0.0032 * 35 = 42.94 V and the current 8.74 - 9.36 *
// 0.00048 * 35 = 8.58 A, together 368.57 W. The percentage is taken of the nominal 330 W, but the
// fill factor uses the MPP product: 330.2 / (46.1 * 9.36) = 0.765, shown as 0.77.
inline const std::vector<std::string> kDefaultModuleLines = {
    "Referencia: Quirvel KTV-330-6MA",
    "Tipo: monocristalino",
    "Células: 72 (pseudocuadrada)"_w1252,
    "Dimensiones: 1956 x 992 x 40 mm",
    "Peso: 24 kg",
    "MPPT: 37.78 voltios, 8.74 amperios",
    "Tensión en circuito abierto: 46.1 voltios"_w1252,
    "Corriente en cortocircuito: 9.36 amperios",
    "Tensión máxima de trabajo: 1000 voltios"_w1252,
    "Potencia (-10º): 368.57 vatios (111.69%)"_w1252,
    "Potencia (25º): 330.2 vatios"_w1252,
    "Potencia (70º): 278.47 vatios (84.39%)"_w1252,
    "Eficiencia: 17%",
    "Tolerancia: +1.5%, -0%",
    "Factor de relleno: 0.77",
};

// The maxima are separate limits and do not multiply: 2 strings of 10 would be 20 panels, yet the
// total is 10. Ten panels at -10º give 3686 W, within the inverter's 4000 W, and eleven would give
// 4054 W. The 3300 W shown is 10 times the nominal 330 W.
inline const std::vector<std::string> kDefaultArrayLines = {
    "Paneles en serie (mínimo): 6"_w1252,
    "Paneles en serie (máximo): 10"_w1252,
    "Ramas en paralelo (máximo): 2"_w1252,
    "Paneles totales (máximo): 10 (3300 vatios)"_w1252,
};

}  // namespace tesvana::report_testing
