#include "sizing/results_in_words.h"

#include "text/windows1252.h"

namespace tesvana {

std::string NoResultInWords(NoResult reason) {
    switch (reason) {
        case NoResult::None: return {};
        case NoResult::TMinText: return "la temperatura mínima no es un número";
        case NoResult::TMaxText: return "la temperatura máxima no es un número";
        case NoResult::TemperatureOrder: return "la temperatura mínima supera la máxima";
        case NoResult::TemperatureRange: return "las temperaturas han de estar entre -50 y 100 grados";
        case NoResult::NoSuchEntry: return "no hay inversor o módulo elegido";
        case NoResult::InverterUnusable: return "el inversor elegido no se puede usar en el cálculo";
        case NoResult::ModuleUnusable: return "el módulo elegido no se puede usar en el cálculo";
        case NoResult::Data: return "los datos de los componentes elegidos no permiten el cálculo";
    }
    return {};
}

ResultsInWords DescribeSizing(const SizingDisplay& shown) {
    const SizingOutcome& outcome = shown.outcome;
    if (!outcome.HasResult()) {
        const std::string none = "sin resultado";
        return {none, none, none, none, NoResultInWords(outcome.noResult)};
    }
    // Only the two faults are told; navy and green tell the temperatures and
    // the power used, which the window states in its fields. The figures'
    // texts are the number texts', whose separator is a Windows-1252 byte.
    ResultsInWords words{Utf8FromWindows1252(shown.seriesMinText), Utf8FromWindows1252(shown.seriesMaxText),
                         Utf8FromWindows1252(shown.parallelMaxText), Utf8FromWindows1252(shown.panelsMaxText), {}};
    if (outcome.seriesClash) {
        words.seriesMin += ", combinación imposible: la serie mínima supera la máxima";
        words.seriesMax += ", combinación imposible: la serie máxima no llega a la mínima";
    }
    if (outcome.noStringFits) words.parallelMax += ", ningún ramal cabe en la corriente del inversor";
    return words;
}

}  // namespace tesvana
