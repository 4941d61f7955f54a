/*
 * Checks a planned layout of modules on an inverter against the limits of both, and writes for
 * each check a value, a limit, a verdict and a Spanish sentence. CheckInstallation fills a report
 * through one Checker: first it settles defaults and estimates, then it runs the rows of a
 * constant table in order, then the program's own sizing. The settling has to come first, because
 * the checks read its results from the Checker and the report. Each check begins by naming the
 * figures it needs and stops there if one is wrong or missing, which is what makes the later reads
 * of optional values valid. The same table gives other code the title, unit and decimals of a
 * check.
 */
#include "installation/installation_check.h"

#include <cmath>
#include <iterator>
#include <span>

#include "text/figure_text.h"

namespace tesvana {

namespace {

// A figure a check needs: given, not given, or typed wrongly.
struct Need {
    std::string_view name;  // as the sentence names it
    std::optional<double> value;
    // Read before the value: a figure typed wrongly counts as faulty whether or not it also holds
    // a value.
    bool faulty = false;
};

// A record's figure: zero, negative or not finite means the data sheet
// did not give it.
Need Datum(std::string_view name, double value) {
    // NaN fails the comparison and infinity the finite test. The figure is never marked faulty,
    // since it comes from a record and not from the user's typing; the check then says "sin dato"
    // and not "corrija".
    return Need{name, value > 0 && std::isfinite(value) ? std::optional<double>(value) : std::nullopt, false};
}

Need Typed(const InstallationInput& input, InputField field, const std::optional<double>& value) {
    return Need{InputFieldName(field), value, input.Faulty(field)};
}

// Keeps references to the records, the input and the report, so all of them must outlive it.
// Prepare must run once before any check, and a check may read a needed figure only after Start
// has returned true.
class Checker {
public:
    Checker(const InverterRecord& inverter, const ModuleRecord& module, const InstallationInput& input,
            char separator, InstallationReport& report)
        : inv_(inverter), mod_(module), in_(input), sep_(separator), report_(report) {}

    std::string F(double value, int decimals = 2) const { return FigureText(value, decimals, sep_); }

    // Starts a check: when a figure it needs is typed wrongly it has no
    // verdict, when one is missing it is "sin dato"; either way the
    // sentence names them and false is returned.
    bool Start(InstallationCheck& check, std::initializer_list<Need> needs) const {
        // Collects every name before deciding, so that the user sees all the figures to correct or
        // to supply at once.
        std::string faulty, missing;
        for (const Need& need : needs) {
            std::string& list = need.faulty ? faulty : missing;
            if (need.faulty || !need.value) list += (list.empty() ? "" : ", ") + std::string(need.name);
        }
        // Wrong figures win over missing ones: if KI is wrong and Isc is missing, the sentence
        // asks only for KI to be corrected, and the verdict stays unset.
        if (!faulty.empty()) {
            check.sentence = "Sin veredicto: corrija " + faulty + ".";
            return false;
        }
        if (!missing.empty()) {
            check.verdict = Verdict::NoData;
            check.sentence = "Sin dato: falta " + missing + ".";
            return false;
        }
        return true;
    }

