// What the main window has chosen, as the installation check follows it:
// the main window hands it over after every calculation.
#pragma once

#include <QString>
#include <optional>

#include "catalogue/catalogue.h"
#include "installation/extras.h"
#include "sizing/sizing.h"

namespace tesvana {

class OwnStore;

// Both entries (copied: the store may replace the tables they stand in),
// their list texts, their extra data when they are own entries, the latest
// result, what the latest calculation means (its temperatures as the numbers
// the main window read) and the lowest temperature as typed, which the
// check's own box starts from.
struct MainWindowChoice {
    std::optional<InverterRecord> inverter;  // empty: none chosen
    std::optional<ModuleRecord> module;
    QString inverterText, moduleText;
    std::optional<InverterExtras> inverterExtras;  // an own entry's, as stored
    std::optional<ModuleExtras> moduleExtras;
    SizingResult result;
    SizingOutcome sizing;
    QString tMinText;
};

// The choice at two table positions of `catalogue` (-1: none), whose own
// entries, after the built-in ones, are those of `store` (null: none).
MainWindowChoice ChoiceAt(const CatalogueView& catalogue, const OwnStore* store, int inverterIndex, int moduleIndex,
                          const SizingResult& result, const SizingOutcome& sizing, const QString& tMinText);

}  // namespace tesvana
