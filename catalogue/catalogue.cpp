/*
 * Hands out spans over the built-in arrays, copying no entries.
 */
#include "catalogue/catalogue.h"

namespace tesvana {

CatalogueView BuiltInCatalogue() {
    return CatalogueView{InverterCatalogue, ModuleCatalogue};
}

}  // namespace tesvana
