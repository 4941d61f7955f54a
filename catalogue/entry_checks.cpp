/*
 * Checks one inverter or module record and returns its findings, errors and warnings, in the order
 * they were found. Each checker builds one collector, runs the tests on single fields first and
 * then compares fields with one another. The comparisons ask the collector whether their fields
 * already have an error, so the order matters: a comparison moved up would work on figures not yet
 * checked and could report one mistake twice. Warnings do not stop later checks.
 */
#include "catalogue/entry_checks.h"

#include <cmath>

#include "catalogue/cell_text.h"
#include "catalogue/fields.h"
#include "text/figure_text.h"
#include "text/windows1252.h"

namespace tesvana {

namespace {

// Collects the findings of one entry; a field with an error is left out of
// the later comparisons, so one bad figure gives one error.
class Findings {
public:
    explicit Findings(char separator) : separator_(separator) {}
    // A figure in the user's separator.
    std::string Figure(double value, int decimals) const { return FigureText(value, decimals, separator_); }

    void Error(std::string_view field, std::string message) { Add(FieldFinding::Kind::Error, field, std::move(message)); }
    void Warning(std::string_view field, std::string message) { Add(FieldFinding::Kind::Warning, field, std::move(message)); }
    // Only errors count, so a field with a warning still takes part in later comparisons. The name
    // must be spelled as in the field lists, since TextsAndNumbers files its errors under those
    // names.
    bool Bad(std::string_view field) const {
        for (const FieldFinding& finding : list_)
            if (finding.kind == FieldFinding::Kind::Error && finding.field == field) return true;
        return false;
    }
    // True when none of the named fields has an error so far; the answer can change as later
    // checks add errors.
    template <typename... Fields>
    bool Good(Fields... fields) const {
        return (!Bad(fields) && ...);
    }

    // Must run before the other checks: it marks the numbers that are not finite, and Positive and
    // Good rely on those marks.
    template <typename Record>
    void TextsAndNumbers(const Record& record) {
        if (FieldText(record.maker).empty()) Error("maker", "falta el fabricante");
        if (FieldText(record.model).empty()) Error("model", "falta el modelo");
        for (const RecordField<Record>& field : FieldsOf<Record>()) {
            // The kind is tested first because the member pointer `real` is null for texts and
            // integers.
            if (field.kind == FieldKind::Real && !std::isfinite(record.*field.real))
                Error(field.name, "no es un número finito");
            // Such a text would break its row in the table file.
            if (field.kind == FieldKind::Text) {
                // TextOf stops at the NUL; the zeros that pad the field would otherwise count as
                // control characters.
                for (const char c : TextOf(field, record)) {
                    // The cast keeps bytes from 0x80 up positive where char is signed. The
                    // character is tested, not the byte: 0x80 is the euro sign, U+20AC, and is
                    // allowed, though U+0080 is a control.
                    const char32_t character = Windows1252Character(static_cast<unsigned char>(c));
                    if (IsControlCharacter(character)) {
                        Error(field.name, "no se admite el carácter de control " + CodePointText(character));
                        break;
                    }
                }
            }
        }
    }

    // Skips a field that already has an error, so a NaN, which also fails `value > 0`, is reported
    // once, as not finite.
    void Positive(std::string_view field, double value) {
        if (!Bad(field) && !(value > 0)) Error(field, "debe ser mayor que cero");
    }