    Need Ns() const { return Typed(in_, InputField::ModulesPerString, in_.modulesPerString); }
    Need Np() const { return Typed(in_, InputField::StringsPerTracker, in_.stringsPerTracker); }
    // Uses the settled number of trackers, not the typed one, so an empty entry counts as missing
    // only when no tracker count could be found to replace it.
    Need Nt() const { return Typed(in_, InputField::TrackersUsed, trackersUsed_); }
    // After Prepare this is empty only when KI is faulty; a KI not given has already become the
    // default. It is therefore never reported as missing.
    Need Ki() const { return Need{InputFieldName(InputField::Ki), ki_, in_.Faulty(InputField::Ki)}; }
    // The cell is taken to be at the air temperature at the record low, so the ambient figure
    // serves as the cell's.
    Need CellMin() const { return Typed(in_, InputField::AmbientMin, in_.ambientMinC); }
    // The hot cell temperature comes from two entries, the highest ambient temperature and the
    // NOCT, and either can spoil it. The name is switched to the NOCT only when that is the one at
    // fault; if both are wrong, the ambient temperature is named.
    Need CellMax() const {
        Need need = Typed(in_, InputField::AmbientMax, report_.cellMaxC);
        need.faulty = need.faulty || in_.Faulty(InputField::Noct);
        if (in_.Faulty(InputField::Noct) && !in_.Faulty(InputField::AmbientMax)) need.name = InputFieldName(InputField::Noct);
        return need;
    }
    Need Voc() const { return Datum("la tensión de circuito abierto del módulo", mod_.openCircuitVoltageV); }
    Need Vmp() const { return Datum("la tensión MPP del módulo", mod_.mppVoltageV); }
    Need Isc() const { return Datum("la corriente de cortocircuito del módulo", mod_.shortCircuitCurrentA); }
    Need Imp() const { return Datum("la corriente MPP del módulo", mod_.mppCurrentA); }
    // A voltage coefficient of zero is one the data sheet did not give: the
    // string's voltage at the record low would be understated.
    Need BetaV() const {
        // Datum would not do here, as it refuses negative figures and this coefficient is normally
        // negative. Only zero and values that are not finite count as missing.
        const double beta = mod_.voltageTempCoeffPct;
        return Need{"el coeficiente de temperatura de la tensión del módulo",
                    beta != 0 && std::isfinite(beta) ? std::optional<double>(beta) : std::nullopt, false};
    }

    // Settles every figure that has a fallback and copies the site and the layout to the report.
    // The order matters: the trackers used and the current per tracker both fall back on the
    // tracker count.
    void Prepare() {
        ki_ = in_.Faulty(InputField::Ki) ? std::nullopt : std::optional<double>(in_.ki.value_or(kDefaultKi));
        // The report shows the default KI even when the typed one is faulty; the checks go by ki_,
        // which is then empty, and give no verdict.
        report_.ki = ki_.value_or(kDefaultKi);
        report_.cellMinC = in_.ambientMinC;
        const double noct = in_.module.noctC.value_or(kAssumedNoctC);
        // A NOCT typed wrongly is not replaced by the assumed one, because that would give a
        // verdict on a figure the user did not mean.
        report_.noctAssumed = !in_.module.noctC && !in_.Faulty(InputField::Noct);
        // NOCT is measured at 20 °C of air and 800 W/m², and the rise is scaled to 1000 W/m². With
        // a NOCT of 45 and 40 °C of air: 40 + 25 / 800 * 1000 = 71.25 °C.
        if (in_.ambientMaxC && !in_.Faulty(InputField::Noct))
            report_.cellMaxC = *in_.ambientMaxC + (noct - 20) / 800 * 1000;

        if (in_.inverter.trackers) {
            // A count that is given wins. Otherwise one tracker per DC input is assumed, if the
            // record has a whole number of inputs from 1, and the report says so. A count typed
            // wrongly is not replaced.
            trackers_ = in_.inverter.trackers;
        } else if (!in_.Faulty(InputField::Trackers) && inv_.inputCount >= 1 &&
                   inv_.inputCount == std::floor(inv_.inputCount)) {
            trackers_ = inv_.inputCount;
            report_.trackersAssumed = true;
        }
        trackersUsed_ = in_.trackersUsed;
        // With no entry, all the trackers are taken as used. An entry typed wrongly stays empty,
        // so that it is not quietly taken as all of them.
        if (!trackersUsed_ && !in_.Faulty(InputField::TrackersUsed)) trackersUsed_ = trackers_;
        report_.ambientMinC = in_.ambientMinC;
        report_.ambientMaxC = in_.ambientMaxC;
        report_.modulesPerString = in_.modulesPerString;
        report_.stringsPerTracker = in_.stringsPerTracker;
        report_.trackersUsed = trackersUsed_;

        if (in_.inverter.maxCurrentPerTrackerA) {
            currentPerTracker_ = in_.inverter.maxCurrentPerTrackerA;
        } else if (!in_.Faulty(InputField::CurrentPerTracker) && trackers_ && inv_.maxDcCurrentA > 0 &&
                   std::isfinite(inv_.maxDcCurrentA)) {
            // Shares the inverter's total current equally: 30 A over 2 trackers gives 15 A each.
            // The mark set next makes the check call its limit an estimate.
            currentPerTracker_ = inv_.maxDcCurrentA / *trackers_;
            report_.currentPerTrackerEstimated = true;
        }
    }

