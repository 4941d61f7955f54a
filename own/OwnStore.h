// The user's own inverters and modules: two table files in the user's data
// folder (QStandardPaths::AppDataLocation), "inversores.tsv" and
// "modulos.tsv", in the format of the built-in tables, with the extra
// figures of each entry (installation/extras.h) in columns of their own
// after the record's. A file without those columns reads as one whose
// entries have none; they are written only when an entry has some.
//
// Every change re-reads its file under a QLockFile, so that two running
// copies of the program never lose each other's changes, applies itself to
// what is there now, keeps the previous file as "<name>.bak" and writes the
// new one atomically (QSaveFile). A file with bad rows is read as far as it
// goes and is not written again until the user has fixed it or agreed that
// the bad rows be dropped; before it is written over, it is kept whole under
// a name of its own that no later save touches (see DamagedCopy.h). A file
// that cannot be read whole (a folder, a device, one without permission) is
// never written over.
#pragma once

#include <QObject>
#include <QString>
#include <span>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/table_file.h"
#include "installation/extras.h"
#include "own/EntryReview.h"

namespace tesvana {

enum class OwnKind { Inverters, Modules };

// What became of one entry given to OwnStore::AddAll.
struct AddOutcome {
    enum class Result { Added, AlreadyThere, Refused };
    Result result = Result::Refused;
    // AlreadyThere: "«X» ya está entre los componentes propios como «Y»."
    // (or "en el catálogo del programa"); Refused: why (Spanish); Added: empty.
    QString text;
    // AlreadyThere: the list text (Windows-1252) of the entry it folds like.
    std::string existing;
};

class OwnStore : public QObject {
    Q_OBJECT

public:
    // `folder` empty: the user's data folder. Reads nothing yet.
    explicit OwnStore(const QString& folder = QString(), QObject* parent = nullptr);

    // Reads both files (a missing file is an empty table).
    void Load();

    const std::vector<InverterRecord>& Inverters() const { return ownInverters_; }
    const std::vector<ModuleRecord>& Modules() const { return ownModules_; }
    // The extra figures of each own entry, in the order of Inverters() and
    // Modules(), as the file holds them (CheckExtras says which would be
    // refused now).
    const std::vector<InverterExtras>& OwnInverterExtras() const { return ownInverterExtras_; }
    const std::vector<ModuleExtras>& OwnModuleExtras() const { return ownModuleExtras_; }
    // The table of the own entries of `kind`, as the store writes it: what
    // "exportar" and --componentes give.
    std::string TableText(OwnKind kind) const;

    // The built-in tables followed by the own entries. With no own entries
    // it is the built-in catalogue itself, nothing copied.
    CatalogueView View() const;

    QString FilePath(OwnKind kind) const;
    // The faults found when the file was last read; empty when it was good.
    const std::vector<RowProblem>& Problems(OwnKind kind) const;
    // False while the file has faults the user has neither fixed nor agreed
    // to drop.
    bool Writable(OwnKind kind) const;
    // True when the file could not be read whole (a folder, a device, no
    // permission, a link to what is not the user's own table): no agreement
    // makes it writable, the user must set it right.
    bool NeverWritten(OwnKind kind) const { return untouchable_[kind == OwnKind::Inverters ? 0 : 1]; }
    // The user agreed that the bad rows be dropped at the next write.
    void DropBadRows(OwnKind kind);
    // The user asked that the bad rows be dropped now: the file is written
    // at once with its good rows, the file as it was kept aside (see
    // LastKeptCopy). Nothing is written when it has no faults. On failure
    // false, `error` set (Spanish).
    bool DiscardBadRows(OwnKind kind, QString* error);
    // The path of the copy of a faulty file kept by the latest change, when
    // it dropped faults; empty when it kept none. KeptCopyNote() says it in
    // a sentence the caller can show after a successful change.
    QString LastKeptCopy() const { return lastKeptCopy_; }
    QString KeptCopyNote() const;