    // Moves the list out, so this is the last call on the object.
    std::vector<FieldFinding> Take() { return std::move(list_); }

private:
    void Add(FieldFinding::Kind kind, std::string_view field, std::string message) {
        list_.push_back(FieldFinding{kind, std::string(field), std::move(message)});
    }
    std::vector<FieldFinding> list_;
    char separator_;
};

}  // namespace

std::vector<FieldFinding> CheckInverter(const InverterRecord& r, char decimalSeparator) {
    Findings findings(decimalSeparator);
    findings.TextsAndNumbers(r);
    findings.Positive("maxDcPowerW", r.maxDcPowerW);
    findings.Positive("nominalAcPowerW", r.nominalAcPowerW);
    findings.Positive("mpptMinV", r.mpptMinV);
    findings.Positive("mpptMaxV", r.mpptMaxV);
    findings.Positive("startVoltageV", r.startVoltageV);
    findings.Positive("maxDcVoltageV", r.maxDcVoltageV);
    findings.Positive("maxDcCurrentA", r.maxDcCurrentA);
    // The count is a double, so wholeness is tested against its floor: 2 passes, 2.5 fails because
    // its floor is 2, and 0 fails the lower limit.
    if (!findings.Bad("inputCount") && !(r.inputCount >= 1 && r.inputCount == std::floor(r.inputCount)))
        findings.Error("inputCount", "debe ser un número entero de 1 en adelante");

    // Equal limits are refused too. The error is filed under mpptMinV alone, so mpptMaxV still
    // goes through the next comparison: 600 to 500 V with a DC limit of 450 V gives two errors.
    if (findings.Good("mpptMinV", "mpptMaxV") && r.mpptMinV >= r.mpptMaxV)
        findings.Error("mpptMinV", "el mínimo del margen MPPT (" + findings.Figure(r.mpptMinV, 2) +
                                       " V) debe ser menor que el máximo (" + findings.Figure(r.mpptMaxV, 2) + " V)");
    // Here equality passes: a range that ends at 1000 V fits a limit of 1000 V.
    if (findings.Good("mpptMaxV", "maxDcVoltageV") && r.mpptMaxV > r.maxDcVoltageV)
        findings.Error("mpptMaxV", "el máximo del margen MPPT (" + findings.Figure(r.mpptMaxV, 2) +
                                       " V) supera la tensión DC máxima (" + findings.Figure(r.maxDcVoltageV, 2) + " V)");
    if (findings.Good("startVoltageV", "maxDcVoltageV") && r.startVoltageV > r.maxDcVoltageV)
        findings.Error("startVoltageV", "la tensión de arranque (" + findings.Figure(r.startVoltageV, 2) +
                                            " V) supera la tensión DC máxima (" + findings.Figure(r.maxDcVoltageV, 2) + " V)");

    // Good also means that both powers are above zero, so the division is defined. 6000 W over
    // 5000 W gives 1.2 and no finding; 8000 W gives 1.6 and a warning.
    if (findings.Good("maxDcPowerW", "nominalAcPowerW")) {
        const double ratio = r.maxDcPowerW / r.nominalAcPowerW;
        if (!(ratio >= 0.8 && ratio <= 1.5))
            findings.Warning("maxDcPowerW", "la potencia DC máxima es " + findings.Figure(ratio, 2) +
                                                " veces la nominal AC: lo habitual es de " + findings.Figure(0.8, 1) +
                                                " a " + findings.Figure(1.5, 1) + " veces");
    }
    // Positive is not run on this field, so a zero or negative efficiency gives this warning and
    // no error.
    if (findings.Good("euroEfficiencyPct") && !(r.euroEfficiencyPct >= 80 && r.euroEfficiencyPct <= 100))
        findings.Warning("euroEfficiencyPct", "rendimiento europeo del " + findings.Figure(r.euroEfficiencyPct, 2) +
                                                  " %: lo habitual es del 80 al 100 %");
    return findings.Take();
}

std::vector<FieldFinding> CheckModule(const ModuleRecord& r, char decimalSeparator) {
    Findings findings(decimalSeparator);
    findings.TextsAndNumbers(r);
    findings.Positive("nominalPowerW", r.nominalPowerW);
    findings.Positive("mppVoltageV", r.mppVoltageV);
    findings.Positive("mppCurrentA", r.mppCurrentA);
    findings.Positive("openCircuitVoltageV", r.openCircuitVoltageV);
    findings.Positive("shortCircuitCurrentA", r.shortCircuitCurrentA);
    findings.Positive("maxSystemVoltageV", r.maxSystemVoltageV);

    // Strictly below, unlike the current in the next check, which may equal its short-circuit
    // value. An error here also switches off the fill factor and power checks.
    if (findings.Good("mppVoltageV", "openCircuitVoltageV") && r.mppVoltageV >= r.openCircuitVoltageV)
        findings.Error("mppVoltageV", "la tensión MPP (" + findings.Figure(r.mppVoltageV, 2) +
                                          " V) debe ser menor que la de circuito abierto (" +
                                          findings.Figure(r.openCircuitVoltageV, 2) + " V)");
    if (findings.Good("mppCurrentA", "shortCircuitCurrentA") && r.mppCurrentA > r.shortCircuitCurrentA)
        findings.Error("mppCurrentA", "la corriente MPP (" + findings.Figure(r.mppCurrentA, 2) +
                                          " A) no puede superar la de cortocircuito (" +
                                          findings.Figure(r.shortCircuitCurrentA, 2) + " A)");

    // Evaluated after the two comparisons above, so that an error from either counts. When true,
    // the four values are finite and above zero.
    const bool electrical = findings.Good("mppVoltageV", "mppCurrentA", "openCircuitVoltageV", "shortCircuitCurrentA");
    if (electrical) {
        // For 41.2 V and 10 A against 49.5 V and 10.6 A this is 412 / 524.7, about 0.785, inside
        // the range. The finding names no field because four of them share in it.
        const double fillFactor = r.mppVoltageV * r.mppCurrentA / (r.openCircuitVoltageV * r.shortCircuitCurrentA);
        if (!(fillFactor >= 0.5 && fillFactor <= 0.85))
            findings.Warning("", "factor de forma del " + findings.Figure(fillFactor * 100, 1) +
                                     " % (Vmp × Imp entre Voc × Isc): lo habitual es del 50 al 85 %");
    }
    if (electrical && findings.Good("nominalPowerW")) {
        const double power = r.mppVoltageV * r.mppCurrentA;
        // The tolerance follows the nominal power: 412 W against 410 W is 2 W off with 20.5 W
        // allowed, while against 450 W it is 38 W off with 22.5 W allowed, and warns.
        if (std::fabs(power - r.nominalPowerW) > 0.05 * r.nominalPowerW)
            findings.Warning("nominalPowerW", "Vmp × Imp da " + findings.Figure(power, 1) +
                                                  " W, más de un 5 % lejos de la potencia nominal (" +
                                                  findings.Figure(r.nominalPowerW, 2) + " W)");
    }
    if (findings.Good("voltageTempCoeffPct")) {
        // Zero gets its own message, ahead of the range test it would also fail. A figure typed
        // without its minus sign, such as 0.29, reaches the range test and warns.
        if (r.voltageTempCoeffPct == 0)
            findings.Warning("voltageTempCoeffPct", "sin coeficiente de tensión: la serie máxima no tiene en cuenta el frío");
        else if (!(r.voltageTempCoeffPct >= -0.6 && r.voltageTempCoeffPct <= -0.1))
            findings.Warning("voltageTempCoeffPct", "coeficiente de tensión de " + findings.Figure(r.voltageTempCoeffPct, 3) +
                                                        " %/°C: lo habitual es de " + findings.Figure(-0.6, 1) + " a " +
                                                        findings.Figure(-0.1, 1) + " %/°C");
    }
    // Zero lies inside this range, so a current coefficient of 0 raises nothing, unlike the
    // voltage one above.
    if (findings.Good("currentTempCoeffPct") && !(r.currentTempCoeffPct >= 0 && r.currentTempCoeffPct <= 0.15))
        findings.Warning("currentTempCoeffPct", "coeficiente de corriente de " + findings.Figure(r.currentTempCoeffPct, 3) +
                                                    " %/°C: lo habitual es de 0 a " + findings.Figure(0.15, 2) + " %/°C");
    if (findings.Good("powerTempCoeffPct") && !(r.powerTempCoeffPct >= -0.7 && r.powerTempCoeffPct <= 0))
        findings.Warning("powerTempCoeffPct", "coeficiente de potencia de " + findings.Figure(r.powerTempCoeffPct, 3) +
                                                  " %/°C: lo habitual es de " + findings.Figure(-0.7, 1) + " a 0 %/°C");
    return findings.Take();
}

}  // namespace tesvana
