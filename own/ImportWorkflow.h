// Importing what the user gives (a table, PVsyst files, a drop, several at
// once) into the store: each file read with ReadComponentFile, each entry
// kept with where it came from, then every entry of a kind saved in one
// change, so the lock is taken once, the file read and written once,
// ".bak" is the file as it was before the import and the windows are told
// once. The command line, the main window's menu and drop and the
// "Componentes propios" window all import through here; only how a PVsyst
// file's missing figures are filled in differs (--campo, or the form).
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "own/OwnExtras.h"
#include "own/OwnImport.h"
#include "own/OwnStore.h"

namespace tesvana {

// An entry to import and the file it came from; `line` is its row in a
// table, 0 for a PVsyst file's one entry. `extras` are saved with it.
template <typename Record>
struct Incoming {
    Record record;
    QString path;
    std::size_t line = 0;
    ExtrasOf<Record> extras{};
};

// A PVsyst file's entry, `record` being the file's as completed by the
// user, with the extra figures the file gave.
Incoming<InverterRecord> PvsystEntry(const FileImport& file, const InverterRecord& record);
Incoming<ModuleRecord> PvsystEntry(const FileImport& file, const ModuleRecord& record);

// Where an entry came from, as a message names it: "«panel.PAN»",
// "«tabla.tsv», línea 4".
QString EntrySource(const QString& path, std::size_t line = 0);
template <typename Record>
QString EntrySource(const Incoming<Record>& entry) {
    return EntrySource(entry.path, entry.line);
}

// Appends the rows a table file gave, each with its line and extras.
void TakeTableRows(const FileImport& table, std::vector<Incoming<InverterRecord>>& inverters,
                   std::vector<Incoming<ModuleRecord>>& modules);

// What saving gave: one outcome for each entry given, in order (added,
// there already, or refused and why); when the store refused the change
// itself (lock, folder, disk, unaccepted faulty rows), no outcomes and why.
struct ImportReport {
    std::vector<AddOutcome> inverters;
    std::vector<AddOutcome> modules;
    QString failure;
    QString keptCopyNote;  // a faulty file kept aside by this import
};

// Saves the entries, one change for each kind that has some.
ImportReport ImportEntries(OwnStore& store, const std::vector<Incoming<InverterRecord>>& inverters,
                           const std::vector<Incoming<ModuleRecord>>& modules);

}  // namespace tesvana