    // The string's open-circuit voltage at the record low, against a limit.
    void OpenCircuit(InstallationCheck& check, Need limit, std::string_view whose) {
        // The limit is among the needs, so an inverter or a module without that figure gives "sin
        // dato" and not a false pass.
        if (!Start(check, {Ns(), CellMin(), Voc(), BetaV(), limit})) return;
        // The coefficient is in percent per degree from 25 °C. With 50 V, -0.3 % and -10 °C: 50 *
        // (1 + 0.003 * 35) = 55.25 V a module, so 20 modules give 1105 V.
        const double perModule = *Voc().value * (1 + *BetaV().value / 100 * (*report_.cellMinC - 25));
        check.value = *in_.modulesPerString * perModule;
        check.limit = *limit.value;
        const std::string at = "A " + F(*report_.cellMinC) + " °C, sin sol, la serie da " + F(*check.value) +
                               " V en circuito abierto";
        // Reaching the limit exactly still passes, here and in the other checks.
        if (*check.value <= *limit.value) {
            check.verdict = Verdict::Correct;
            check.sentence = at + ", sin pasar de " + std::string(whose) + " (" + F(*limit.value) + " V).";
        } else {
            check.verdict = Verdict::Wrong;
            // Rounded down so that the advice stays within the limit: 1000 V / 55.25 V is 18.1, so
            // at most 18 modules.
            check.sentence = at + ", más que " + std::string(whose) + " (" + F(*limit.value) +
                             " V): puede dañar el equipo. " + AtMost(std::floor(*limit.value / perModule));
        }
    }

    // The string's MPP voltage at a cell temperature: it moves by the
    // open-circuit voltage's coefficient in volts per degree.
    double MppVoltage(double cellC) const {
        // The coefficient is a percentage of the open-circuit voltage, so it is turned into volts
        // with Voc and not with Vmp. With Vmp 40 V, Voc 50 V and -0.3 %, each degree takes away
        // 0.15 V; at 71.25 °C the module gives about 33.06 V.
        return *Vmp().value + *BetaV().value / 100 * *Voc().value * (cellC - 25);
    }

    // Serves both lower limits, the MPPT minimum and the start voltage. The text for the limit
    // must begin with "del" or "de la", because the sentence puts it after "sin bajar" and "por
    // debajo".
    void HotMpp(InstallationCheck& check, Need limit, std::string_view what, std::string_view consequence) {
        if (!Start(check, {Ns(), CellMax(), Vmp(), Voc(), BetaV(), limit})) return;
        const double perModule = MppVoltage(*report_.cellMaxC);
        check.value = *in_.modulesPerString * perModule;
        check.limit = *limit.value;
        const std::string at = "Con la célula a " + F(*report_.cellMaxC) + " °C" +
                               (report_.noctAssumed ? " (NOCT supuesta de " + F(kAssumedNoctC, 0) + " °C)" : "") +
                               ", la tensión MPP de la serie baja a " + F(*check.value) + " V";
        if (*check.value >= *limit.value) {
            check.verdict = Verdict::Correct;
            check.sentence = at + ", sin bajar " + std::string(what) + " (" + F(*limit.value) + " V).";
        } else {
            // Too little voltage costs production but does no damage, so this is a warning and not
            // a wrong.
            check.verdict = Verdict::Warning;
            check.sentence = at + ", por debajo " + std::string(what) + " (" + F(*limit.value) + " V): " +
                             std::string(consequence) + ".";
            // Rounded up, since this is a minimum: 200 V / 33.06 V is 6.05, so at least 7 modules.
            // At a very high cell temperature the voltage per module could fall to zero or below,
            // and then no number of modules would help.
            if (perModule > 0)
                check.sentence +=
                    " Ponga al menos " + Count(std::ceil(*limit.value / perModule), "módulo", "módulos") + " en serie.";
        }
    }

