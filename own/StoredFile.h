// One of the store's table files as it is on disk now, and the writing of a
// file whole.
//
// A symbolic link in the store's folder is followed (users keep their data
// in synchronised folders); its target may be written only when it is a
// regular file of the user's own, and the store also checks that it reads
// as a table. Anything that is not a regular file that opens is never
// written: its bytes could not be kept first.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/table_file.h"

namespace tesvana {

struct StoredFile {
    QString path;       // in the store's folder
    QString writePath;  // where a save goes: `path`, or the target of the link at `path`
    bool exists = false;
    bool link = false;
    bool read = false;  // `bytes` hold the whole file
    std::string bytes;
    // A fault of the whole file found before its bytes were parsed.
    std::optional<RowProblem> problem;
    // Set when the file must not be written at all: why, in Spanish, after
    // the file's name ("no se puede leer: no tiene permiso para leerlo").
    QString untouchable;
};

StoredFile ReadStoredFile(const QString& path);

// Writes `bytes` as the whole of `path`, atomically (QSaveFile). False with
// `why` set (Spanish, a clause) when it cannot.
bool WriteWholeFile(const QString& path, std::string_view bytes, QString* why);

}  // namespace tesvana
