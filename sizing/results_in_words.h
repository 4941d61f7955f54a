// The four results as a screen reader says them. On screen, red marks two
// faults and a dash a run with no result; spoken, words carry the same
// meaning, so that colour is never its only carrier.
#pragma once

#include <string>

#include "sizing/sizing.h"
#include "sizing/sizing_display.h"

namespace tesvana {

// UTF-8 texts, without the captions, which the window owns.
struct ResultsInWords {
    std::string seriesMin;    // "6", or "16, combinación imposible: ..." for a series clash
    std::string seriesMax;
    std::string parallelMax;  // "0, ningún ramal cabe en la corriente del inversor" when none fits
    std::string panelsMax;
    std::string noResult;     // why a run gave no result; empty after a run with one
};

// Words for what the run that `shown` displays means (its outcome), each
// figure as the display writes it, so that a figure is written once for the
// eye and the ear.
ResultsInWords DescribeSizing(const SizingDisplay& shown);

// Why a run gave no result, as the end of "Sin resultados: ...".
std::string NoResultInWords(NoResult reason);

}  // namespace tesvana
