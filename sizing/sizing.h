// The string sizing calculation: one inverter, one PV module and two panel
// temperatures give the minimum and maximum modules per series string, the
// maximum strings in parallel and the maximum panels on the inverter.
//
// Two ways in. SizeStrings takes the temperatures as numbers, for those who
// have them (the installation check), and returns what the run means
// (sizing_outcome.h). CalculateSizing is the main window's: it takes the two
// temperature texts as the window holds them, converts each once, runs
// SizeStrings and returns what the window shows, made from that meaning
// (sizing_display.h), which it carries for what is said of the run
// (results_in_words.h). Both keep their values in a SizingResult, read later
// by the report. It knows nothing of windows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "catalogue/catalogue.h"
#include "sizing/sizing_display.h"
#include "sizing/sizing_outcome.h"

namespace tesvana {

struct SizingInputs {
    std::int32_t inverterIndex = 0;  // position in the inverter table
    std::int32_t moduleIndex = 0;    // position in the module table
    std::string tMinText;            // lowest panel temperature, °C (Windows-1252 text)
    std::string tMaxText;            // highest panel temperature, °C
    bool useNominalPower = false;    // size with nominalPowerW instead of pmppHigh
};

// The same inputs with the temperatures as numbers.
struct SizingFigures {
    std::int32_t inverterIndex = 0;
    std::int32_t moduleIndex = 0;
    double tMin = 0;  // °C
    double tMax = 0;  // °C
    bool useNominalPower = false;
};

// Kept from run to run and never reset: all zero before the first run. An
// invalid run leaves vocHigh..parallelMax as the latest valid run left them;
// a temperature text that fails to convert leaves its stored value.
struct SizingResult {
    std::int32_t inverterIndex = 0;
    std::int32_t moduleIndex = 0;
    double vocHigh = 0;            // V, larger open-circuit voltage of tMin/tMax
    double vocLow = 0;             // V, the smaller one
    double vmppAtTmin = 0;         // V
    double vmppAtTmax = 0;         // V
    double imppAtTmin = 0;         // A
    double imppAtTmax = 0;         // A
    double pmppAtTmin = 0;         // W
    double pmppAtTmax = 0;         // W
    double peakModuleVoltage = 0;  // V, larger of vocHigh and vmppHigh
    double vmppHigh = 0;           // V
    double vmppLow = 0;            // V
    double imppHigh = 0;           // A
    double pmppHigh = 0;           // W
    double seriesMax = 0;          // modules, after the clamp to panelsMax
    double seriesMin = 0;          // modules
    double panelsMax = 0;          // modules
    double parallelMax = 0;        // strings
    double tMin = 0;               // °C, as last converted
    double tMax = 0;               // °C, as last converted
    bool valid = false;
};

// Runs the calculation on the entries at the two positions of `catalogue`
// with the two temperatures as numbers, into `result`. Never fails: a
// temperature out of -50..100 or in the wrong order, a position outside the
// tables, an entry marked unusable or data that would divide by a zero,
// negative or non-finite value give no result, and leave the computed
// fields of `result` as they were.
SizingOutcome SizeStrings(const SizingFigures& figures, SizingResult& result,
                          const CatalogueView& catalogue = BuiltInCatalogue());

// The main window's run: each temperature text converted once by the
// temperature text rule in `decimalSeparator`; one that does not convert
// keeps its stored value and the run gives no result. Then as SizeStrings,
// and the display of its outcome in the same separator.
SizingDisplay CalculateSizing(const SizingInputs& inputs, SizingResult& result,
                              const CatalogueView& catalogue = BuiltInCatalogue(), char decimalSeparator = '.');

}  // namespace tesvana
