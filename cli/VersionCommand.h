// --version: "tesvana" and the version, on the standard output.
#pragma once

namespace tesvana {

// kExitDone.
int ShowVersion();

}  // namespace tesvana
