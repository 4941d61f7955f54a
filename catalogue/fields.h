// The fields of the two records, in record order, as the table files and the
// catalogue tool see them: the column name (the member's name), the label and
// unit the user reads (Spanish, UTF-8), the kind and a text field's capacity, with a way to read and set the field. The table
// reader and writer and the catalogue tool all work from these lists, so
// they cannot disagree about the columns; the tool also checks them against
// records.h, so a member added there and not here stops the build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "catalogue/records.h"
#include "catalogue/table_file.h"

namespace tesvana {

enum class FieldKind { Text, Real, Int };

template <typename Record>
struct RecordField {
    std::string_view name;
    std::string_view label;  // "Tensión MPPT mínima": the form's, and messages' in lower case
    std::string_view unit;   // "V", "%/°C"; "" for none
    FieldKind kind = FieldKind::Real;
    std::size_t capacity = 0;  // a text's bytes, NUL included
    // Exactly one of these, after the kind.
    std::string_view (*bytes)(const Record&) = nullptr;  // the whole field, zeros included
    void (*setText)(Record&, std::string_view) = nullptr;  // zeros after the text
    double Record::*real = nullptr;
    std::int32_t Record::*integer = nullptr;
};

std::span<const RecordField<InverterRecord>> InverterFields();
std::span<const RecordField<ModuleRecord>> ModuleFields();

template <typename Record>
std::span<const RecordField<Record>> FieldsOf() {
    if constexpr (std::is_same_v<Record, InverterRecord>) {
        return InverterFields();
    } else {
        return ModuleFields();
    }
}

// The label of the field of that column name ("Tensión MPPT mínima"); the
// name itself when it is no column.
template <typename Record>
std::string_view FieldLabel(std::string_view name) {
    for (const RecordField<Record>& field : FieldsOf<Record>())
        if (field.name == name) return field.label;
    return name;
}

// The label as a message names a field, its first letter in lower case:
// "voltageTempCoeffPct" -> "coeficiente de temperatura de la tensión". Every
// label starts with an ASCII letter.
template <typename Record>
std::string FieldLabelInText(std::string_view name) {
    std::string label(FieldLabel<Record>(name));
    if (label != name && !label.empty() && label[0] >= 'A' && label[0] <= 'Z')
        label[0] = static_cast<char>(label[0] - 'A' + 'a');
    return label;
}

// A text field's text, up to its NUL.
template <typename Record>
std::string_view TextOf(const RecordField<Record>& field, const Record& record) {
    const std::string_view bytes = field.bytes(record);
    return bytes.substr(0, bytes.find('\0'));
}

// Field by field, reals bit for bit (so -0 is not 0) and text fields whole,
// the bytes after the NUL included; the padding is left out.
template <typename Record>
bool SameRecord(const Record& a, const Record& b);

// The built-in tables' reader, for the catalogue tool: as the public
// readers with nothing taken, but each row keeps its "usable" value.
TableRead<InverterRecord> ReadBuiltInInverterTable(std::string_view bytes);
TableRead<ModuleRecord> ReadBuiltInModuleTable(std::string_view bytes);

}  // namespace tesvana
