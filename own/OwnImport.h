// Reading one file the user gives to import: a PVsyst .PAN (a module) or
// .OND (an inverter), or a table file (.tsv) of own entries, chosen by the
// file's extension, ignoring case. Tables over kLargestTableBytes, PVsyst
// files over 1 MB, folders, devices and anything else that is not a regular
// file are refused before a byte is read. Shared by the main window (context
// menu, drop), the "Componentes propios" window and the command line.
#pragma once

#include <QString>
#include <map>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "installation/extras.h"
#include "own/OwnStore.h"

namespace tesvana {

// What a file to import is, by its extension: a PVsyst module, a PVsyst
// inverter, or a table of either kind.
enum class FileType { Pan, Ond, Table };

struct FileImport {
    QString path;
    FileType type = FileType::Table;
    QString error;  // Spanish, names the file; non-empty: nothing imported
    OwnKind kind = OwnKind::Modules;
    // A .PAN or .OND gives one entry; a .tsv every good row.
    std::vector<InverterRecord> inverters;
    std::vector<ModuleRecord> modules;
    // The extra figures of each entry, in step with `inverters` and
    // `modules`: a table's extra columns, a .OND's MPP trackers.
    std::vector<InverterExtras> inverterExtras;
    std::vector<ModuleExtras> moduleExtras;
    // Of a .PAN or .OND: fields the user must fill before it can be saved
    // (header names), and the whole texts that did not fit their field.
    std::vector<std::string> missing;
    std::map<std::string, std::string> tooLong;
    // Of a .tsv: the line of each entry read, and the rows that were not
    // read (bad, or already listed).
    std::vector<std::size_t> lines;
    std::vector<RowProblem> problems;
};

// A PVsyst file is a few kilobytes; its reader expects no more than this.
inline constexpr qint64 kLargestPvsystBytes = 1024 * 1024;

FileImport ReadComponentFile(const QString& path, const CatalogueView& taken);

}  // namespace tesvana
