// The one entry point of the printing module, libtesvana_print.so
// (libtesvana_print.dll on Windows): the code that prints the report, with Qt's
// print support and the system's print service (print/PrintService.h) behind it.
// The program loads the module the first time the user prints (see
// ui/PrintModule.h), so that its every start does not pay for linking Qt's
// print support. Program and module are built together, by the same
// compiler against the same Qt, so C++ types cross; exceptions do not.
#pragma once

#include <cstddef>

#include "report/layout.h"

class QString;

// Prints the laid-out lines on the system's default printer, no dialog: one
// page, or as many as the lines need. True when the print service took the job; otherwise false, with the text for
// the error display in *error. Never throws.
extern "C" bool tesvana_print_lines(const tesvana::PrintedLine* lines, std::size_t count, QString* error) noexcept;

namespace tesvana {

using PrintEntry = decltype(&tesvana_print_lines);
inline constexpr char kPrintEntryName[] = "tesvana_print_lines";

}  // namespace tesvana
