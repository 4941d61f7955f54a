// The faults of a table file as the user reads them: fields by their label,
// and the lines of many faults in one phrase.
#pragma once

#include <QString>
#include <string_view>
#include <vector>

#include "catalogue/table_file.h"

namespace tesvana {

// A column's label in lower case, as a message names it: "mpptMinV" ->
// "tensión MPPT mínima", "trackers" -> "seguidores MPP". A name that is no
// column comes back as it is.
QString FieldInText(std::string_view column);

// "línea 4, tensión MPPT mínima: no es un número decimal: 'x'"; a fault of
// the whole file is its message alone.
QString ProblemText(const RowProblem& problem);

// Every line with a fault, in order, each once: "línea 3", "líneas 3, 7 y
// 12", "líneas 3 a 40 y 52". Empty when no fault names a line.
QString FaultyLinesText(const std::vector<RowProblem>& problems);

}  // namespace tesvana
