// --help: what the options do, where the own components are kept and the
// exit codes, on the standard output.
#pragma once

namespace tesvana {

// kExitDone.
int ShowHelp();

}  // namespace tesvana
