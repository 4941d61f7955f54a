/*
 * Turns an installation report into Spanish text in two forms: sentences for people and
 * tab-separated rows for scripts. Nothing is calculated or judged here; values, limits and
 * verdicts come from the report, and titles, keys, units and decimals from the definition of each
 * check. The readable form is built up from value and limit to line to whole text, with the
 * caller's decimal separator. The table takes its own path, so that its numbers and verdict words
 * do not change with that separator.
 */
#include "installation/check_text.h"

#include "sizing/sizing_display.h"
#include "text/figure_text.h"

namespace tesvana {

std::string_view CheckKey(CheckId id) { return DefinitionOf(id).key; }

std::string_view CheckTitle(CheckId id) { return DefinitionOf(id).title; }

std::string_view VerdictWord(Verdict verdict) {
    // There is no default case, so a compiler that warns about unhandled enumerators can point
    // here when a verdict is added.
    switch (verdict) {
        case Verdict::Correct: return "correcto";
        case Verdict::Warning: return "aviso";
        case Verdict::Wrong: return "incorrecto";
        case Verdict::NoData: return "sin dato";
    }
    return "";
}

// Only the no-data word differs, because it has a space in it; the other words serve as keys
// unchanged.
std::string_view VerdictKey(Verdict verdict) { return verdict == Verdict::NoData ? "sin_dato" : VerdictWord(verdict); }

namespace {

// The figure and the limit in words: the check's decimals and unit.
std::string Figure(CheckId id, double value, char decimalSeparator) {
    const CheckDefinition& definition = DefinitionOf(id);
    // The unit brings its own leading space, as in " V", so nothing is put between number and
    // unit.
    return FigureText(value, definition.decimals, decimalSeparator) + std::string(definition.unit);
}

// The separator is fixed to a full stop whatever the user's setting, and a missing figure gives an
// empty cell, not a zero.
std::string Tsv(const std::optional<double>& value) { return value ? FigureText(*value, 4, '.') : ""; }

}  // namespace

std::string CheckValueText(const InstallationCheck& check, char decimalSeparator) {
    if (!check.value) return "";
    return Figure(check.id, *check.value, decimalSeparator);
}

std::string CheckLimitText(const InstallationCheck& check, char decimalSeparator) {
    if (!check.limit) return "";
    const auto figure = [&](double value) { return Figure(check.id, value, decimalSeparator); };
    // A lower bound is a minimum to reach, such as the MPPT voltage in the heat; the word is not
    // used when the check has a range.
    const char* bound = DefinitionOf(check.id).lowerBound ? "mín. " : "máx. ";
    std::string limit = check.lowerLimit ? "de " + figure(*check.lowerLimit) + " a " + figure(*check.limit)
                                         : bound + figure(*check.limit);
    // Added after the text is built, so it follows a single limit and a range alike.
    if (check.limitEstimated) limit += " (estimación)";
    return limit;
}

std::string CheckLine(const InstallationCheck& check, char decimalSeparator) {
    std::string line(CheckTitle(check.id));
    line += ": ";
    // A missing value still shows as "-", while a missing limit drops its whole clause. Both
    // happen when a check could not start, and the sentence then says why.
    line += check.value ? CheckValueText(check, decimalSeparator) : "-";
    if (check.limit) line += "; límite " + CheckLimitText(check, decimalSeparator);
    line += "; ";
    line += check.verdict ? VerdictWord(*check.verdict) : "sin veredicto";
    line += ". ";
    line += check.sentence;
    return line;
}

std::string InstallationText(const InstallationReport& report, std::string_view inverterName,
                             std::string_view moduleName, char decimalSeparator) {
    const auto f = [&](double value, int decimals) { return FigureText(value, decimals, decimalSeparator); };
    std::string text = "Comprobación de la instalación\n";
    text += "Inversor: " + std::string(inverterName) + "\n";
    text += "Módulo: " + std::string(moduleName) + "\n";
    const auto figure = [&](const std::optional<double>& value, int decimals) {
        return value ? f(*value, decimals) : std::string("-");
    };
    text += "Temperatura ambiente: mínima " + figure(report.ambientMinC, 2) + " °C, máxima " +
            figure(report.ambientMaxC, 2) + " °C\n";
    text += "Disposición: " + figure(report.modulesPerString, 0) + " módulos en serie, " +
            figure(report.stringsPerTracker, 0) + " ramales por seguidor, " + figure(report.trackersUsed, 0) +
            " seguidores\n";
    // The unit is inside the condition, so an unknown cell temperature prints "-" alone, unlike
    // the ambient ones above.
    text += "Célula a la mínima: " + (report.cellMinC ? f(*report.cellMinC, 2) + " °C" : std::string("-")) +
            "; a la máxima: " + (report.cellMaxC ? f(*report.cellMaxC, 2) + " °C" : std::string("-")) +
            (report.noctAssumed ? " (NOCT supuesta de " + f(kAssumedNoctC, 0) + " °C)" : std::string()) + "\n";
    text += "KI: " + f(report.ki, 2) + "\n";
    // Faults go before the checks, so the reader meets the wrong entries before the lines left
    // without a verdict because of them.
    for (const InputFault& fault : report.faults) text += "Error: " + fault.message + "\n";
    for (const InstallationCheck& check : report.checks) text += CheckLine(check, decimalSeparator) + "\n";
    // The sizing is run only when both cell temperatures are known; otherwise its part of the
    // report was never filled in and the line is left out.
    if (report.sizingRun) {
        const SizingDisplay sizing = DisplaySizing(report.sizing, decimalSeparator);
        text += "Cálculo del programa a las mismas temperaturas: serie mínima " + sizing.seriesMinText +
                ", serie máxima " + sizing.seriesMaxText + ", paralelo máx. " + sizing.parallelMaxText +
                ", paneles máx. " + sizing.panelsMaxText + "\n";
    }
    return text;
}

std::string InstallationTsv(const InstallationReport& report) {
    std::string text = "id\tvalor\tlimite\tveredicto\n";
    for (const InstallationCheck& check : report.checks) {
        text += CheckKey(check.id);
        text += '\t' + Tsv(check.value) + '\t';
        // A range goes into one cell, 0.8 and 1.5 as "0.8-1.5", which keeps each row at four
        // columns.
        if (check.lowerLimit && check.limit)
            text += Tsv(check.lowerLimit) + "-" + Tsv(check.limit);
        else
            text += Tsv(check.limit);
        text += '\t';
        // An empty cell means a figure was typed wrongly; a figure that is missing gives
        // "sin_dato" instead.
        if (check.verdict) text += VerdictKey(*check.verdict);
        text += '\n';
    }
    return text;
}

}  // namespace tesvana