    void ColdMpp(InstallationCheck& check) {
        const Need limit = Datum("el máximo del margen MPPT del inversor", inv_.mpptMaxV);
        if (!Start(check, {Ns(), CellMin(), Vmp(), Voc(), BetaV(), limit})) return;
        // The coldest cell gives the highest MPP voltage. With the figures of MppVoltage and -10
        // °C: 40 + 0.15 * 35 = 45.25 V a module.
        const double perModule = MppVoltage(*report_.cellMinC);
        check.value = *in_.modulesPerString * perModule;
        check.limit = *limit.value;
        const std::string at = "A " + F(*report_.cellMinC) + " °C la tensión MPP de la serie sube a " +
                               F(*check.value) + " V";
        if (*check.value <= *limit.value) {
            check.verdict = Verdict::Correct;
            check.sentence = at + ", sin pasar del máximo del margen MPPT (" + F(*limit.value) + " V).";
        } else {
            check.verdict = Verdict::Warning;
            check.sentence = at + ", por encima del máximo del margen MPPT (" + F(*limit.value) +
                             " V): el inversor no sigue el punto de máxima potencia y se pierde producción en los "
                             "días fríos.";
            // Rounded down: with a maximum of 800 V, 800 / 45.25 is 17.7, so at most 17 modules.
            if (perModule > 0) check.sentence += " " + AtMost(std::floor(*limit.value / perModule));
        }
    }

    void ShortCircuit(InstallationCheck& check) {
        const Need limit{"la corriente de cortocircuito máxima por seguidor del inversor",
                         in_.inverter.maxShortCircuitPerTrackerA, in_.Faulty(InputField::ShortCircuitPerTracker)};
        if (!Start(check, {Np(), Ki(), Isc(), limit})) {
            // The hint is added even without a verdict, because the advice on KI for a bifacial
            // module does not depend on the figures that are missing.
            check.sentence += BifacialHint();
            return;
        }
        // KI raises the rated current to allow for more sun than in the standard test. With 1.25
        // and 10 A a string counts as 12.5 A, so 3 strings give 37.5 A.
        const double perString = *ki_ * *Isc().value;
        check.value = *in_.stringsPerTracker * perString;
        check.limit = *limit.value;
        const std::string what = Strings() + F(*check.value) + " A de cortocircuito (KI " + F(*ki_) +
                                 " × Isc " + F(*Isc().value) + " A cada uno)";
        if (*check.value <= *limit.value) {
            check.verdict = Verdict::Correct;
            check.sentence = what + ", sin pasar de lo que admite el seguidor (" + F(*limit.value) + " A).";
        } else {
            check.verdict = Verdict::Wrong;
            check.sentence = what + ", más de lo que admite el seguidor (" + F(*limit.value) +
                             " A): puede dañar el inversor. " +
                             (perString > *limit.value ? std::string("Ni un ramal cabe: elija otro inversor.")
                                                       : "Ponga como mucho " +
                                                             Count(std::floor(*limit.value / perString), "ramal", "ramales") +
                                                             " por seguidor.");
        }
        check.sentence += BifacialHint();
    }

