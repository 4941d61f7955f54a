// The string sizing calculation: one inverter, one PV module and two panel
// temperatures give the minimum and maximum modules per series string, the
// maximum strings in parallel and the maximum panels on the inverter.
//
// The main window hands in its inputs on every change; the calculation keeps
// its values in the window's SizingResult (read later by the report) and
// returns what the window shows. It knows nothing of windows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "catalogue/catalogue.h"

namespace tesvana {

struct SizingInputs {
    std::int32_t inverterIndex = 0;  // position in the inverter table
    std::int32_t moduleIndex = 0;    // position in the module table
    std::string tMinText;            // lowest panel temperature, °C (Windows-1252 text)
    std::string tMaxText;            // highest panel temperature, °C
    bool useNominalPower = false;    // size with nominalPowerW instead of pmppHigh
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

enum class ResultColour { Navy, Green, Red };

struct Rgb {
    int red, green, blue;
};
Rgb ToRgb(ResultColour colour);

// Why a run has no result. Data means the entries' own figures: a divisor
// that is not positive or a count too large to show, which only records
// other than the built-in ones can give.
enum class NoResult {
    None,
    TMinText,          // the lowest temperature is not a number
    TMaxText,          // the highest temperature is not a number
    TemperatureOrder,  // the lowest is above the highest
    TemperatureRange,  // outside -50..100 °C
    NoSuchEntry,       // a position outside the tables
    InverterUnusable,  // the inverter is marked unusable
    ModuleUnusable,    // the module is marked unusable
    Data,
};

// No colour means the label keeps the colour it has.
struct SizingDisplay {
    std::string seriesMinText;
    std::string seriesMaxText;
    std::string parallelMaxText;
    std::string panelsMaxText;
    std::optional<ResultColour> seriesMinColour;
    std::optional<ResultColour> seriesMaxColour;
    std::optional<ResultColour> parallelMaxColour;
    std::optional<ResultColour> panelsMaxColour;
    bool moreInfoEnabled = false;
    // What the run means, for those who do not see the colours: why it gave
    // no result (None after a valid run), and the two faults red marks.
    NoResult noResult = NoResult::None;
    bool seriesClash = false;   // the least series is above the most: both red
    bool noStringFits = false;  // not one string fits the inverter's current: red
};


// The first reason, in the order above, why these inputs give no result,
// with the temperatures as `stored` holds them after a run; None when the
// calculation proper may go ahead (it may still end in Data).
NoResult SizingFault(const SizingInputs& inputs, const SizingResult& stored, const CatalogueView& catalogue,
                     char decimalSeparator = '.');

// Runs the calculation on the entries at the two positions of `catalogue`.
// Never fails: unusable input (a text that does not convert, a temperature
// out of -50..100 or in the wrong order, an entry marked unusable, a
// position outside the tables, or data that would divide by a zero,
// negative or non-finite value) gives "-" four times and no colours.
SizingDisplay CalculateSizing(const SizingInputs& inputs, SizingResult& result,
                              const CatalogueView& catalogue = BuiltInCatalogue(),
                              char decimalSeparator = '.');

}  // namespace tesvana
