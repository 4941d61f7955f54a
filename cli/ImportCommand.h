// --importar FILE..., with --campo NAME=VALUE for what a PVsyst file lacks
// and --descartar-filas-dañadas: the files imported into the own components
// through the one import (own/ImportWorkflow.h). Each entry added is told by
// its list text on the standard output; every other outcome, and each
// entry's unusual or impossible figures, on the standard error.
#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <string>

namespace tesvana {

// The values given with --campo, by the tables' column name.
using Fields = std::map<std::string, QString>;

// Reads the values given with --campo into `fields`; the exit code of the
// usage error when one is not NAME=VALUE of a column of either table.
std::optional<int> ReadFields(const QStringList& given, Fields& fields);

// The exit code: kExitDone when every file and entry was imported.
int RunImport(const QStringList& paths, const Fields& fields, bool discardFaultyRows);

}  // namespace tesvana