    void OperatingCurrent(InstallationCheck& check) {
        // The limit may be the typed current or the estimate made in Prepare; the check works the
        // same way with both and only the sentence and the mark differ.
        const Need limit{"la corriente máxima por seguidor del inversor", currentPerTracker_,
                         in_.Faulty(InputField::CurrentPerTracker)};
        if (!Start(check, {Np(), Imp(), limit})) return;
        // KI is left out here: this is the current at the working point, and going over it makes
        // the inverter limit its input, which is why the verdict is a warning.
        check.value = *in_.stringsPerTracker * *Imp().value;
        check.limit = *limit.value;
        check.limitEstimated = report_.currentPerTrackerEstimated;
        const std::string what = Strings() + F(*check.value) + " A en funcionamiento";
        const std::string estimate =
            report_.currentPerTrackerEstimated
                ? " El límite es una estimación (la corriente DC máxima repartida entre los seguidores): "
                  "compruébelo en la hoja de datos."
                : "";
        if (*check.value <= *limit.value) {
            check.verdict = Verdict::Correct;
            check.sentence = what + ", sin pasar de la corriente máxima del seguidor (" + F(*limit.value) + " A)." +
                             estimate;
        } else {
            check.verdict = Verdict::Warning;
            check.sentence = what + ", más de la corriente máxima del seguidor (" + F(*limit.value) +
                             " A): el inversor limita la corriente y se pierde algo de producción; no es un "
                             "peligro." + estimate;
        }
    }

    void Fuses(InstallationCheck& check) {
        const Need limit{"el fusible máximo en serie del módulo", in_.module.maxSeriesFuseA,
                         in_.Faulty(InputField::SeriesFuse)};
        if (!Start(check, {Np(), Ki(), Isc(), limit})) return;
        const double isc = *Isc().value;
        // A faulty string can receive the current of the others but not its own, hence one less.
        // With 3 strings, KI 1.25 and 10 A: 2 * 12.5 = 25 A. A single string gives 0 and needs no
        // fuse.
        check.value = (*in_.stringsPerTracker - 1) * *ki_ * isc;
        check.limit = *limit.value;
        const std::string reverse = "la corriente inversa que puede recibir un ramal (" + F(*check.value) + " A)";
        if (*check.value <= *limit.value) {
            check.verdict = Verdict::Correct;
            check.sentence = "No hacen falta fusibles de ramal: " + reverse +
                             " no supera el fusible máximo en serie del módulo (" + F(*limit.value) + " A).";
            return;
        }
        // The layout can stay as it is once fuses are fitted, so this is a warning, and the
        // sentence goes on to give their range.
        check.verdict = Verdict::Warning;
        check.sentence = "Hacen falta fusibles de ramal: " + reverse + " supera el fusible máximo en serie del módulo (" +
                         F(*limit.value) + " A).";
        const double low = 1.5 * isc;
        // The module's own maximum cuts the range short. With Isc 10 A and a maximum of 20 A the
        // range is 15 to 20 A, not 15 to 24; with a maximum of 12 A it is empty and the other
        // sentence is used.
        const double high = std::min(2.4 * isc, *limit.value);
        if (low <= high)
            check.sentence += " Use fusibles de " + F(low) + " A a " + F(high) + " A (de 1,5 a 2,4 veces Isc, sin pasar de " +
                              F(*limit.value) + " A).";
        else
            check.sentence += " Ningún fusible cabe entre 1,5 veces Isc (" + F(low) +
                              " A) y el fusible máximo del módulo: reduzca los ramales por seguidor o consulte al "
                              "fabricante.";
    }

