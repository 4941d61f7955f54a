// The two built-in catalogues, compiled into the program, and the view
// through which the calculation and the report read a catalogue.
//
// An entry is addressed only by its position; the lists of the main window
// hold the entries in table order, so a list position is a table position.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "catalogue/records.h"

namespace tesvana {

inline constexpr std::size_t kInverterCount = 279;
inline constexpr std::size_t kModuleCount = 955;

extern const InverterRecord InverterCatalogue[kInverterCount];
extern const ModuleRecord ModuleCatalogue[kModuleCount];

// List texts of the entries selected when the program starts.
inline constexpr std::string_view kDefaultInverterText = "PowerOne/Quirvel TRV-3300-OUTD-ES";
inline constexpr std::string_view kDefaultModuleText = "Quirvel KTV-330-6MA";

// A pair of tables: the built-in ones, or small fixtures in tests.
struct CatalogueView {
    std::span<const InverterRecord> inverters;
    std::span<const ModuleRecord> modules;
};

CatalogueView BuiltInCatalogue();

// The text under which an entry is listed: maker, one blank, model, each up
// to its NUL, nothing trimmed. Windows-1252, like the fields.
std::string ListText(const InverterRecord& record);
std::string ListText(const ModuleRecord& record);

}  // namespace tesvana
