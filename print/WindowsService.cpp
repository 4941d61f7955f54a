// The printing module on Windows: Qt's own Windows print support already
// prints at the printer's resolution and reports a job the spooler refuses
// as a failed end of the job, so there is nothing more to ask.
#include "print/PrintService.h"

namespace tesvana::print {

int QueueResolution(const QString&) { return 0; }

void FailIfServiceDown() {}

void CheckJobTaken(const QString&) {}

}  // namespace tesvana::print
