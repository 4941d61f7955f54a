#include "installation/check_text.h"

#include "text/figure_text.h"

namespace tesvana {

std::string_view CheckKey(CheckId id) {
    switch (id) {
        case CheckId::VocMax: return "voc_max";
        case CheckId::VocModule: return "voc_modulo";
        case CheckId::VmpMin: return "vmp_min";
        case CheckId::VmpStart: return "vmp_arranque";
        case CheckId::VmpMax: return "vmp_max";
        case CheckId::IscTracker: return "isc_seguidor";
        case CheckId::ImpTracker: return "imp_seguidor";
        case CheckId::Fuses: return "fusibles";
        case CheckId::DcAcRatio: return "cc_ca";
        case CheckId::DcPower: return "potencia_cc";
        case CheckId::Trackers: return "seguidores";
    }
    return "";
}

std::string_view CheckTitle(CheckId id) {
    switch (id) {
        case CheckId::VocMax: return "Tensión en vacío de la serie en frío, ante el inversor";
        case CheckId::VocModule: return "Tensión en vacío de la serie en frío, ante el módulo";
        case CheckId::VmpMin: return "Tensión MPP de la serie en calor, ante el margen MPPT";
        case CheckId::VmpStart: return "Tensión MPP de la serie en calor, ante el arranque";
        case CheckId::VmpMax: return "Tensión MPP de la serie en frío, ante el margen MPPT";
        case CheckId::IscTracker: return "Corriente de cortocircuito por seguidor";
        case CheckId::ImpTracker: return "Corriente de funcionamiento por seguidor";
        case CheckId::Fuses: return "Fusibles de ramal";
        case CheckId::DcAcRatio: return "Relación CC/CA";
        case CheckId::DcPower: return "Potencia del campo";
        case CheckId::Trackers: return "Seguidores MPP usados";
    }
    return "";
}

std::string_view VerdictWord(Verdict verdict) {
    switch (verdict) {
        case Verdict::Correct: return "correcto";
        case Verdict::Warning: return "aviso";
        case Verdict::Wrong: return "incorrecto";
        case Verdict::NoData: return "sin dato";
    }
    return "";
}

std::string_view VerdictKey(Verdict verdict) { return verdict == Verdict::NoData ? "sin_dato" : VerdictWord(verdict); }

namespace {

std::string_view Unit(CheckId id) {
    switch (id) {
        case CheckId::VocMax:
        case CheckId::VocModule:
        case CheckId::VmpMin:
        case CheckId::VmpStart:
        case CheckId::VmpMax: return " V";
        case CheckId::IscTracker:
        case CheckId::ImpTracker:
        case CheckId::Fuses: return " A";
        case CheckId::DcPower: return " W";
        case CheckId::DcAcRatio:
        case CheckId::Trackers: return "";
    }
    return "";
}

int Decimals(CheckId id) { return id == CheckId::DcPower || id == CheckId::Trackers ? 0 : 2; }

// The MPP voltage on a hot day must stay above its limits; the rest below.
bool LowerBound(CheckId id) { return id == CheckId::VmpMin || id == CheckId::VmpStart; }

std::string Tsv(const std::optional<double>& value) { return value ? FigureText(*value, 4, '.') : ""; }

}  // namespace

std::string CheckValueText(const InstallationCheck& check, char decimalSeparator) {
    if (!check.value) return "";
    return FigureText(*check.value, Decimals(check.id), decimalSeparator) + std::string(Unit(check.id));
}

std::string CheckLimitText(const InstallationCheck& check, char decimalSeparator) {
    if (!check.limit) return "";
    const auto figure = [&](double value) {
        return FigureText(value, Decimals(check.id), decimalSeparator) + std::string(Unit(check.id));
    };
    std::string limit = check.lowerLimit ? "de " + figure(*check.lowerLimit) + " a " + figure(*check.limit)
                                         : (LowerBound(check.id) ? "mín. " : "máx. ") + figure(*check.limit);
    if (check.limitEstimated) limit += " (estimación)";
    return limit;
}

std::string CheckLine(const InstallationCheck& check, char decimalSeparator) {
    std::string line(CheckTitle(check.id));
    line += ": ";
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
    text += "Célula a la mínima: " + (report.cellMinC ? f(*report.cellMinC, 2) + " °C" : std::string("-")) +
            "; a la máxima: " + (report.cellMaxC ? f(*report.cellMaxC, 2) + " °C" : std::string("-")) +
            (report.noctAssumed ? " (NOCT supuesta de " + f(kAssumedNoctC, 0) + " °C)" : std::string()) + "\n";
    text += "KI: " + f(report.ki, 2) + "\n";
    for (const InputFault& fault : report.faults) text += "Error: " + fault.message + "\n";
    for (const InstallationCheck& check : report.checks) text += CheckLine(check, decimalSeparator) + "\n";
    if (report.sizingRun) {
        const SizingDisplay& sizing = report.sizing;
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
        if (check.lowerLimit && check.limit)
            text += Tsv(check.lowerLimit) + "-" + Tsv(check.limit);
        else
            text += Tsv(check.limit);
        text += '\t';
        if (check.verdict) text += VerdictKey(*check.verdict);
        text += '\n';
    }
    return text;
}

}  // namespace tesvana
