// The extra figures of the user's own entries (installation/extras.h): the
// columns the tables keep them in after the record's, their Spanish labels
// and units, and the checks of an entry with them.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "catalogue/entry_checks.h"
#include "catalogue/records.h"
#include "catalogue/table_file.h"
#include "installation/extras.h"

namespace tesvana {

template <typename Record>
using ExtrasOf = std::conditional_t<std::is_same_v<Record, InverterRecord>, InverterExtras, ModuleExtras>;

// One extra figure as the form shows it and a message names it.
struct ExtraField {
    std::string_view name;   // the table's column, as in kInverterExtraColumns / kModuleExtraColumns
    std::string_view label;  // "Seguidores MPP" (UTF-8)
    std::string_view unit;   // "A", "°C"; "" for none
    bool flag = false;       // yes or no: a check box, 1 or 0 in the table
    bool count = false;      // a whole number
    std::string_view hint;   // the form's tool tip
};

std::span<const ExtraField> InverterExtraFields();
std::span<const ExtraField> ModuleExtraFields();
template <typename Record>
std::span<const ExtraField> ExtraFieldsOf() {
    if constexpr (std::is_same_v<Record, InverterRecord>) {
        return InverterExtraFields();
    } else {
        return ModuleExtraFields();
    }
}

// The extra columns of a table of that kind, in the order they are written.
template <typename Record>
std::span<const ExtraColumn> ExtraColumnsOf();

// Between the extras and a table's cells, in the order of ExtraColumnsOf.
ExtraCells CellsOf(const InverterExtras& extras);
ExtraCells CellsOf(const ModuleExtras& extras);
template <typename Record>
ExtrasOf<Record> ExtrasFromCells(const ExtraCells& cells);

// True when any figure is given (bifacial counts when set).
bool AnyGiven(const InverterExtras& extras);
bool AnyGiven(const ModuleExtras& extras);

// The label of an extra column in a message ("seguidores MPP", "NOCT"); an
// empty text for a name that is none.
std::string ExtraLabelInText(std::string_view column);

// The extras' findings for an entry: CheckExtras with what it needs of the record.
std::vector<FieldFinding> CheckEntryExtras(const InverterRecord& record, const InverterExtras& extras,
                                           char decimalSeparator);
std::vector<FieldFinding> CheckEntryExtras(const ModuleRecord& record, const ModuleExtras& extras,
                                           char decimalSeparator);

}  // namespace tesvana