    // Changes, each written at once. An entry is named by its list text
    // (Windows-1252), which is unique. On failure they return false and set
    // `error` (Spanish) and change nothing. An entry is refused when its
    // record or its extras have an impossible value (CheckInverter,
    // CheckModule, CheckExtras); without extras it has none.
    bool Add(const InverterRecord& record, QString* error);
    bool Add(const ModuleRecord& record, QString* error);
    bool Add(const InverterRecord& record, const InverterExtras& extras, QString* error);
    bool Add(const ModuleRecord& record, const ModuleExtras& extras, QString* error);
    // Many entries of one kind in one change: the lock taken once, the file
    // read and written once, ".bak" the file as it was before, Changed
    // emitted once. Each entry is checked as Add checks it, against the
    // built-in entries, the own ones and the earlier entries of `records`;
    // `outcomes` (one per record, in order) says which were added, which
    // were there already and which were refused. Nothing is written when
    // nothing is added. False with `error` set (Spanish) when the change
    // itself cannot be made (lock, folder, disk, a faulty file); then
    // nothing was added and `outcomes` is empty.
    // `extras` go with the records of the same place; records past its end
    // have none. Entries already reviewed are not checked again.
    bool AddAll(std::span<const InverterRecord> records, std::vector<AddOutcome>* outcomes, QString* error);
    bool AddAll(std::span<const ModuleRecord> records, std::vector<AddOutcome>* outcomes, QString* error);
    bool AddAll(std::span<const InverterRecord> records, std::span<const InverterExtras> extras,
                std::vector<AddOutcome>* outcomes, QString* error);
    bool AddAll(std::span<const ModuleRecord> records, std::span<const ModuleExtras> extras,
                std::vector<AddOutcome>* outcomes, QString* error);
    bool AddAll(std::span<const Reviewed<InverterRecord>> entries, std::vector<AddOutcome>* outcomes, QString* error);
    bool AddAll(std::span<const Reviewed<ModuleRecord>> entries, std::vector<AddOutcome>* outcomes, QString* error);
    // Without extras the entry keeps the ones it had.
    bool Replace(const std::string& listText, const InverterRecord& record, QString* error);
    bool Replace(const std::string& listText, const ModuleRecord& record, QString* error);
    bool Replace(const std::string& listText, const InverterRecord& record, const InverterExtras& extras,
                 QString* error);
    bool Replace(const std::string& listText, const ModuleRecord& record, const ModuleExtras& extras, QString* error);
    bool Remove(OwnKind kind, const std::string& listText, QString* error);

signals:
    // The own entries changed (loaded, added, replaced or removed).
    void Changed();

private:
    // The rows of one table: the records and, in step, their extras.
    template <typename Record, typename Extras>
    struct Rows {
        std::vector<Record>& records;
        std::vector<Extras>& extras;
    };
    template <typename Record, typename Extras>
    void LoadOne(OwnKind kind, Rows<Record, Extras> own);
    enum class Applied { Changed, Unchanged, Refused };
    enum class Faults { DropAtWrite, DropNow };
    template <typename Record, typename Extras, typename Apply>
    bool Change(OwnKind kind, Rows<Record, Extras> own, Apply&& apply, QString* error,
                Faults faults = Faults::DropAtWrite);
    template <typename Record, typename Extras>
    bool AddOne(OwnKind kind, Rows<Record, Extras> own, const Record& record, const Extras& extras, QString* error);
    template <typename Record, typename Extras>
    bool AddMany(OwnKind kind, Rows<Record, Extras> own, std::span<const Reviewed<Record>> entries,
                 std::vector<AddOutcome>* outcomes, QString* error);
    template <typename Record, typename Extras>
    bool ReplaceOne(OwnKind kind, Rows<Record, Extras> own, const std::string& listText, const Record& record,
                    const Extras* extras, QString* error);
    template <typename Record, typename Extras>
    bool RemoveOne(OwnKind kind, Rows<Record, Extras> own, const std::string& listText, QString* error);
    Rows<InverterRecord, InverterExtras> OwnRows(const InverterRecord*) { return {ownInverters_, ownInverterExtras_}; }
    Rows<ModuleRecord, ModuleExtras> OwnRows(const ModuleRecord*) { return {ownModules_, ownModuleExtras_}; }

    QString folder_;
    std::vector<InverterRecord> ownInverters_;
    std::vector<ModuleRecord> ownModules_;
    std::vector<InverterExtras> ownInverterExtras_;
    std::vector<ModuleExtras> ownModuleExtras_;
    std::vector<InverterRecord> allInverters_;  // built-in + own, when there are own ones
    std::vector<ModuleRecord> allModules_;
    std::vector<RowProblem> problems_[2];
    bool dropBadRows_[2] = {false, false};
    bool untouchable_[2] = {false, false};  // never written: it could not be read whole
    QString lastKeptCopy_;
};

// One fault as the user reads it: "línea 4, tensión MPPT mínima: ...".
QString OwnProblemText(const RowProblem& problem);

}  // namespace tesvana
