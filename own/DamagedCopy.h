// A table file with faults, kept as it was before the store writes over it:
// "modulos.tsv.dañado-20240131-142501" beside it, a name no later save
// touches ("-2", "-3" and so on added if that name is taken).
#pragma once

#include <QString>
#include <string>

namespace tesvana {

// Keeps `bytes`, the whole file as read, or when the file was too large to
// read (`bytes` null) a copy of the file at `source`. `name` is the table
// file's path in the store's folder, beside which the copy goes. Returns the
// copy's path, or an empty string with `why` set (Spanish, a clause).
QString KeepDamagedCopy(const QString& name, const QString& source, const std::string* bytes, QString* why);

}  // namespace tesvana
