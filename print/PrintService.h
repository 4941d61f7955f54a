// What the printing module asks of the system's print service, beyond what
// Qt reports: CUPS on Linux (CupsService.cpp), Windows' spooler there
// (WindowsService.cpp). Each failure throws a PrintFailure, caught at the
// module's entry point.
#pragma once

#include <QString>

namespace tesvana::print {

// Why printing failed, as the error display shows it.
struct PrintFailure {
    QString text;
};
[[noreturn]] inline void Fail(const QString& text) { throw PrintFailure{text}; }

// The resolution the printer is set to print at, in dots per inch, where the
// service knows it better than Qt does; 0 leaves Qt's.
int QueueResolution(const QString& printerName);

// Fails with its own words when the print service itself cannot be reached,
// which Qt reports only as "no printer" or a failed job.
void FailIfServiceDown();

// After Qt handed the job over: fails when the service refused it or will
// not print it (a stopped printer), which Qt does not look at.
void CheckJobTaken(const QString& printerName);

}  // namespace tesvana::print
