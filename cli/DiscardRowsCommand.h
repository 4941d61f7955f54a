// --descartar-filas-dañadas alone: the rows of the own components' files
// that do not read dropped now, each file kept aside first as it was.
#pragma once

namespace tesvana {

// kExitDone, or kExitRefused when a file could not be written.
int DiscardFaultyRows();

}  // namespace tesvana
