#include "sizing/results_in_words.h"

#include "text/windows1252.h"

namespace tesvana {

std::string NoResultInWords(NoResult reason) {
    switch (reason) {
        case NoResult::None: return {};
        case NoResult::TMinText: return "la temperatura mínima no es un número"_w1252;
        case NoResult::TMaxText: return "la temperatura máxima no es un número"_w1252;
        case NoResult::TemperatureOrder: return "la temperatura mínima supera la máxima"_w1252;
        case NoResult::TemperatureRange: return "las temperaturas han de estar entre -50 y 100 grados"_w1252;
        case NoResult::NoSuchEntry: return "no hay inversor o módulo elegido"_w1252;
        case NoResult::InverterUnusable: return "el inversor elegido no se puede usar en el cálculo"_w1252;
        case NoResult::ModuleUnusable: return "el módulo elegido no se puede usar en el cálculo"_w1252;
        case NoResult::Data: return "los datos de los componentes elegidos no permiten el cálculo"_w1252;
    }
    return {};
}

ResultsInWords DescribeSizing(const SizingDisplay& display) {
    if (display.noResult != NoResult::None) {
        const std::string none = "sin resultado";
        return {none, none, none, none, NoResultInWords(display.noResult)};
    }
    // Only red carries a fault; navy and green tell the temperatures and the
    // power used, which the window states in its fields.
    ResultsInWords words{display.seriesMinText, display.seriesMaxText, display.parallelMaxText,
                         display.panelsMaxText, {}};
    if (display.seriesClash) {
        words.seriesMin += ", combinación imposible: la serie mínima supera la máxima"_w1252;
        words.seriesMax += ", combinación imposible: la serie máxima no llega a la mínima"_w1252;
    }
    if (display.noStringFits) words.parallelMax += ", ningún ramal cabe en la corriente del inversor"_w1252;
    return words;
}

}  // namespace tesvana
