#include "catalogue/fields.h"

#include <array>
#include <cstring>

namespace tesvana {

namespace {

template <typename T>
struct MemberTraits;
template <typename R, typename M>
struct MemberTraits<M R::*> {
    using Record = R;
    using Type = M;
};

template <auto Member>
constexpr auto TextField(std::string_view name) {
    using Record = typename MemberTraits<decltype(Member)>::Record;
    using Type = typename MemberTraits<decltype(Member)>::Type;
    static_assert(std::is_same_v<std::remove_extent_t<Type>, char> && std::extent_v<Type> >= 2);
    RecordField<Record> field;
    field.name = name;
    field.kind = FieldKind::Text;
    field.capacity = std::extent_v<Type>;
    field.bytes = [](const Record& record) { return std::string_view(record.*Member, std::extent_v<Type>); };
    field.setText = [](Record& record, std::string_view text) { FillText(record.*Member, text); };
    return field;
}

template <typename Record>
constexpr RecordField<Record> RealField(std::string_view name, double Record::*member) {
    RecordField<Record> field;
    field.name = name;
    field.kind = FieldKind::Real;
    field.real = member;
    return field;
}

template <typename Record>
constexpr RecordField<Record> IntField(std::string_view name, std::int32_t Record::*member) {
    RecordField<Record> field;
    field.name = name;
    field.kind = FieldKind::Int;
    field.integer = member;
    return field;
}

using I = InverterRecord;
constexpr std::array<RecordField<I>, 14> kInverterFields = {
    TextField<&I::maker>("maker"),
    TextField<&I::model>("model"),
    RealField<I>("maxDcPowerW", &I::maxDcPowerW),
    RealField<I>("nominalAcPowerW", &I::nominalAcPowerW),
    RealField<I>("auxFigure", &I::auxFigure),
    RealField<I>("euroEfficiencyPct", &I::euroEfficiencyPct),
    RealField<I>("mpptMinV", &I::mpptMinV),
    RealField<I>("mpptMaxV", &I::mpptMaxV),
    RealField<I>("startVoltageV", &I::startVoltageV),
    RealField<I>("maxDcVoltageV", &I::maxDcVoltageV),
    RealField<I>("maxDcCurrentA", &I::maxDcCurrentA),
    RealField<I>("inputCount", &I::inputCount),
    IntField<I>("threePhase", &I::threePhase),
    IntField<I>("usable", &I::usable),
};

using M = ModuleRecord;
constexpr std::array<RecordField<M>, 26> kModuleFields = {
    TextField<&M::maker>("maker"),
    TextField<&M::model>("model"),
    RealField<M>("nominalPowerW", &M::nominalPowerW),
    RealField<M>("tolerancePlusPct", &M::tolerancePlusPct),
    RealField<M>("toleranceMinusPct", &M::toleranceMinusPct),
    RealField<M>("mppVoltageV", &M::mppVoltageV),
    RealField<M>("mppCurrentA", &M::mppCurrentA),
    RealField<M>("openCircuitVoltageV", &M::openCircuitVoltageV),
    RealField<M>("shortCircuitCurrentA", &M::shortCircuitCurrentA),
    RealField<M>("voltageTempCoeffPct", &M::voltageTempCoeffPct),
    RealField<M>("currentTempCoeffPct", &M::currentTempCoeffPct),
    RealField<M>("powerTempCoeffPct", &M::powerTempCoeffPct),
    IntField<M>("maxSystemVoltageV", &M::maxSystemVoltageV),
    TextField<&M::country>("country"),
    TextField<&M::cellMaker>("cellMaker"),
    RealField<M>("efficiencyPct", &M::efficiencyPct),
    TextField<&M::technology>("technology"),
    IntField<M>("cellCount", &M::cellCount),
    TextField<&M::cellShape>("cellShape"),
    RealField<M>("lengthMm", &M::lengthMm),
    RealField<M>("widthMm", &M::widthMm),
    RealField<M>("thicknessMm", &M::thicknessMm),
    TextField<&M::frame>("frame"),
    TextField<&M::connector>("connector"),
    RealField<M>("weightKg", &M::weightKg),
    IntField<M>("usable", &M::usable),
};

}  // namespace

std::span<const RecordField<InverterRecord>> InverterFields() { return kInverterFields; }
std::span<const RecordField<ModuleRecord>> ModuleFields() { return kModuleFields; }

template <typename Record>
bool SameRecord(const Record& a, const Record& b) {
    for (const RecordField<Record>& field : FieldsOf<Record>()) {
        switch (field.kind) {
            case FieldKind::Text:
                if (field.bytes(a) != field.bytes(b)) return false;
                break;
            case FieldKind::Real:
                if (std::memcmp(&(a.*field.real), &(b.*field.real), sizeof(double)) != 0) return false;
                break;
            case FieldKind::Int:
                if (a.*field.integer != b.*field.integer) return false;
                break;
        }
    }
    return true;
}

template bool SameRecord(const InverterRecord&, const InverterRecord&);
template bool SameRecord(const ModuleRecord&, const ModuleRecord&);

}  // namespace tesvana
