// Importing what the user gives (a table, PVsyst files, a drop, several at
// once) into the store: each file read with ReadComponentFile, each entry
// taken with where it came from and reviewed once (EntryReview.h), then
// every possible entry of a kind saved in one change, so the lock is taken
// once, the file read and written once, ".bak" is the file as it was before
// the import and the windows are told once. The command line, the main
// window's menu and drop and the "Componentes propios" window all import
// through ImportFiles; what differs is how a PVsyst file's entry is made
// whole (--campo, or the form: ImportChoices) and how the outcome is told.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "own/EntryReview.h"
#include "own/OwnExtras.h"
#include "own/OwnImport.h"
#include "own/OwnStore.h"

namespace tesvana {

// Where an entry came from, as a message names it: "«panel.PAN»",
// "«tabla.tsv», línea 4".
QString EntrySource(const QString& path, std::size_t line = 0);

// What the caller decides about a PVsyst file's one entry. By default it is
// taken as the file gives it, into the one change.
class ImportChoices {
public:
    virtual ~ImportChoices() = default;
    // Before the entry is reviewed: fills in what the file lacks
    // (`file.missing`, `file.tooLong`). Empty to go on, else the message
    // that refuses it, naming the file.
    virtual QString Complete(const FileImport& file, InverterRecord& record, InverterExtras& extras);
    virtual QString Complete(const FileImport& file, ModuleRecord& record, ModuleExtras& extras);
    // Once it is reviewed: true when the caller saves it its own way (the
    // windows' form, for an entry that is not ready), out of the one change.
    // `file` is the file's place among ImportResult::files.
    virtual bool SavedElsewhere(std::size_t file, const FileImport& read, const Reviewed<InverterRecord>& entry);
    virtual bool SavedElsewhere(std::size_t file, const FileImport& read, const Reviewed<ModuleRecord>& entry);
};

// One file given: how it was read (refused whole: `read.error`; the rows a
// table left out: `read.problems`) and what became of a PVsyst file's entry
// before the change.
struct ImportedFile {
    FileImport read;
    QString refusal;              // ImportChoices::Complete refused the entry
    bool savedElsewhere = false;  // ImportChoices::SavedElsewhere took it
};

// One entry taken from a file, reviewed, and what the change made of it:
// no outcome when it is impossible (never given to the store) or when the
// change itself failed.
template <typename Record>
struct ImportedEntry {
    Reviewed<Record> entry;
    std::size_t file = 0;  // its file's place among ImportResult::files
    QString path;
    std::size_t line = 0;  // its row in a table; 0 for a PVsyst file's
    std::optional<AddOutcome> outcome;

    QString Source() const { return EntrySource(path, line); }
};

struct ImportResult {
    std::vector<ImportedFile> files;  // in the order given
    std::vector<ImportedEntry<InverterRecord>> inverters;
    std::vector<ImportedEntry<ModuleRecord>> modules;
    // The store refused the change itself (lock, folder, disk, unaccepted
    // faulty rows): nothing of that kind or after it was saved.
    QString failure;
    QString keptCopyNote;  // a faulty file kept aside by this import
};

ImportResult ImportFiles(OwnStore& store, const QStringList& paths, ImportChoices& choices);

}  // namespace tesvana
