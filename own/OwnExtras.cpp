/*
 * Describes the extra figures of each kind in one constant array, from which the table columns are
 * derived. Position is what ties the parts together: CellsOf and ExtrasFromCells reach the figures
 * by index, so a field moved in an array must be moved in both of them as well. The remaining
 * functions look up a label for a message, tell whether any figure is given, and pass an entry's
 * figures on to CheckExtras.
 */
#include "own/OwnExtras.h"

#include <array>
#include <iterator>

namespace tesvana {

namespace {

constexpr std::array<ExtraField, 3> kInverterExtras = {{
    {kInverterExtraColumns[0], "Seguidores MPP", "", false, true,
     "Entradas con seguimiento MPP propio; vacío: tantos como entradas DC"},
    {kInverterExtraColumns[1], "Corriente máx. por seguidor", "A", false, false,
     "Corriente de entrada máxima de un seguidor; vacío: se estima la corriente DC máxima entre los seguidores"},
    {kInverterExtraColumns[2], "Cortocircuito máx. por seguidor", "A", false, false,
     "Corriente de cortocircuito máxima que admite un seguidor; vacío: no se comprueba"},
}};
constexpr std::array<ExtraField, 3> kModuleExtras = {{
    {kModuleExtraColumns[0], "NOCT", "°C", false, false,
     "Temperatura de la célula en condiciones nominales de funcionamiento; vacío: se supone 45 °C"},
    {kModuleExtraColumns[1], "Fusible máx. en serie", "A", false, false,
     "Corriente máxima del fusible en serie que admite el módulo; vacío: no se comprueba"},
    {kModuleExtraColumns[2], "Bifacial", "", true, false, "Marcado: el módulo capta luz por las dos caras"},
}};
// A column added on one side only stops the build here instead of shifting cells at run time. The
// order of the fields is not checked.
static_assert(std::size(kInverterExtraColumns) == kInverterExtras.size());
static_assert(std::size(kModuleExtraColumns) == kModuleExtras.size());

template <std::size_t N>
constexpr std::array<ExtraColumn, N> Columns(const std::array<ExtraField, N>& fields) {
    std::array<ExtraColumn, N> columns{};
    for (std::size_t i = 0; i < N; ++i) columns[i] = ExtraColumn{fields[i].name, fields[i].flag};
    return columns;
}
// Built at compile time with static storage, so the spans handed out by ExtraColumnsOf stay valid
// for the whole program.
constexpr auto kInverterColumns = Columns(kInverterExtras);
constexpr auto kModuleColumns = Columns(kModuleExtras);

}  // namespace

std::span<const ExtraField> InverterExtraFields() { return kInverterExtras; }
std::span<const ExtraField> ModuleExtraFields() { return kModuleExtras; }

template <>
std::span<const ExtraColumn> ExtraColumnsOf<InverterRecord>() {
    return kInverterColumns;
}
template <>
std::span<const ExtraColumn> ExtraColumnsOf<ModuleRecord>() {
    return kModuleColumns;
}

ExtraCells CellsOf(const InverterExtras& extras) {
    return {extras.trackers, extras.maxCurrentPerTrackerA, extras.maxShortCircuitPerTrackerA};
}

ExtraCells CellsOf(const ModuleExtras& extras) {
    // A module that is not bifacial is written as 0, not as an empty cell; both read back as
    // false.
    return {extras.noctC, extras.maxSeriesFuseA, extras.bifacial ? 1.0 : 0.0};
}

template <>
InverterExtras ExtrasFromCells<InverterRecord>(const ExtraCells& cells) {
    InverterExtras extras;
    // Cells of any other count, an empty list included, leave the extras at their defaults, so no
    // index goes past the end.
    if (cells.size() == kInverterExtras.size()) {
        extras.trackers = cells[0];
        extras.maxCurrentPerTrackerA = cells[1];
        extras.maxShortCircuitPerTrackerA = cells[2];
    }
    return extras;
}

template <>
ModuleExtras ExtrasFromCells<ModuleRecord>(const ExtraCells& cells) {
    ModuleExtras extras;
    if (cells.size() == kModuleExtras.size()) {
        extras.noctC = cells[0];
        extras.maxSeriesFuseA = cells[1];
        // An empty cell counts as 0 and gives false; any number but 0 gives true.
        extras.bifacial = cells[2].value_or(0) != 0;
    }
    return extras;
}

// The comparison is with a default-constructed value, so an inverter figure given as 0 still
// counts as given.
bool AnyGiven(const InverterExtras& extras) { return extras != InverterExtras{}; }
bool AnyGiven(const ModuleExtras& extras) { return extras != ModuleExtras{}; }

std::string ExtraLabelInText(std::string_view column) {
    // The inverters' columns are searched first, so a name found in both kinds would get the
    // inverter's label.
    for (const auto fields : {InverterExtraFields(), ModuleExtraFields()}) {
        for (const ExtraField& field : fields) {
            if (field.name != column) continue;
            // A copy, since the label is a view of constant text. Only an ASCII capital in the
            // first byte is changed, so a UTF-8 sequence is never broken.
            std::string label(field.label);
            // "Seguidores MPP" -> "seguidores MPP"; "NOCT" stays.
            if (label.size() > 1 && label[0] >= 'A' && label[0] <= 'Z' && !(label[1] >= 'A' && label[1] <= 'Z'))
                label[0] = static_cast<char>(label[0] - 'A' + 'a');
            return label;
        }
    }
    return {};
}

std::vector<FieldFinding> CheckEntryExtras(const InverterRecord& record, const InverterExtras& extras,
                                           char decimalSeparator) {
    // The input count is all that the extras' check gets of the inverter; for a module it gets
    // nothing of the record.
    return CheckExtras(extras, record.inputCount, decimalSeparator);
}

std::vector<FieldFinding> CheckEntryExtras(const ModuleRecord&, const ModuleExtras& extras, char decimalSeparator) {
    return CheckExtras(extras, decimalSeparator);
}

}  // namespace tesvana
