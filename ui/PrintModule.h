// Printing the report through the printing module (ui/print/), which the
// program loads the first time the user prints: linked, Qt's print support
// cost every start of the program some 1600 symbol relocations.
//
// The module is found by its file name alone, through the RUNPATH of the
// executable that this code is linked into: the module's build folder in
// the build tree, lib/tesvana beside the program once installed.
#pragma once

#include <QString>
#include <optional>
#include <span>

#include "report/layout.h"

namespace tesvana {

// Prints the lines on the default printer, laid out by PrintLayout. The text
// for the error display when printing failed or the module could not be
// loaded; nothing when CUPS took the job. `moduleFile` is a module to load
// in place of the program's own, for tests; the program never passes one.
std::optional<QString> PrintReportLines(std::span<const TreeLine> lines, const char* moduleFile = nullptr);

}  // namespace tesvana
