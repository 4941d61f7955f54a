// Figures of a data sheet that the catalogue's records do not carry but the
// installation check needs: how the inverter's inputs are grouped into MPP
// trackers and what each tracker takes, and the module's cell temperature
// in the sun, its series fuse rating and whether it is bifacial.
//
// An empty figure is one the user has not given. The user's own entries
// keep them beside the record; for the built-in ones the user types them
// in the check.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "catalogue/entry_checks.h"

namespace tesvana {

struct InverterExtras {
    std::optional<double> trackers;                    // MPP trackers, a whole number
    std::optional<double> maxCurrentPerTrackerA;       // A, operating input current of one tracker
    std::optional<double> maxShortCircuitPerTrackerA;  // A, short-circuit current one tracker withstands
    bool operator==(const InverterExtras&) const = default;
};

struct ModuleExtras {
    std::optional<double> noctC;           // °C, nominal operating cell temperature
    std::optional<double> maxSeriesFuseA;  // A, maximum series fuse rating
    bool bifacial = false;
    bool operator==(const ModuleExtras&) const = default;
};

// The values assumed where a figure is not given.
inline constexpr double kAssumedNoctC = 45;
inline constexpr double kDefaultKi = 1.25;

// The impossible values among the extras an entry is given with (a tracker
// count that is not a whole number from 1, a current not above zero, a NOCT
// outside 20 to 100 °C) and the unusual ones (more trackers than inputs).
// Field names are the table's column names; figures in the messages use
// `decimalSeparator`.
std::vector<FieldFinding> CheckExtras(const InverterExtras& extras, double inputCount, char decimalSeparator = ',');
std::vector<FieldFinding> CheckExtras(const ModuleExtras& extras, char decimalSeparator = ',');

// The columns in which the user's tables keep the extras, after the record's
// own, in this order. Each may be absent from a file; an empty cell is a
// figure not given. "bifacial" holds 1 or 0.
inline constexpr const char* kInverterExtraColumns[] = {"trackers", "maxCurrentPerTrackerA",
                                                        "maxShortCircuitPerTrackerA"};
inline constexpr const char* kModuleExtraColumns[] = {"noctC", "maxSeriesFuseA", "bifacial"};

}  // namespace tesvana
