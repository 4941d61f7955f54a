// --componentes inversores|modulos: the own components of that kind written
// as a table (.tsv) on the standard output, as the store writes its file;
// the rows of the file that do not read named on the standard error.
#pragma once

#include <QString>
#include <optional>

#include "own/OwnStore.h"

namespace tesvana {

// The kind named after --componentes ("inversores", "modulos" or
// "módulos"); nothing for any other word.
std::optional<OwnKind> ComponentsKind(const QString& given);

// kExitDone, or kExitRefused when the file has rows that do not read.
int WriteComponents(OwnKind kind);

}  // namespace tesvana
