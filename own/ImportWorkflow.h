// Importing what the user gives (a table, PVsyst files, a drop, several at
// once) into the store: the files read first, each entry named by where it
// came from, then every entry of a kind saved in one change, so the lock is
// taken once, the file read and written once, ".bak" is the file as it was
// before the import and the windows are told once. The command line, the
// main window's menu and drop and the "Componentes propios" window all
// import through here; only how a PVsyst file's missing figures are filled
// in differs (--campo, or the form).
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "own/OwnImport.h"
#include "own/OwnStore.h"

namespace tesvana {

// An entry to import and where it came from, as a message names it:
// "«panel.PAN»" or "«tabla.tsv», línea 4".
template <typename Record>
struct Incoming {
    Record record;
    QString from;
};

// The files given, read: their entries ready to save, the PVsyst files that
// lack figures the user must give first, and what could not be read (a file
// refused whole, a table's rows), each a Spanish line naming its file.
struct FilesRead {
    std::vector<Incoming<InverterRecord>> inverters;
    std::vector<Incoming<ModuleRecord>> modules;
    std::vector<FileImport> lacking;
    QStringList problems;
};

// Reads every path with ReadComponentFile. Entries already listed are left
// to the store, which counts them as already there.
FilesRead ReadComponentFiles(const QStringList& paths);

// What saving gave: the list texts (Windows-1252) added, in order; the
// entries that were there already; those refused, each a Spanish line
// naming where it came from; and, when the store refused the change
// itself (lock, folder, disk), why.
struct ImportReport {
    std::vector<std::string> addedInverters;
    std::vector<std::string> addedModules;
    QStringList alreadyThere;
    QStringList refused;
    QString failure;
    QString keptCopyNote;  // a faulty file kept aside by this change

    std::size_t Added() const { return addedInverters.size() + addedModules.size(); }
    // "3 componentes importados. 988 ya estaban entre los propios." and the
    // note of the kept copy, if any.
    QString Summary() const;
};

// Saves the entries, one change for each kind that has some.
ImportReport ImportEntries(OwnStore& store, const std::vector<Incoming<InverterRecord>>& inverters,
                           const std::vector<Incoming<ModuleRecord>>& modules);

// Where an entry of a file came from: "«panel.PAN»", "«tabla.tsv», línea 4".
QString EntrySource(const QString& path, std::size_t line = 0);

}  // namespace tesvana