    void DcAcRatio(InstallationCheck& ratio) {
        const Need pnom = Datum("la potencia nominal del módulo", mod_.nominalPowerW);
        const Need ac = Datum("la potencia nominal AC del inversor", inv_.nominalAcPowerW);
        if (Start(ratio, {Ns(), Np(), Nt(), pnom, ac})) {
            const double power = ArrayPower();
            ratio.value = power / *ac.value;
            // This is the only check with a lower limit as well. The same two figures appear in
            // the comparisons and sentences below and have to change together with these.
            ratio.lowerLimit = 0.8;
            ratio.limit = 1.5;
            const std::string what = "El campo (" + F(power, 0) + " W) es " + F(*ratio.value) +
                                     " veces la potencia nominal AC del inversor";
            // Both ends count as usual. A field of 20000 W on 15000 W of AC gives 1.33 and passes;
            // 0.79 and 1.51 each give a warning with its own reason.
            if (*ratio.value < 0.8) {
                ratio.verdict = Verdict::Warning;
                ratio.sentence = what + ": el inversor queda grande para el campo (lo habitual es de " + F(0.8, 1) +
                                 " a " + F(1.5, 1) + ").";
            } else if (*ratio.value > 1.5) {
                ratio.verdict = Verdict::Warning;
                ratio.sentence = what + ": el inversor recortará producción en las horas de más sol (lo habitual es de " +
                                 F(0.8, 1) + " a " + F(1.5, 1) + ").";
            } else {
                ratio.verdict = Verdict::Correct;
                ratio.sentence = what + ", dentro de lo habitual (de " + F(0.8, 1) + " a " + F(1.5, 1) + ").";
            }
        }
    }

    // Compares the same field power as the ratio, but with the inverter's DC maximum. Going over
    // it only clips production, so the worst verdict is a warning.
    void DcPower(InstallationCheck& dc) {
        const Need pnom = Datum("la potencia nominal del módulo", mod_.nominalPowerW);
        const Need max = Datum("la potencia DC máxima del inversor", inv_.maxDcPowerW);
        if (!Start(dc, {Ns(), Np(), Nt(), pnom, max})) return;
        dc.value = ArrayPower();
        dc.limit = *max.value;
        if (*dc.value <= *max.value) {
            dc.verdict = Verdict::Correct;
            dc.sentence = "El campo (" + F(*dc.value, 0) + " W) no pasa de la potencia DC máxima del inversor (" +
                          F(*max.value, 0) + " W).";
        } else {
            dc.verdict = Verdict::Warning;
            dc.sentence = "El campo (" + F(*dc.value, 0) + " W) pasa de la potencia DC máxima del inversor (" +
                          F(*max.value, 0) + " W): el inversor recortará producción.";
        }
    }

    void TrackerCount(InstallationCheck& check) {
        const Need limit{"los seguidores MPP del inversor", trackers_, in_.Faulty(InputField::Trackers)};
        // When the user gives no number of trackers used, it equals the inverter's own count, so
        // the check passes; only a typed number can exceed it.
        if (!Start(check, {Nt(), limit})) return;
        check.value = *trackersUsed_;
        check.limit = *trackers_;
        check.limitEstimated = report_.trackersAssumed;
        const std::string assumed =
            report_.trackersAssumed ? " (se supone un seguidor por entrada DC: compruébelo en la hoja de datos)" : "";
        if (*check.value <= *check.limit) {
            check.verdict = Verdict::Correct;
            check.sentence = "Se usan " + F(*check.value, 0) + " de los " + F(*check.limit, 0) +
                             " seguidores MPP del inversor" + assumed + ".";
        } else {
            // Wrong and not a warning, since strings cannot be connected to trackers that do not
            // exist.
            check.verdict = Verdict::Wrong;
            check.sentence = "Se usan " + F(*check.value, 0) + " seguidores MPP y el inversor tiene " +
                             F(*check.limit, 0) + assumed + ": reparta los ramales en menos seguidores o elija otro "
                             "inversor.";
        }
    }

    void Sizing() {
        // Without both temperatures nothing is run and the report's flag is left as it was, which
        // tells readers not to use the sizing figures.
        if (!report_.cellMinC || !report_.cellMaxC) return;
        // Wraps the two records as a catalogue of one inverter and one module, without copying
        // them, so that the sizing works on exactly the pair being checked.
        const CatalogueView one{std::span<const InverterRecord>(&inv_, 1), std::span<const ModuleRecord>(&mod_, 1)};
        SizingResult scratch;
        // Uses the cell temperatures settled in Prepare, so these figures can be compared with
        // those of the checks.
        report_.sizing = SizeStrings({0, 0, *report_.cellMinC, *report_.cellMaxC, false}, scratch, one);
        report_.sizingRun = true;
    }

