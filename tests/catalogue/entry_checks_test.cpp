// The checks of an entry the user gives: each impossible or unusual figure
// gives one finding at its field, the usual ranges include their ends, no
// usable built-in entry is impossible, and the figures in the messages are
// written with the user's decimal separator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/entry_checks.h"
#include "catalogue/fields.h"
#include "tests/support/fixture_catalogue.h"
#include "text/windows1252.h"

namespace tesvana {
namespace {

using testing::WithSheet;

// The record from which every inverter case starts. It must give no finding at all, or a case
// could not tell its own finding from one that was there before; ExpectFindings checks this first.
InverterRecord GoodInverter() {
    return WithSheet(testing::Inverter("Solvento", "SV 3000", 3300, 150, 450, 125, 550, 22, 2),
                     {.nominalAcPowerW = 3000, .euroEfficiencyPct = 95.2});
}

// Isc 8.6 A: fill factor 0.754.
ModuleRecord GoodModule() {
    // Vmp 30 V × Imp 8 A gives exactly the 240 W of nominal power, and 240 / (37 × 8.6) = 0.754
    // lies well inside the usual fill factors, so a case can move one figure without setting off a
    // second warning.
    return WithSheet(testing::Module("Solvento", "SV 240", 240, 30, 8, 37, 8.6, -0.33, 0.05, 1000),
                     {.powerTempCoeffPct = -0.45});
}

// One change to a good record and the single finding it must cause. The tables below hold these as
// data and ExpectFindings runs them, so a new check needs only a new row.
template <typename Record>
struct CheckCase {
    const char* what;
    // A plain function pointer, so the lambdas in the tables cannot capture anything; each row has
    // to carry its figures in its own body.
    void (*change)(Record&);
    FieldFinding::Kind kind;
    // Empty for a finding that belongs to no single field, as with the fill factor, which comes
    // from four figures together.
    const char* field;
    const char* message;  // "" where the figures make it long; only the field is checked then
};

using Kind = FieldFinding::Kind;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The expected messages have a decimal comma because the check is called without a separator.
// Several rows sit on a bound: an MPPT minimum equal to the maximum (450 V) is already an error,
// and -0.0 counts as zero. The two power warnings lie on either side of the usual range, 2300 /
// 3000 = 0.77 and 4800 / 3000 = 1.6. The literal "SV\x81" is split from "3000" because a
// hexadecimal escape would otherwise take in the digits that follow it.
const CheckCase<InverterRecord> kInverterChecks[] = {
    {"no maker", [](InverterRecord& r) { FillText(r.maker, ""); }, Kind::Error, "maker", "falta el fabricante"},
    {"no model", [](InverterRecord& r) { FillText(r.model, ""); }, Kind::Error, "model", "falta el modelo"},
    {"a control character in a text", [](InverterRecord& r) { FillText(r.model, "SV\x81" "3000"); }, Kind::Error, "model",
     "no se admite el carácter de control U+0081"},
    {"no DC power", [](InverterRecord& r) { r.maxDcPowerW = 0; }, Kind::Error, "maxDcPowerW", "debe ser mayor que cero"},
    {"negative AC power", [](InverterRecord& r) { r.nominalAcPowerW = -3000; }, Kind::Error, "nominalAcPowerW", "debe ser mayor que cero"},
    {"no MPPT minimum", [](InverterRecord& r) { r.mpptMinV = 0; }, Kind::Error, "mpptMinV", "debe ser mayor que cero"},
    {"no start voltage", [](InverterRecord& r) { r.startVoltageV = 0; }, Kind::Error, "startVoltageV", "debe ser mayor que cero"},
    {"no DC current", [](InverterRecord& r) { r.maxDcCurrentA = -0.0; }, Kind::Error, "maxDcCurrentA", "debe ser mayor que cero"},
    {"no inputs", [](InverterRecord& r) { r.inputCount = 0; }, Kind::Error, "inputCount", "debe ser un número entero de 1 en adelante"},
    {"half an input", [](InverterRecord& r) { r.inputCount = 1.5; }, Kind::Error, "inputCount", "debe ser un número entero de 1 en adelante"},
    {"MPPT range empty", [](InverterRecord& r) { r.mpptMinV = 450; }, Kind::Error, "mpptMinV",
     "el mínimo del margen MPPT (450 V) debe ser menor que el máximo (450 V)"},
    {"MPPT range above the DC maximum", [](InverterRecord& r) { r.mpptMaxV = 550.5; }, Kind::Error, "mpptMaxV",
     "el máximo del margen MPPT (550,5 V) supera la tensión DC máxima (550 V)"},
    {"no DC maximum", [](InverterRecord& r) { r.maxDcVoltageV = 0; }, Kind::Error, "maxDcVoltageV", "debe ser mayor que cero"},
    {"start above the DC maximum", [](InverterRecord& r) { r.startVoltageV = 560; }, Kind::Error, "startVoltageV",
     "la tensión de arranque (560 V) supera la tensión DC máxima (550 V)"},
    {"MPPT maximum not a number", [](InverterRecord& r) { r.mpptMaxV = kNaN; }, Kind::Error, "mpptMaxV", "no es un número finito"},
    {"a figure never read, infinite", [](InverterRecord& r) { r.auxFigure = kInf; }, Kind::Error, "auxFigure", "no es un número finito"},
    {"DC power small for the AC", [](InverterRecord& r) { r.maxDcPowerW = 2300; }, Kind::Warning, "maxDcPowerW",
     "la potencia DC máxima es 0,77 veces la nominal AC: lo habitual es de 0,8 a 1,5 veces"},
    {"DC power large for the AC", [](InverterRecord& r) { r.maxDcPowerW = 4800; }, Kind::Warning, "maxDcPowerW",
     "la potencia DC máxima es 1,6 veces la nominal AC: lo habitual es de 0,8 a 1,5 veces"},
    {"low efficiency", [](InverterRecord& r) { r.euroEfficiencyPct = 79.5; }, Kind::Warning, "euroEfficiencyPct",
     "rendimiento europeo del 79,5 %: lo habitual es del 80 al 100 %"},
    {"efficiency above 100 %", [](InverterRecord& r) { r.euroEfficiencyPct = 101; }, Kind::Warning, "euroEfficiencyPct", ""},
};

// Fill factor rows change only Voc: 240 / (56 × 8.6) = 49.8 % is below the range and 240 / (32 ×
// 8.6) = 87.2 % above it. The 228.5 W row fixes the base of the 5 % rule: the gap of 11.5 W is
// 5.03 % of the nominal power but only 4.8 % of Vmp × Imp, so the warning comes only when the
// nominal power is the divisor. A voltage coefficient of zero has a message of its own, not the
// one for the range.
const CheckCase<ModuleRecord> kModuleChecks[] = {
    {"no maker", [](ModuleRecord& r) { FillText(r.maker, ""); }, Kind::Error, "maker", "falta el fabricante"},
    {"no model", [](ModuleRecord& r) { FillText(r.model, ""); }, Kind::Error, "model", "falta el modelo"},
    {"a tab in a text", [](ModuleRecord& r) { FillText(r.cellShape, "cuadrada\t"); }, Kind::Error, "cellShape",
     "no se admite el carácter de control U+0009"},
    {"no nominal power", [](ModuleRecord& r) { r.nominalPowerW = 0; }, Kind::Error, "nominalPowerW", "debe ser mayor que cero"},
    {"no MPP voltage", [](ModuleRecord& r) { r.mppVoltageV = 0; }, Kind::Error, "mppVoltageV", "debe ser mayor que cero"},
    {"negative MPP current", [](ModuleRecord& r) { r.mppCurrentA = -8; }, Kind::Error, "mppCurrentA", "debe ser mayor que cero"},
    {"no open-circuit voltage", [](ModuleRecord& r) { r.openCircuitVoltageV = 0; }, Kind::Error, "openCircuitVoltageV", "debe ser mayor que cero"},
    {"no short-circuit current", [](ModuleRecord& r) { r.shortCircuitCurrentA = 0; }, Kind::Error, "shortCircuitCurrentA", "debe ser mayor que cero"},
    {"no system voltage", [](ModuleRecord& r) { r.maxSystemVoltageV = 0; }, Kind::Error, "maxSystemVoltageV", "debe ser mayor que cero"},
    {"MPP voltage at open circuit", [](ModuleRecord& r) { r.mppVoltageV = 37; }, Kind::Error, "mppVoltageV",
     "la tensión MPP (37 V) debe ser menor que la de circuito abierto (37 V)"},
    {"MPP current above short circuit", [](ModuleRecord& r) { r.mppCurrentA = 8.65; }, Kind::Error, "mppCurrentA",
     "la corriente MPP (8,65 A) no puede superar la de cortocircuito (8,6 A)"},
    {"voltage coefficient not a number", [](ModuleRecord& r) { r.voltageTempCoeffPct = kNaN; }, Kind::Error, "voltageTempCoeffPct", "no es un número finito"},
    {"nominal power infinite", [](ModuleRecord& r) { r.nominalPowerW = kInf; }, Kind::Error, "nominalPowerW", "no es un número finito"},
    {"low fill factor", [](ModuleRecord& r) { r.openCircuitVoltageV = 56; }, Kind::Warning, "",
     "factor de forma del 49,8 % (Vmp × Imp entre Voc × Isc): lo habitual es del 50 al 85 %"},
    {"high fill factor", [](ModuleRecord& r) { r.openCircuitVoltageV = 32; }, Kind::Warning, "", ""},
    {"power far from nominal", [](ModuleRecord& r) { r.nominalPowerW = 260; }, Kind::Warning, "nominalPowerW",
     "Vmp × Imp da 240 W, más de un 5 % lejos de la potencia nominal (260 W)"},
    {"power below nominal", [](ModuleRecord& r) { r.nominalPowerW = 228.5; }, Kind::Warning, "nominalPowerW", ""},
    {"no voltage coefficient", [](ModuleRecord& r) { r.voltageTempCoeffPct = 0; }, Kind::Warning, "voltageTempCoeffPct",
     "sin coeficiente de tensión: la serie máxima no tiene en cuenta el frío"},
    {"voltage coefficient positive", [](ModuleRecord& r) { r.voltageTempCoeffPct = 0.1; }, Kind::Warning, "voltageTempCoeffPct",
     "coeficiente de tensión de 0,1 %/°C: lo habitual es de -0,6 a -0,1 %/°C"},
    {"voltage coefficient steep", [](ModuleRecord& r) { r.voltageTempCoeffPct = -0.65; }, Kind::Warning, "voltageTempCoeffPct", ""},
    {"voltage coefficient flat", [](ModuleRecord& r) { r.voltageTempCoeffPct = -0.05; }, Kind::Warning, "voltageTempCoeffPct", ""},
    {"current coefficient negative", [](ModuleRecord& r) { r.currentTempCoeffPct = -0.01; }, Kind::Warning, "currentTempCoeffPct",
     "coeficiente de corriente de -0,01 %/°C: lo habitual es de 0 a 0,15 %/°C"},
    {"current coefficient steep", [](ModuleRecord& r) { r.currentTempCoeffPct = 0.2; }, Kind::Warning, "currentTempCoeffPct", ""},
    {"power coefficient positive", [](ModuleRecord& r) { r.powerTempCoeffPct = 0.05; }, Kind::Warning, "powerTempCoeffPct",
     "coeficiente de potencia de 0,05 %/°C: lo habitual es de -0,7 a 0 %/°C"},
    {"power coefficient steep", [](ModuleRecord& r) { r.powerTempCoeffPct = -0.75; }, Kind::Warning, "powerTempCoeffPct", ""},
};

// Runs every row against its own copy of a good record. The callers name Record explicitly, since
// it could not be deduced from an array passed as a span or from a lambda passed as a function
// pointer.
template <typename Record>
void ExpectFindings(const Record& good, std::span<const CheckCase<Record>> cases,
                    std::vector<FieldFinding> (*check)(const Record&)) {
    const std::vector<FieldFinding> none = check(good);
    // The streamed text is evaluated only when the expectation fails, that is, when there is a
    // first finding to show.
    EXPECT_TRUE(none.empty()) << none[0].message;
    for (const CheckCase<Record>& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each row, so that the changes do not add up.
        Record r = good;
        c.change(r);
        // The count is asserted, not just expected: a wrong one leaves this function, and the rows
        // after it are not run. An MPP voltage of 37 V shows why the count matters: it is an
        // error, and it would also put the fill factor at 296 / 318.2 = 93 % and the power 23 %
        // from nominal, yet only the error may be reported.
        const std::vector<FieldFinding> findings = check(r);
        // One fault, one finding: an impossible figure keeps the others quiet.
        ASSERT_EQ(findings.size(), 1u) << findings[1].field << ": " << findings[1].message;
        EXPECT_EQ(findings[0].kind, c.kind);
        EXPECT_EQ(findings[0].field, c.field);
        // Rows with an empty message still have their kind and field checked above.
        if (*c.message) {
            EXPECT_EQ(findings[0].message, c.message);
        }
    }
}

TEST(EntryChecks, Inverter) {
    ExpectFindings<InverterRecord>(GoodInverter(), kInverterChecks, [](const InverterRecord& r) { return CheckInverter(r); });
}
TEST(EntryChecks, Module) {
    // The lambda leaves out the separator that CheckModule can also take, which gives the
    // one-argument form ExpectFindings wants.
    ExpectFindings<ModuleRecord>(GoodModule(), kModuleChecks, [](const ModuleRecord& r) { return CheckModule(r); });
}

// Puts several figures on their bounds at once and expects no finding, so a comparison that became
// strict would show up here. The rows above cover the other side of the same bounds.
TEST(EntryChecks, TheUsualRangesIncludeTheirEnds) {
    InverterRecord inverter = GoodInverter();
    inverter.maxDcPowerW = 4500;  // 1.5 times
    inverter.euroEfficiencyPct = 100;
    // Both voltages equal the DC maximum of 550 V, which is allowed; 550.5 V and 560 V are the
    // errors in the table.
    inverter.startVoltageV = inverter.mpptMaxV = 550;
    EXPECT_TRUE(CheckInverter(inverter).empty());
    ModuleRecord module = GoodModule();
    module.voltageTempCoeffPct = -0.6;
    module.currentTempCoeffPct = 0.15;
    module.powerTempCoeffPct = 0;
    // The gap to Vmp × Imp is 252 - 240 = 12 W, which is 4.8 % of 252. The fill factor does not
    // move, since the nominal power has no part in it.
    module.nominalPowerW = 252;  // Vmp × Imp within 5 %
    EXPECT_TRUE(CheckModule(module).empty());
}

// The built-in entries that are used for a calculation pass the checks the
// user's entries must pass; some are unusual, none impossible.
TEST(EntryChecks, NoUsableBuiltInEntryIsImpossible) {
    // Counts the warnings of both tables, those of unusable entries included.
    std::size_t warnings = 0;
    for (const InverterRecord& r : BuiltInCatalogue().inverters) {
        for (const FieldFinding& f : CheckInverter(r)) {
            // An entry marked unusable may have errors; only those a calculation can use are held
            // to the rule.
            if (r.usable != 0) {
                EXPECT_NE(f.kind, Kind::Error) << Utf8FromWindows1252(ListText(r)) << ": " << f.field << ": " << f.message;
            }
            // The comparison adds 1 for a warning and 0 for an error.
            warnings += f.kind == Kind::Warning;
        }
    }
    for (const ModuleRecord& r : BuiltInCatalogue().modules) {
        for (const FieldFinding& f : CheckModule(r)) {
            if (r.usable != 0) {
                EXPECT_NE(f.kind, Kind::Error) << Utf8FromWindows1252(ListText(r)) << ": " << f.field << ": " << f.message;
            }
            warnings += f.kind == Kind::Warning;
        }
    }
    // The total goes into the test report and is compared with nothing, so a table change that
    // adds a warning does not fail the test.
    RecordProperty("warnings", static_cast<int>(warnings));
}

// The user who types "." reads "." in the messages, and the one who types "," reads ",".
TEST(EntryChecks, FiguresInTheUsersDecimalSeparator) {
    ModuleRecord module = GoodModule();
    // Gives 37.5 V, above the open-circuit 37 V, so there is an error whose message must show a
    // figure with a decimal.
    module.mppVoltageV = module.openCircuitVoltageV + 0.5;
    for (const char separator : {'.', ','}) {
        const std::vector<FieldFinding> findings = CheckModule(module, separator);
        ASSERT_FALSE(findings.empty());
        const std::string& message = findings.front().message;
        // The message may not contain the other separator anywhere, which also catches a figure
        // written by a different route from the rest.
        const std::string other(1, separator == '.' ? ',' : '.');
        EXPECT_NE(message.find(std::string("37") + separator + "5 V"), std::string::npos) << message;
        EXPECT_EQ(message.find(other), std::string::npos) << message;
    }
    module = GoodModule();
    // Above the usual 0.15, so this is a warning; the limits of the range named in its text must
    // follow the separator as well as the entry's own figure.
    module.currentTempCoeffPct = 0.5;
    EXPECT_NE(CheckModule(module, '.').front().message.find("de 0 a 0.15 %/°C"), std::string::npos);
}

}  // namespace
}  // namespace tesvana
