// What a sizing run means, before anything is shown or said of it: its four
// counts, the limits that give the series counts, its two faults, or why it
// gave no result.
#pragma once

#include <optional>

namespace tesvana {

// Why a run has no result, in the order in which they are looked for. Data
// means the entries' own figures: a divisor that is not positive or a count
// too large to show, which only records other than the built-in ones can give.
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

// The limit that gives the least modules in series: the MPPT range's minimum
// or the start voltage (the start voltage when both give the same).
enum class SeriesMinLimit { MpptMinimum, StartVoltage };

// The limit that gives the most: the lower of the inverter's and the
// module's voltage limits, the MPPT range's maximum (when it gives fewer),
// or the panels the inverter takes, to which the series is clamped.
enum class SeriesMaxLimit { VoltageLimit, MpptMaximum, PanelsMax };

// What a run means. After a run with a result the counts are those kept in
// SizingResult; after one without, they are zero and noResult says why.
struct SizingOutcome {
    NoResult noResult = NoResult::None;
    double seriesMin = 0;    // modules
    double seriesMax = 0;    // modules
    double parallelMax = 0;  // strings
    double panelsMax = 0;    // modules
    SeriesMinLimit seriesMinLimit = SeriesMinLimit::StartVoltage;
    SeriesMaxLimit seriesMaxLimit = SeriesMaxLimit::VoltageLimit;
    bool seriesClash = false;   // the least series is above the most
    bool noStringFits = false;  // not one string fits the inverter's current
    // What the run was made with: the temperatures as stored, the power.
    double tMin = 0;
    double tMax = 0;
    bool useNominalPower = false;
    // What each temperature text converted to in this run; empty where it
    // did not (the stored value was kept). SizeStrings gives both.
    std::optional<double> tMinConverted, tMaxConverted;

    bool HasResult() const { return noResult == NoResult::None; }
};

}  // namespace tesvana