    const InverterRecord& Inverter() const { return inv_; }
    const ModuleRecord& Module() const { return mod_; }

private:
    std::string AtMost(double modules) const {
        // Written as a negation so that NaN also ends here. A limit below the voltage of one
        // module rounds down to 0, and then no length of string can be advised.
        if (!(modules >= 1)) return "Ni un módulo en serie cabe: elija otro inversor o módulo.";
        return "Ponga como mucho " + Count(modules, "módulo", "módulos") + " en serie.";
    }
    std::string Count(double n, const char* one, const char* many) const {
        return F(n, 0) + " " + (n == 1 ? one : many);
    }
    // The subject and verb of a sentence on the strings of one tracker.
    std::string Strings() const {
        // Reads the strings per tracker without a test, so it may be called only after Start has
        // accepted them.
        return *in_.stringsPerTracker == 1 ? std::string("El ramal de un seguidor da ")
                                           : "Los " + F(*in_.stringsPerTracker, 0) + " ramales de un seguidor dan ";
    }
    std::string BifacialHint() const {
        // No hint once KI is above the default, as the user has already allowed for the rear side;
        // exactly 1.25 still gets it. A faulty KI is empty and gets it too.
        if (!in_.module.bifacial || (ki_ && *ki_ > kDefaultKi)) return "";
        return " El módulo es bifacial: su cara trasera añade corriente, use un KI mayor que " + F(kDefaultKi) +
               " según el albedo del suelo.";
    }
    double ArrayPower() const {
        // Needs the three layout figures to have passed Start. 10 modules in 2 strings on 2
        // trackers, at 500 W each, make 20000 W.
        return *in_.modulesPerString * *in_.stringsPerTracker * *trackersUsed_ * mod_.nominalPowerW;
    }

