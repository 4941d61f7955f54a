#include "catalogue/catalogue.h"

namespace tesvana {

CatalogueView BuiltInCatalogue() {
    return CatalogueView{InverterCatalogue, ModuleCatalogue};
}

namespace {
template <typename Record>
std::string JoinMakerAndModel(const Record& record) {
    std::string text(FieldText(record.maker));
    text += ' ';
    text += FieldText(record.model);
    return text;
}
}  // namespace

std::string ListText(const InverterRecord& record) { return JoinMakerAndModel(record); }
std::string ListText(const ModuleRecord& record) { return JoinMakerAndModel(record); }

}  // namespace tesvana
