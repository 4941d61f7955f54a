// Placeholder until the catalogue data is generated from its source files.
#include "catalogue/catalogue.h"

namespace tesvana {
const InverterRecord InverterCatalogue[kInverterCount] = {};
const ModuleRecord ModuleCatalogue[kModuleCount] = {};
}  // namespace tesvana
