/*
 * Looks for impossible and unusual values in the optional data-sheet figures of an inverter or a
 * module, and returns them as errors and warnings tied to a field name. Figures not given are
 * skipped, so an empty set of extras gives no findings. An error on a figure keeps it out of the
 * softer comparisons, so one mistake is not reported twice.
 */
#include "installation/extras.h"

#include <cmath>

#include "text/figure_text.h"

namespace tesvana {

namespace {

// The finite test comes first because infinity equals its own floor and would pass as whole. 2
// passes; 0 and 2.5 do not.
bool WholeFromOne(double value) { return std::isfinite(value) && value >= 1 && value == std::floor(value); }

void Error(std::vector<FieldFinding>& findings, const char* field, std::string message) {
    findings.push_back(FieldFinding{FieldFinding::Kind::Error, field, std::move(message)});
}

void PositiveCurrent(std::vector<FieldFinding>& findings, const char* field, const std::optional<double>& value) {
    // Zero is refused too: a figure that is not known has to be left empty.
    if (value && !(std::isfinite(*value) && *value > 0)) Error(findings, field, "debe ser mayor que cero");
}

}  // namespace

std::vector<FieldFinding> CheckExtras(const InverterExtras& extras, double inputCount, char decimalSeparator) {
    std::vector<FieldFinding> findings;
    // The comparison with the inputs is made only when both counts are whole numbers from 1. With
    // 2 inputs, 3 trackers give a warning and 2 give nothing.
    if (extras.trackers && !WholeFromOne(*extras.trackers))
        Error(findings, "trackers", "debe ser un número entero de 1 en adelante");
    else if (extras.trackers && WholeFromOne(inputCount) && *extras.trackers > inputCount)
        findings.push_back(FieldFinding{FieldFinding::Kind::Warning, "trackers",
                                        "más seguidores MPP (" + FigureText(*extras.trackers, 0, decimalSeparator) +
                                            ") que entradas DC (" + FigureText(inputCount, 0, decimalSeparator) + ")"});
    PositiveCurrent(findings, "maxCurrentPerTrackerA", extras.maxCurrentPerTrackerA);
    PositiveCurrent(findings, "maxShortCircuitPerTrackerA", extras.maxShortCircuitPerTrackerA);
    // Both currents must be given and above zero, or the error already found would bring a
    // misleading warning with it. Equal currents pass.
    if (extras.maxCurrentPerTrackerA && extras.maxShortCircuitPerTrackerA && *extras.maxCurrentPerTrackerA > 0 &&
        *extras.maxShortCircuitPerTrackerA > 0 && *extras.maxShortCircuitPerTrackerA < *extras.maxCurrentPerTrackerA)
        findings.push_back(FieldFinding{
            FieldFinding::Kind::Warning, "maxShortCircuitPerTrackerA",
            "la corriente de cortocircuito por seguidor (" +
                FigureText(*extras.maxShortCircuitPerTrackerA, 2, decimalSeparator) +
                " A) es menor que la de funcionamiento (" + FigureText(*extras.maxCurrentPerTrackerA, 2, decimalSeparator) +
                " A): lo habitual es que sea mayor"});
    return findings;
}

std::vector<FieldFinding> CheckExtras(const ModuleExtras& extras, char decimalSeparator) {
    std::vector<FieldFinding> findings;
    // Both ends are allowed. A NOCT of 15 gives only the error, 55 only the warning, and 45
    // nothing.
    if (extras.noctC && !(std::isfinite(*extras.noctC) && *extras.noctC >= 20 && *extras.noctC <= 100))
        Error(findings, "noctC",
              "debe estar entre " + FigureText(20, 0, decimalSeparator) + " y " + FigureText(100, 0, decimalSeparator) +
                  " °C");
    else if (extras.noctC && !(*extras.noctC >= 40 && *extras.noctC <= 50))
        findings.push_back(FieldFinding{FieldFinding::Kind::Warning, "noctC",
                                        "NOCT de " + FigureText(*extras.noctC, 1, decimalSeparator) +
                                            " °C: lo habitual es de 40 a 50 °C"});
    PositiveCurrent(findings, "maxSeriesFuseA", extras.maxSeriesFuseA);
    return findings;
}

}  // namespace tesvana