    const InverterRecord& inv_;
    const ModuleRecord& mod_;
    const InstallationInput& in_;
    char sep_;
    InstallationReport& report_;
    // These four are empty until Prepare fills them, and stay empty when the figure is neither
    // given nor can be replaced.
    std::optional<double> ki_;
    std::optional<double> trackers_;
    std::optional<double> trackersUsed_;
    std::optional<double> currentPerTracker_;
};

// How a check is computed: its figure, limit, verdict and sentence.
using ComputeCheck = void (*)(Checker&, InstallationCheck&);

// Keeps what is shown of a check beside the function that computes it. The functions are lambdas
// without captures, so they convert to plain pointers and the table can be constant.
struct CheckRow {
    CheckDefinition definition;
    ComputeCheck compute;
};

// The checks, one row each, in the order they are made and shown.
constexpr CheckRow kChecks[] = {
    {{CheckId::VocMax, "voc_max", "Tensión en vacío de la serie en frío, ante el inversor", " V", 2, false},
     [](Checker& c, InstallationCheck& check) {
         c.OpenCircuit(check, Datum("la tensión DC máxima del inversor", c.Inverter().maxDcVoltageV),
                       "la tensión DC máxima del inversor");
     }},
    {{CheckId::VocModule, "voc_modulo", "Tensión en vacío de la serie en frío, ante el módulo", " V", 2, false},
     [](Checker& c, InstallationCheck& check) {
         // The voltage is the same as in the row before; only the limit changes. The two are kept
         // apart so that each piece of equipment has its own verdict, and one can lack its figure
         // without affecting the other.
         c.OpenCircuit(check, Datum("la tensión máxima del sistema del módulo", c.Module().maxSystemVoltageV),
                       "la tensión máxima del sistema del módulo");
     }},
    {{CheckId::VmpMin, "vmp_min", "Tensión MPP de la serie en calor, ante el margen MPPT", " V", 2, true},
     [](Checker& c, InstallationCheck& check) {
         c.HotMpp(check, Datum("el mínimo del margen MPPT del inversor", c.Inverter().mpptMinV),
                  "del mínimo del margen MPPT",
                  "el inversor sale de su margen MPPT en los días de calor y se pierde producción");
     }},
    {{CheckId::VmpStart, "vmp_arranque", "Tensión MPP de la serie en calor, ante el arranque", " V", 2, true},
     [](Checker& c, InstallationCheck& check) {
         // The value matches that of the MPPT minimum row; what differs is the limit and the
         // consequence told to the user.
         c.HotMpp(check, Datum("la tensión de arranque del inversor", c.Inverter().startVoltageV),
                  "de la tensión de arranque", "el inversor puede no arrancar o pararse en los días de calor");
     }},
    {{CheckId::VmpMax, "vmp_max", "Tensión MPP de la serie en frío, ante el margen MPPT", " V", 2, false},
     [](Checker& c, InstallationCheck& check) { c.ColdMpp(check); }},
    {{CheckId::IscTracker, "isc_seguidor", "Corriente de cortocircuito por seguidor", " A", 2, false},
     [](Checker& c, InstallationCheck& check) { c.ShortCircuit(check); }},
    {{CheckId::ImpTracker, "imp_seguidor", "Corriente de funcionamiento por seguidor", " A", 2, false},
     [](Checker& c, InstallationCheck& check) { c.OperatingCurrent(check); }},
    {{CheckId::Fuses, "fusibles", "Fusibles de ramal", " A", 2, false},
     [](Checker& c, InstallationCheck& check) { c.Fuses(check); }},
    {{CheckId::DcAcRatio, "cc_ca", "Relación CC/CA", "", 2, false},
     [](Checker& c, InstallationCheck& check) { c.DcAcRatio(check); }},
    {{CheckId::DcPower, "potencia_cc", "Potencia del campo", " W", 0, false},
     [](Checker& c, InstallationCheck& check) { c.DcPower(check); }},
    {{CheckId::Trackers, "seguidores", "Seguidores MPP usados", "", 0, false},
     [](Checker& c, InstallationCheck& check) { c.TrackerCount(check); }},
};

// A row's place is its id, so that DefinitionOf finds it at once.
constexpr bool RowsInIdOrder() {
    // Compares each row's id with its position, so a row that is swapped or inserted out of place
    // stops the build.
    for (std::size_t i = 0; i < std::size(kChecks); ++i)
        if (kChecks[i].definition.id != static_cast<CheckId>(i)) return false;
    return true;
}
static_assert(RowsInIdOrder(), "the check table's rows follow CheckId");

}  // namespace

const int kCheckCount = static_cast<int>(std::size(kChecks));

// The id is used directly as an index with no range test, so it must be one that has a row. The
// reference is to the constant table and stays valid for the whole run.
const CheckDefinition& DefinitionOf(CheckId id) { return kChecks[static_cast<std::size_t>(id)].definition; }

InstallationReport CheckInstallation(const InverterRecord& inverter, const ModuleRecord& module,
                                     const InstallationInput& input, char decimalSeparator) {
    InstallationReport report;
    report.faults = input.faults;
    // Room for all the rows is set aside, so adding a check does not move the ones before it.
    report.checks.reserve(std::size(kChecks));
    Checker checker(inverter, module, input, decimalSeparator, report);
    checker.Prepare();
    for (const CheckRow& row : kChecks) {
        // The check is added before it is computed, so even one that stops at once keeps its place
        // in the report, with its id and a sentence.
        InstallationCheck& check = report.checks.emplace_back();
        check.id = row.definition.id;
        row.compute(checker, check);
    }
    // Comes last and touches no check: it adds the program's own figures for comparison and does
    // not change a verdict.
    checker.Sizing();
    return report;
}

// Warnings and missing data do not count, and a check without a verdict does not compare equal to
// Wrong. Only the open-circuit, short-circuit and tracker count checks can make this true.
bool AnyWrong(const InstallationReport& report) {
    for (const InstallationCheck& check : report.checks)
        if (check.verdict == Verdict::Wrong) return true;
    return false;
}

}  // namespace tesvana
