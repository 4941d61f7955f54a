/*
 * Describes both record types as constant lists of columns and compares two records by walking
 * such a list. Three builders turn a member into a list entry, one for each kind of field, and the
 * two arrays hold the entries in the order the columns have in a table file. Other code gets the
 * arrays as spans, through FieldsOf when it is generic, looks at an entry's kind and then uses the
 * pointer that belongs to that kind.
 */
#include "catalogue/fields.h"

#include <array>
#include <cstring>

namespace tesvana {

namespace {

// Left undefined, so that anything but a pointer to a member fails to compile.
template <typename T>
struct MemberTraits;
// Splits a member pointer's type in two: for InverterRecord's maker, Record is InverterRecord and
// Type is char[20].
template <typename R, typename M>
struct MemberTraits<M R::*> {
    using Record = R;
    using Type = M;
};

// The member is a template argument, not a parameter, so the two lambdas below capture nothing and
// convert to plain function pointers. It also lets fields of different lengths share one entry
// type.
template <auto Member>
constexpr auto TextField(std::string_view name, std::string_view label, std::string_view unit) {
    using Record = typename MemberTraits<decltype(Member)>::Record;
    using Type = typename MemberTraits<decltype(Member)>::Type;
    // Room for at least one character and the NUL; code that works with capacity - 1 relies on it.
    static_assert(std::is_same_v<std::remove_extent_t<Type>, char> && std::extent_v<Type> >= 2);
    RecordField<Record> field;
    field.name = name;
    field.label = label;
    field.unit = unit;
    field.kind = FieldKind::Text;
    field.capacity = std::extent_v<Type>;
    // The view points into the record, so it must not outlive it.
    field.bytes = [](const Record& record) { return std::string_view(record.*Member, std::extent_v<Type>); };
    // FillText cuts a long text without a word, so a caller that must report the excess has to
    // measure first, as the table reader does.
    field.setText = [](Record& record, std::string_view text) { FillText(record.*Member, text); };
    return field;
}

// An ordinary parameter is enough here, since the double members of a record share one pointer
// type. The text pointers and `integer` stay null.
template <typename Record>
constexpr RecordField<Record> RealField(std::string_view name, std::string_view label, std::string_view unit,
                                       double Record::*member) {
    RecordField<Record> field;
    field.name = name;
    field.label = label;
    field.unit = unit;
    field.kind = FieldKind::Real;
    field.real = member;
    return field;
}

template <typename Record>
constexpr RecordField<Record> IntField(std::string_view name, std::string_view label, std::string_view unit,
                                      std::int32_t Record::*member) {
    RecordField<Record> field;
    field.name = name;
    field.label = label;
    field.unit = unit;
    field.kind = FieldKind::Int;
    field.integer = member;
    return field;
}

using I = InverterRecord;
// The order here is the order of the columns. Change the count together with the list: a shorter
// list would still compile and leave default entries with no name and null pointers at the end.
constexpr std::array<RecordField<I>, 14> kInverterFields = {
    TextField<&I::maker>("maker", "Fabricante", ""),
    TextField<&I::model>("model", "Modelo", ""),
    RealField<I>("maxDcPowerW", "Potencia DC máxima", "W", &I::maxDcPowerW),
    RealField<I>("nominalAcPowerW", "Potencia AC nominal", "W", &I::nominalAcPowerW),
    RealField<I>("auxFigure", "Otro dato de la hoja de datos", "", &I::auxFigure),
    RealField<I>("euroEfficiencyPct", "Eficiencia europea", "%", &I::euroEfficiencyPct),
    RealField<I>("mpptMinV", "Tensión MPPT mínima", "V", &I::mpptMinV),
    RealField<I>("mpptMaxV", "Tensión MPPT máxima", "V", &I::mpptMaxV),
    RealField<I>("startVoltageV", "Tensión de arranque", "V", &I::startVoltageV),
    RealField<I>("maxDcVoltageV", "Tensión DC máxima", "V", &I::maxDcVoltageV),
    RealField<I>("maxDcCurrentA", "Corriente DC máxima, todas las entradas", "A", &I::maxDcCurrentA),
    RealField<I>("inputCount", "Número de entradas DC", "", &I::inputCount),
    IntField<I>("threePhase", "Trifásico", "", &I::threePhase),
    IntField<I>("usable", "Utilizable", "", &I::usable),
};

using M = ModuleRecord;
// The position counts here as well: maxSystemVoltageV is the 13th entry, so its cell is the 13th
// of a row.
constexpr std::array<RecordField<M>, 26> kModuleFields = {
    TextField<&M::maker>("maker", "Fabricante", ""),
    TextField<&M::model>("model", "Modelo", ""),
    RealField<M>("nominalPowerW", "Potencia nominal", "W", &M::nominalPowerW),
    RealField<M>("tolerancePlusPct", "Tolerancia positiva", "%", &M::tolerancePlusPct),
    RealField<M>("toleranceMinusPct", "Tolerancia negativa, sin signo", "%", &M::toleranceMinusPct),
    RealField<M>("mppVoltageV", "Tensión en el punto de máxima potencia", "V", &M::mppVoltageV),
    RealField<M>("mppCurrentA", "Corriente en el punto de máxima potencia", "A", &M::mppCurrentA),
    RealField<M>("openCircuitVoltageV", "Tensión en circuito abierto", "V", &M::openCircuitVoltageV),
    RealField<M>("shortCircuitCurrentA", "Corriente de cortocircuito", "A", &M::shortCircuitCurrentA),
    RealField<M>("voltageTempCoeffPct", "Coeficiente de temperatura de la tensión", "%/°C", &M::voltageTempCoeffPct),
    RealField<M>("currentTempCoeffPct", "Coeficiente de temperatura de la corriente", "%/°C", &M::currentTempCoeffPct),
    RealField<M>("powerTempCoeffPct", "Coeficiente de temperatura de la potencia", "%/°C", &M::powerTempCoeffPct),
    IntField<M>("maxSystemVoltageV", "Tensión máxima del sistema", "V", &M::maxSystemVoltageV),
    TextField<&M::country>("country", "País", ""),
    TextField<&M::cellMaker>("cellMaker", "Fabricante de las células", ""),
    RealField<M>("efficiencyPct", "Eficiencia", "%", &M::efficiencyPct),
    TextField<&M::technology>("technology", "Tecnología", ""),
    IntField<M>("cellCount", "Número de células", "", &M::cellCount),
    TextField<&M::cellShape>("cellShape", "Forma de las células", ""),
    RealField<M>("lengthMm", "Largo", "mm", &M::lengthMm),
    RealField<M>("widthMm", "Ancho", "mm", &M::widthMm),
    RealField<M>("thicknessMm", "Grosor", "mm", &M::thicknessMm),
    TextField<&M::frame>("frame", "Marco", ""),
    TextField<&M::connector>("connector", "Conector", ""),
    RealField<M>("weightKg", "Peso", "kg", &M::weightKg),
    IntField<M>("usable", "Utilizable", "", &M::usable),
};

}  // namespace

// The arrays have static storage, so the spans stay valid for the whole run.
std::span<const RecordField<InverterRecord>> InverterFields() { return kInverterFields; }
std::span<const RecordField<ModuleRecord>> ModuleFields() { return kModuleFields; }

template <typename Record>
bool SameRecord(const Record& a, const Record& b) {
    // Going field by field leaves out the padding, whose bytes are not defined: ModuleRecord ends
    // its last member at byte 324 but is 328 bytes long.
    for (const RecordField<Record>& field : FieldsOf<Record>()) {
        switch (field.kind) {
            case FieldKind::Text:
                if (field.bytes(a) != field.bytes(b)) return false;
                break;
            case FieldKind::Real:
                // Comparing the bytes also makes a NaN equal to an identical NaN, which == would
                // not.
                if (std::memcmp(&(a.*field.real), &(b.*field.real), sizeof(double)) != 0) return false;
                break;
            case FieldKind::Int:
                if (a.*field.integer != b.*field.integer) return false;
                break;
        }
    }
    return true;
}

// The template's body is in this file alone, so the two versions other files link to must be
// instantiated here.
template bool SameRecord(const InverterRecord&, const InverterRecord&);
template bool SameRecord(const ModuleRecord&, const ModuleRecord&);

}  // namespace tesvana
