// Printing the report through the printing module (ui/print/), which the
// program loads the first time the user prints: linked, Qt's print support
// cost every start of the program some 1600 symbol relocations.
//
// The module is the program's own: lib/tesvana beside the program's folder,
// in the build tree (ui/ stands one level down, as bin/ does) and installed
// alike.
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
