// The installation check: a layout of strings (Ns modules in series, Np
// strings on each MPP tracker, Nt trackers used) checked against every limit
// of the inverter and the module at the site's temperatures, as a careful
// designer checks it before buying. It stands beside the sizing and changes
// nothing of it; the sizing's own figures for the same cell temperatures
// come with it, so the two can be compared.
//
// Plain doubles: these are data-sheet figures checked against limits.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/records.h"
#include "installation/installation_input.h"
#include "sizing/sizing.h"

namespace tesvana {

// The checks, in the order of the check table (installation_check.cpp),
// which gives each its name, its title, how it is computed and its sentence.
enum class CheckId {
    VocMax,      // the string's open-circuit voltage at the record low, against the inverter
    VocModule,   // the same, against the module's maximum system voltage
    VmpMin,      // the string's MPP voltage on the hottest day, against the MPP range
    VmpStart,    // the same, against the start voltage
    VmpMax,      // the string's MPP voltage at the record low, against the MPP range
    IscTracker,  // Np × KI × Isc against the tracker's short-circuit rating
    ImpTracker,  // Np × Imp against the tracker's operating current
    Fuses,       // (Np − 1) × KI × Isc against the module's series fuse rating
    DcAcRatio,   // the array's power over the inverter's AC power
    DcPower,     // the array's power against the inverter's maximum DC power
    Trackers,    // trackers used against the inverter's
};
// The rows of the check table.
extern const int kCheckCount;

enum class Verdict { Correct, Warning, Wrong, NoData };

// What names a check and how its figures are written, from its row.
struct CheckDefinition {
    CheckId id;
    std::string_view key;    // its name for scripts: "voc_max"
    std::string_view title;  // what it compares: "Tensión en vacío de la serie en frío, ante el inversor"
    std::string_view unit;   // after its figure and limit: " V", " A", " W" or none
    int decimals;            // of its figure and limit in words
    bool lowerBound;         // its limit is a minimum, not a maximum
};
const CheckDefinition& DefinitionOf(CheckId id);

struct InstallationCheck {
    CheckId id = CheckId::VocMax;
    std::optional<double> value;  // the computed figure
    std::optional<double> limit;  // the limit it is held against
    std::optional<double> lowerLimit;  // the DC/AC ratio's lower bound
    // Empty when a field it needs is typed wrongly: it then shows no verdict.
    std::optional<Verdict> verdict;
    bool limitEstimated = false;  // the limit is an estimate or assumed
    std::string sentence;         // Spanish, UTF-8: what it means and what to change
};

struct InstallationReport {
    // The site and the layout as checked: the trackers used are the
    // inverter's trackers when not given.
    std::optional<double> ambientMinC, ambientMaxC;
    std::optional<double> modulesPerString, stringsPerTracker, trackersUsed;
    std::optional<double> cellMinC;  // °C: the record low, at dawn, with no sun
    std::optional<double> cellMaxC;  // °C: the hottest day's ambient plus the sun's heating
    double ki = kDefaultKi;
    bool noctAssumed = false;              // NOCT not given: 45 °C taken
    bool trackersAssumed = false;          // trackers not given: one per input taken
    bool currentPerTrackerEstimated = false;  // the total DC current shared out
    std::vector<InputFault> faults;
    std::vector<InstallationCheck> checks;  // kCheckCount, in CheckId order
    // The sizing's own run with the two cell temperatures as panel
    // temperatures; noResult says why it has no figures.
    SizingOutcome sizing;
    bool sizingRun = false;  // false: the cell temperatures are not known
};

InstallationReport CheckInstallation(const InverterRecord& inverter, const ModuleRecord& module,
                                     const InstallationInput& input, char decimalSeparator = ',');

// True when any check is incorrecto: the layout must not be built.
bool AnyWrong(const InstallationReport& report);

}  // namespace tesvana
