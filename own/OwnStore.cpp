/*
 * Keeps the user's own inverters and modules in memory in step with one table file per kind. Load
 * fills the rows and the joined lists behind View; Add, AddAll, Replace, Remove and DiscardBadRows
 * each hand a small function to Change, which runs it on rows freshly read from disk under a lock.
 * The members take the new rows only after the file is written, so a failed change leaves the
 * entries in memory as they were. Records and extras are parallel vectors and must grow, shrink
 * and be replaced together. Faults, the user's agreement to drop them and the never-written mark
 * are held per kind.
 */
#include "own/OwnStore.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cstring>
#include <optional>
#include <type_traits>
#include <unordered_map>

#include "catalogue/fields.h"
#include "own/DamagedCopy.h"
#include "own/DisplayText.h"
#include "own/FileTrouble.h"
#include "own/OwnExtras.h"
#include "own/ProblemText.h"
#include "own/StoreLock.h"
#include "own/StoredFile.h"
#include "own/TableSize.h"

namespace tesvana {

namespace {

// Index into the per-kind arrays problems_, dropBadRows_ and untouchable_. NeverWritten in the
// header spells out the same mapping by itself, so the two must be changed together.
int Slot(OwnKind kind) { return kind == OwnKind::Inverters ? 0 : 1; }

// The lock and backup names are built from this one ("modulos.tsv.lock", "modulos.tsv.bak"). With
// another name here, tables users already have would no longer be found.
QString FileName(OwnKind kind) {
    return kind == OwnKind::Inverters ? QStringLiteral("inversores.tsv") : QStringLiteral("modulos.tsv");
}

// The overloads differ in encoding: a QString is quoted as it is, while a std::string is taken as
// Windows-1252, the encoding of list texts, and converted first.
QString Quoted(const QString& name) { return u'«' + name + u'»'; }
QString Quoted(const std::string& windows1252) { return Quoted(FromWindows1252(windows1252)); }
QString QuotedPath(const QString& path) { return Quoted(QDir::toNativeSeparators(path)); }

// A table file's rows: the records and their extras, in step.
template <typename Record>
struct TableRows {
    // records[i] and extras[i] belong to the same entry.
    std::vector<Record> records;
    std::vector<ExtrasOf<Record>> extras;
    std::vector<RowProblem> problems;
};

// Reads table bytes into records with typed extras. Load uses it for the file, and Change uses it
// twice: for what the file holds now and to check what it is about to write.
template <typename Record>
TableRows<Record> ReadTable(std::string_view bytes) {
    TableRead<Record> read;
    // `if constexpr` is needed because each reader returns its own type: the branch for the other
    // kind would not compile.
    if constexpr (std::is_same_v<Record, InverterRecord>) {
        read = ReadInverterTable(bytes, BuiltInCatalogue().inverters, ExtraColumnsOf<Record>());
    } else {
        read = ReadModuleTable(bytes, BuiltInCatalogue().modules, ExtraColumnsOf<Record>());
    }
    TableRows<Record> rows{std::move(read.records), {}, std::move(read.problems)};
    rows.extras.reserve(read.extras.size());
    // One extras object for each set of cells, in the same order, which keeps the extras at the
    // index of their record.
    for (const ExtraCells& cells : read.extras) rows.extras.push_back(ExtrasFromCells<Record>(cells));
    return rows;
}

// The extra columns are written only when an entry has an extra figure, so
// a table without any stays as it has always been.
template <typename Record>
std::string WriteTable(std::span<const Record> records, std::span<const ExtrasOf<Record>> extras) {
    // A single entry with a figure is enough to bring in the extra columns for the whole table;
    // the others then get their own cells too, so that cells and records stay in step. With none,
    // both `columns` and `cells` go out empty.
    const bool any = std::any_of(extras.begin(), extras.end(), [](const auto& e) { return AnyGiven(e); });
    std::vector<ExtraCells> cells;
    if (any) {
        cells.reserve(extras.size());
        for (const auto& e : extras) cells.push_back(CellsOf(e));
    }
    const std::span<const ExtraColumn> columns = any ? ExtraColumnsOf<Record>() : std::span<const ExtraColumn>();
    if constexpr (std::is_same_v<Record, InverterRecord>) {
        return WriteInverterTable(records, columns, cells);
    } else {
        return WriteModuleTable(records, columns, cells);
    }
}

// The pointer is never read: its type alone picks the list, so that templates on Record can ask
// for their built-in entries with a null pointer.
std::span<const InverterRecord> BuiltIn(const InverterRecord*) { return BuiltInCatalogue().inverters; }
std::span<const ModuleRecord> BuiltIn(const ModuleRecord*) { return BuiltInCatalogue().modules; }

// Gives an empty list when there are no own entries, since View then hands out the built-in list
// directly. Otherwise the built-in entries come first: with 100 of them, own entry 0 is at index
// 100.
template <typename Record>
std::vector<Record> Joined(std::span<const Record> builtIn, const std::vector<Record>& own) {
    std::vector<Record> all;
    if (own.empty()) return all;
    all.reserve(builtIn.size() + own.size());
    all.insert(all.end(), builtIn.begin(), builtIn.end());
    all.insert(all.end(), own.begin(), own.end());
    return all;
}

bool WholeFileFault(const std::vector<RowProblem>& problems) {
    return std::any_of(problems.begin(), problems.end(), [](const RowProblem& p) { return p.line <= 1; });
}

// Why a file with faults is not written, and how the user accepts that the
// faults be dropped.
QString FaultsRefusal(const QString& name, const std::vector<RowProblem>& problems) {
    // When no line can be named, the text says that the file cannot be read as a table. Otherwise
    // the article must agree with the list: text starting with "línea " gets "en la", any other
    // "en las". `problems` must not be empty, as its first fault is quoted.
    const QString lines = FaultyLinesText(problems);
    QString what = name + QStringLiteral(" no se puede leer como tabla (");
    if (!lines.isEmpty()) {
        const bool one = lines.startsWith(QStringLiteral("línea "));
        what = name + (one ? QStringLiteral(" tiene errores en la ") : QStringLiteral(" tiene errores en las ")) + lines +
               QStringLiteral(" (");
    }
    return what + ProblemText(problems.front()) +
           QStringLiteral("). Para guardar cambios, corrija el archivo o descarte lo que no se puede leer con "
                          "«Descartar esas filas» en la ventana «Componentes propios» o con "
                          "--descartar-filas-dañadas en la línea de órdenes; el archivo tal como está se guardará "
                          "aparte.");
}

// The nearest folder of `path` that exists, to say why it cannot be made.
QString NearestFolder(QString path) {
    // With only /a existing, /a/b/c goes up to /a/b and then to /a, which is returned. A root is
    // its own parent, so the comparison with `up` ends the loop when nothing on the way exists.
    while (!QFileInfo(path).exists()) {
        const QString up = QFileInfo(path).absolutePath();
        if (up == path) break;
        path = up;
    }
    return path;
}

// The four-iterator form of std::equal also compares lengths, so a list that grew or shrank counts
// as different. Order matters too: the same entries in another order are a change.
template <typename Record>
bool SameEntries(const std::vector<Record>& a, const std::vector<Record>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Record& x, const Record& y) { return SameRecord(x, y); });
}

// Figures compared bit for bit, as the records are.
bool SameFigure(const std::optional<double>& a, const std::optional<double>& b) {
    // Two missing figures are equal, a missing and a given one are not. Comparing bits means that
    // a NaN equals the same NaN, which == would deny, and that 0.0 differs from -0.0.
    return a.has_value() == b.has_value() && (!a || std::memcmp(&*a, &*b, sizeof(double)) == 0);
}
// A figure added to the extras must be added here as well, or Load would not announce a change in
// it and the read-back check in Change would not notice its loss.
bool SameExtras(const InverterExtras& a, const InverterExtras& b) {
    return SameFigure(a.trackers, b.trackers) && SameFigure(a.maxCurrentPerTrackerA, b.maxCurrentPerTrackerA) &&
           SameFigure(a.maxShortCircuitPerTrackerA, b.maxShortCircuitPerTrackerA);
}
bool SameExtras(const ModuleExtras& a, const ModuleExtras& b) {
    return SameFigure(a.noctC, b.noctC) && SameFigure(a.maxSeriesFuseA, b.maxSeriesFuseA) && a.bifacial == b.bifacial;
}
template <typename Extras>
bool SameExtraFigures(const std::vector<Extras>& a, const std::vector<Extras>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Extras& x, const Extras& y) { return SameExtras(x, y); });
}

}  // namespace

// The folder is only remembered here; Change creates it when something is first to be saved.
OwnStore::OwnStore(const QString& folder, QObject* parent)
    : QObject(parent),
      folder_(folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : folder) {}

QString OwnStore::FilePath(OwnKind kind) const { return QDir(folder_).filePath(FileName(kind)); }

const std::vector<RowProblem>& OwnStore::Problems(OwnKind kind) const { return problems_[Slot(kind)]; }

// An agreement to drop bad rows lifts only the faults: an untouchable file stays unwritable
// whatever dropBadRows_ says.
bool OwnStore::Writable(OwnKind kind) const {
    return !untouchable_[Slot(kind)] && (problems_[Slot(kind)].empty() || dropBadRows_[Slot(kind)]);
}

// Only sets the mark that Change looks at. It lasts until the next Load or the next successful
// write of this kind.
void OwnStore::DropBadRows(OwnKind kind) { dropBadRows_[Slot(kind)] = true; }

// The spans point into the built-in tables or into allInverters_ and allModules_. Load and every
// written change replace both joined lists, even if only one kind changed, so a view must be asked
// for again after Changed and not kept.
CatalogueView OwnStore::View() const {
    const CatalogueView builtIn = BuiltInCatalogue();
    return CatalogueView{ownInverters_.empty() ? builtIn.inverters : std::span<const InverterRecord>(allInverters_),
                         ownModules_.empty() ? builtIn.modules : std::span<const ModuleRecord>(allModules_)};
}

// `own` holds references to the members, so clearing and filling it changes the store itself.
// Everything known of the old file is reset first: a file that cannot be read leaves no rows and
// one problem, not the rows of an earlier reading.
template <typename Record, typename Extras>
void OwnStore::LoadOne(OwnKind kind, Rows<Record, Extras> own) {
    const StoredFile file = ReadStoredFile(FilePath(kind));
    own.records.clear();
    own.extras.clear();
    problems_[Slot(kind)].clear();
    // The agreement was given for the faults of an earlier reading and must not cover new ones.
    dropBadRows_[Slot(kind)] = false;
    untouchable_[Slot(kind)] = !file.untouchable.isEmpty();
    if (file.problem) {
        problems_[Slot(kind)].push_back(*file.problem);
        return;
    }
    // No bytes and no problem means an empty table, not a fault.
    if (file.bytes.empty()) return;
    TableRows<Record> read = ReadTable<Record>(file.bytes);
    own.records = std::move(read.records);
    own.extras = std::move(read.extras);
    problems_[Slot(kind)] = std::move(read.problems);
}

void OwnStore::Load() {
    // Copies taken before LoadOne clears the members; without them there would be nothing to
    // compare the new rows with at the end.
    const std::vector<InverterRecord> inverters = ownInverters_;
    const std::vector<ModuleRecord> modules = ownModules_;
    const std::vector<InverterExtras> inverterExtras = ownInverterExtras_;
    const std::vector<ModuleExtras> moduleExtras = ownModuleExtras_;
    LoadOne(OwnKind::Inverters, OwnRows(static_cast<const InverterRecord*>(nullptr)));
    LoadOne(OwnKind::Modules, OwnRows(static_cast<const ModuleRecord*>(nullptr)));
    // Joined only after both files are read, and before Changed is emitted, so that a slot calling
    // View sees the new entries.
    allInverters_ = Joined(BuiltInCatalogue().inverters, ownInverters_);
    allModules_ = Joined(BuiltInCatalogue().modules, ownModules_);
    // Reading what was there already is no change: with no own components
    // the lists are not refilled and nothing is calculated again.
    if (!SameEntries(inverters, ownInverters_) || !SameEntries(modules, ownModules_) ||
        !SameExtraFigures(inverterExtras, ownInverterExtras_) || !SameExtraFigures(moduleExtras, ownModuleExtras_))
        emit Changed();
}

// Empty when the latest change kept no copy, so the result can be appended to a message without
// asking first.
QString OwnStore::KeptCopyNote() const {
    if (lastKeptCopy_.isEmpty()) return QString();
    return QStringLiteral("El archivo tal como estaba, con lo que no se pudo leer, queda guardado en %1.")
        .arg(QuotedPath(lastKeptCopy_));
}

// The one way a file is written: under its lock, on what the file holds now.
// `apply` changes the rows, leaves them, or says why it cannot.
template <typename Record, typename Extras, typename Apply>
bool OwnStore::Change(OwnKind kind, Rows<Record, Extras> own, Apply&& apply, QString* error, Faults faults) {
    // The order of the steps below matters: lock, read, refuse, apply to local rows, check the new
    // bytes, keep copies, write, and only then update the members. Each return before the final
    // write leaves the table file as it was.
    const int slot = Slot(kind);
    const QString path = FilePath(kind);
    const QString name = Quoted(FileName(kind));
    // Cleared at the start, so that a note about a copy never comes from an earlier change.
    lastKeptCopy_.clear();
    auto fail = [error](const QString& text) {
        if (error) *error = text;
        return false;
    };
    // Must come before the lock, whose file lies in this folder. mkpath also succeeds when the
    // folder is already there.
    if (!QDir().mkpath(folder_))
        return fail(QStringLiteral("No se puede crear la carpeta %1: %2.")
                        .arg(QuotedPath(folder_), WhyNotWritten(NearestFolder(folder_), 0)));

    // Lives until Change returns, so that reading, applying and writing are one step for other
    // copies of the program. Slots connected directly to Changed also run before it goes out of
    // scope.
    StoreLock lock(path + QStringLiteral(".lock"));
    QString why;
    if (!lock.Take(&why)) return fail(name + QStringLiteral(": ") + why + u'.');

    // Another copy of the program may have written it since we read it.
    const StoredFile file = ReadStoredFile(path);
    // The change works on these local rows, not on the members, so a refusal or a failed write
    // needs no undoing.
    std::vector<Record> rows;
    std::vector<Extras> extras;
    std::vector<RowProblem> problems;
    if (file.problem) {
        problems.push_back(*file.problem);
    } else if (file.read && !file.bytes.empty()) {
        TableRows<Record> read = ReadTable<Record>(file.bytes);
        rows = std::move(read.records);
        extras = std::move(read.extras);
        problems = std::move(read.problems);
    }
    // This mark and problems_ are brought up to date even when the change then fails, so that
    // Writable and Problems tell what was found on disk just now.
    untouchable_[slot] = !file.untouchable.isEmpty();
    // Checked before the user's agreement and before `faults`, so neither DropBadRows nor
    // DiscardBadRows gets past it.
    if (untouchable_[slot]) {
        problems_[slot] = problems;
        return fail(name + u' ' + file.untouchable + u'.');
    }
    // Through a link only a file that is already a table is written.
    if (file.link && (WholeFileFault(problems) || file.bytes.empty()))
        return fail(name + QStringLiteral(" es un enlace a %1, que no es una tabla de componentes; no se cambiará.")
                               .arg(QuotedPath(file.writePath)));
    // Bad rows stop the change unless the user agreed beforehand (dropBadRows_) or asked for it
    // now (DropNow). Going on without either would lose them, since only the rows that were read
    // are written back.
    if (!problems.empty() && !dropBadRows_[slot] && faults == Faults::DropAtWrite) {
        problems_[slot] = problems;
        return fail(FaultsRefusal(name, problems));
    }

    // `apply` may edit `rows` and `extras` freely, but must keep them in step. On Refused it fills
    // `refusal`, and the local rows are thrown away.
    QString refusal;
    const Applied applied = apply(rows, extras, refusal);
    if (applied == Applied::Refused) return fail(refusal);
    // Nothing to write, which still counts as success: for instance an AddAll whose entries were
    // all there already. DropNow with faults goes on, because writing the unchanged good rows is
    // what drops the bad ones.
    if (applied == Applied::Unchanged && (problems.empty() || faults == Faults::DropAtWrite)) {
        // The file reads without faults now, perhaps mended since the last Load, so the old faults
        // are forgotten.
        if (problems.empty()) problems_[slot].clear();
        return true;
    }

    const std::string bytes = WriteTable<Record>(rows, extras);
    if (static_cast<qint64>(bytes.size()) > kLargestTableBytes)
        return fail(name + QStringLiteral(" ocuparía más de %1 MB, el máximo de una tabla: no caben más componentes.")
                               .arg(kLargestTableMegabytes));
    // What is written must read back whole, or the next start would lose rows.
    const TableRows<Record> check = ReadTable<Record>(bytes);
    // The check can fail without any fault listed, when only the number of rows or the extras
    // differ. A default RowProblem stands in then, as front() of an empty vector is undefined.
    if (!check.problems.empty() || check.records.size() != rows.size() || !SameExtraFigures(check.extras, extras))
        return fail(name + QStringLiteral(": el componente no se puede guardar en la tabla (") +
                    ProblemText(check.problems.empty() ? RowProblem{} : check.problems.front()) + u')');

    // What cannot be read is dropped only once the file as it is has a copy
    // that no later save touches.
    QString kept;
    // The copy is made from the bytes read under this lock; a null pointer tells KeepDamagedCopy
    // that there are none because the file was not read.
    if (!problems.empty()) {
        kept = KeepDamagedCopy(path, file.writePath, file.read ? &file.bytes : nullptr, &why);
        if (kept.isEmpty())
            return fail(name + QStringLiteral(": no se puede guardar aparte una copia del archivo tal como está, así "
                                              "que no se cambia: ") + why + u'.');
        // Set before the steps that can still fail, so that their messages too can say where the
        // copy is.
        lastKeptCopy_ = kept;
    }
    const QString keptNote = kept.isEmpty() ? QString() : u' ' + KeptCopyNote();
    // The backup is replaced only by a good new one; an empty file is no backup.
    const QString backup = path + QStringLiteral(".bak");
    // An empty or missing file leaves an older .bak in place. Otherwise .bak gets the bytes
    // exactly as read, bad rows included.
    if (file.read && !file.bytes.empty()) {
        // A save would follow a link there and write over what it leads to.
        const QFileInfo backupInfo(backup);
        // A link is asked for separately because exists() follows it: a link that leads nowhere
        // would count as "nothing there".
        if (backupInfo.isSymLink() || (backupInfo.exists() && !backupInfo.isFile()))
            return fail(name + QStringLiteral(": %1 no es un archivo normal; quítelo para que se pueda guardar la copia "
                                              "de seguridad.")
                                   .arg(Quoted(backupInfo.fileName())) + keptNote);
        // Written before the table itself: if this fails, the table has not been touched yet.
        if (!WriteWholeFile(backup, file.bytes, &why))
            return fail(name + QStringLiteral(": no se puede guardar la copia de seguridad: ") + why + u'.' + keptNote);
    }
    // Goes to writePath, not `path`, so that a table reached through a link is written where it
    // is.
    if (!WriteWholeFile(file.writePath, bytes, &why))
        return fail(name + QStringLiteral(": no se puede escribir: ") + why + u'.' + keptNote);

    // From here on the file holds the new rows, and memory follows it. This also brings in what
    // another copy of the program had saved meanwhile.
    own.records = std::move(rows);
    own.extras = std::move(extras);
    problems_[slot].clear();
    // The agreement is used up: faults found later need a new one.
    dropBadRows_[slot] = false;
    allInverters_ = Joined(BuiltInCatalogue().inverters, ownInverters_);
    allModules_ = Joined(BuiltInCatalogue().modules, ownModules_);
    emit Changed();
    return true;
}

namespace {

// The list texts an entry must not fold like: the built-in entries' and the
// own ones', each folded once, so a batch of any size is checked in linear
// time.
template <typename Record>
class TakenTexts {
public:
    // `own` but the one at `replaced`.
    explicit TakenTexts(const std::vector<Record>& own, std::ptrdiff_t replaced = -1) {
        // Leaving out the entry at `replaced` lets an edited entry keep its own name: with 2,
        // own[2] does not clash with its replacement. The default -1 matches no index, so every
        // entry is taken.
        own_.reserve(own.size());
        for (std::size_t i = 0; i < own.size(); ++i)
            if (static_cast<std::ptrdiff_t>(i) != replaced) Take(ListText(own[i]));
    }
    // When two texts fold alike, the first one stays and is the one named in messages.
    void Take(const std::string& listText) { own_.try_emplace(FoldText(listText), listText); }

    // Why `listText` cannot be added, or an empty string; `existing` is the
    // text of the entry it folds like.
    QString Clash(const std::string& listText, std::string* existing) const {
        // The built-in entries are looked up first, so a text found in both lists is reported as
        // being in the program's catalogue. `existing` is written only on a clash.
        const std::string folded = FoldText(listText);
        if (const auto found = BuiltInTexts().find(folded); found != BuiltInTexts().end()) {
            *existing = found->second;
            return Quoted(listText) + QStringLiteral(" ya está en el catálogo del programa como ") + Quoted(found->second) +
                   u'.';
        }
        if (const auto found = own_.find(folded); found != own_.end()) {
            *existing = found->second;
            return Quoted(listText) + QStringLiteral(" ya está entre los componentes propios como ") +
                   Quoted(found->second) + u'.';
        }
        return QString();
    }

private:
    using Texts = std::unordered_map<std::string, std::string>;  // folded -> as listed
    static const Texts& BuiltInTexts() {
        // Folded once per record type, at the first use, and kept for the rest of the run. This
        // relies on the built-in catalogue not changing while the program runs.
        static const Texts texts = [] {
            Texts all;
            for (const Record& entry : BuiltIn(static_cast<const Record*>(nullptr)))
                all.try_emplace(FoldText(ListText(entry)), ListText(entry));
            return all;
        }();
        return texts;
    }
    // Keyed by folded text; the value is the text as listed, for messages.
    Texts own_;
};

// Why an entry cannot be saved among `own` (skipping `replaced`): a CheckX
// error, or a list text that folds like a built-in entry's or another own
// entry's.
template <typename Record>
bool Acceptable(const Record& record, const ExtrasOf<Record>& extras, const std::vector<Record>& own,
                std::ptrdiff_t replaced, QString& refusal) {
    // The values are checked before the name, so an entry with both faults is refused for its
    // values. An empty `refusal` is what means "accepted".
    refusal = Reviewed<Record>(record, extras).Refusal();
    if (!refusal.isEmpty()) return false;
    std::string existing;
    refusal = TakenTexts<Record>(own, replaced).Clash(ListText(record), &existing);
    return refusal.isEmpty();
}

// Compares the exact list text, unfolded, and gives the index, or -1 when there is none.
template <typename Record>
std::ptrdiff_t Find(const std::vector<Record>& rows, const std::string& listText) {
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [&listText](const Record& row) { return ListText(row) == listText; });
    return found == rows.end() ? -1 : found - rows.begin();
}

// Can happen although the caller has just shown the entry: another copy of the program may have
// removed it, and the search is made in the file as it is now.
QString NotFound(const std::string& listText) {
    return Quoted(listText) + QStringLiteral(" ya no está entre los componentes propios.");
}

// Own entries are always usable, whatever the record says.
template <typename Record>
Record Usable(Record record) {
    record.usable = 1;
    return record;
}

}  // namespace

template <typename Record, typename Extras>
bool OwnStore::AddOne(OwnKind kind, Rows<Record, Extras> own, const Record& given, const Extras& extras,
                      QString* error) {
    const Record record = Usable(given);
    return Change(kind, own, [&](std::vector<Record>& rows, std::vector<Extras>& rowExtras, QString& refusal) {
        // `rows` is what the file holds at this moment, so an entry saved meanwhile by another
        // copy of the program also counts as a duplicate.
        if (!Acceptable(record, extras, rows, -1, refusal)) return Applied::Refused;
        rows.push_back(record);
        rowExtras.push_back(extras);
        return Applied::Changed;
    }, error);
}

template <typename Record, typename Extras>
bool OwnStore::AddMany(OwnKind kind, Rows<Record, Extras> own, std::span<const Reviewed<Record>> entries,
                       std::vector<AddOutcome>* outcomes, QString* error) {
    std::vector<AddOutcome> results;
    const bool done = Change(kind, own, [&](std::vector<Record>& rows, std::vector<Extras>& rowExtras, QString&) {
        // Filled inside the function given to Change: if the lock or the reading fails, it never
        // runs and the results stay empty.
        results.assign(entries.size(), AddOutcome{});
        TakenTexts<Record> taken(rows);
        const std::size_t before = rows.size();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const Record record = Usable(entries[i].Entry());
            const Extras& given = entries[i].Extras();
            AddOutcome& outcome = results[i];
            // A refused entry does not stop the batch. Its outcome keeps the default result,
            // Refused, with this text.
            outcome.text = entries[i].Refusal();
            if (!outcome.text.isEmpty()) continue;
            const std::string listText = ListText(record);
            outcome.text = taken.Clash(listText, &outcome.existing);
            if (!outcome.text.isEmpty()) {
                outcome.result = AddOutcome::Result::AlreadyThere;
                continue;
            }
            outcome.result = AddOutcome::Result::Added;
            // Lets later entries of the batch clash with this one: of two entries with the same
            // list text, the first is Added and the second AlreadyThere, with the first as
            // `existing`.
            taken.Take(listText);
            rows.push_back(record);
            rowExtras.push_back(given);
        }
        // Only additions lengthen `rows`, so an equal size means nothing was added and Change need
        // not write.
        return rows.size() == before ? Applied::Unchanged : Applied::Changed;
    }, error);
    // The write can fail after the outcomes were filled in; "Added" would then be untrue, so they
    // are all dropped.
    if (!done) results.clear();
    if (outcomes) *outcomes = std::move(results);
    return done;
}

template <typename Record, typename Extras>
bool OwnStore::ReplaceOne(OwnKind kind, Rows<Record, Extras> own, const std::string& listText, const Record& given,
                          const Extras* extras, QString* error) {
    const Record record = Usable(given);
    return Change(kind, own, [&](std::vector<Record>& rows, std::vector<Extras>& rowExtras, QString& refusal) {
        // Looked up by text in the fresh rows, since an index taken from memory could point at
        // another entry by now.
        const std::ptrdiff_t at = Find(rows, listText);
        if (at < 0) {
            refusal = NotFound(listText);
            return Applied::Refused;
        }
        const auto index = static_cast<std::size_t>(at);
        // A null `extras` means "keep those it had", taken from the file and not from memory. They
        // are checked again with the new record below.
        const Extras kept = extras ? *extras : rowExtras[index];
        if (!Acceptable(record, kept, rows, at, refusal)) return Applied::Refused;
        // The entry keeps its place in the table. Changed is given even if the new record equals
        // the old one, so the file is written in any case.
        rows[index] = record;
        rowExtras[index] = kept;
        return Applied::Changed;
    }, error);
}

template <typename Record, typename Extras>
bool OwnStore::RemoveOne(OwnKind kind, Rows<Record, Extras> own, const std::string& listText, QString* error) {
    return Change(kind, own, [&listText](std::vector<Record>& rows, std::vector<Extras>& rowExtras, QString& refusal) {
        const std::ptrdiff_t at = Find(rows, listText);
        if (at < 0) {
            refusal = NotFound(listText);
            return Applied::Refused;
        }
        // Both erased at the same index; otherwise every later entry would take on its neighbour's
        // extras.
        rows.erase(rows.begin() + at);
        rowExtras.erase(rowExtras.begin() + at);
        return Applied::Changed;
    }, error);
}

namespace {
// Null pointers used only for their type, to choose the OwnRows overload.
constexpr const InverterRecord* kInverter = nullptr;
constexpr const ModuleRecord* kModule = nullptr;

// Each record reviewed with its extras; records past the extras' end have none.
template <typename Record>
std::vector<Reviewed<Record>> ReviewAll(std::span<const Record> records, std::span<const ExtrasOf<Record>> extras) {
    // A shorter `extras` is allowed: with 3 records and 1 extras, records 1 and 2 get default
    // extras. The AddAll overloads without extras rely on this by passing an empty span.
    std::vector<Reviewed<Record>> entries;
    entries.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        entries.emplace_back(records[i], i < extras.size() ? extras[i] : ExtrasOf<Record>{});
    return entries;
}
}  // namespace

bool OwnStore::Add(const InverterRecord& record, QString* error) { return Add(record, InverterExtras{}, error); }
bool OwnStore::Add(const ModuleRecord& record, QString* error) { return Add(record, ModuleExtras{}, error); }
bool OwnStore::Add(const InverterRecord& record, const InverterExtras& extras, QString* error) {
    return AddOne(OwnKind::Inverters, OwnRows(kInverter), record, extras, error);
}
bool OwnStore::Add(const ModuleRecord& record, const ModuleExtras& extras, QString* error) {
    return AddOne(OwnKind::Modules, OwnRows(kModule), record, extras, error);
}
bool OwnStore::AddAll(std::span<const InverterRecord> records, std::vector<AddOutcome>* outcomes, QString* error) {
    return AddAll(records, {}, outcomes, error);
}
bool OwnStore::AddAll(std::span<const ModuleRecord> records, std::vector<AddOutcome>* outcomes, QString* error) {
    return AddAll(records, {}, outcomes, error);
}
bool OwnStore::AddAll(std::span<const InverterRecord> records, std::span<const InverterExtras> extras,
                      std::vector<AddOutcome>* outcomes, QString* error) {
    // The span points into a temporary vector, which lives until the inner AddAll has returned.
    // That is long enough, as the change is finished by then.
    return AddAll(std::span<const Reviewed<InverterRecord>>(ReviewAll(records, extras)), outcomes, error);
}
bool OwnStore::AddAll(std::span<const ModuleRecord> records, std::span<const ModuleExtras> extras,
                      std::vector<AddOutcome>* outcomes, QString* error) {
    return AddAll(std::span<const Reviewed<ModuleRecord>>(ReviewAll(records, extras)), outcomes, error);
}
bool OwnStore::AddAll(std::span<const Reviewed<InverterRecord>> entries, std::vector<AddOutcome>* outcomes,
                      QString* error) {
    return AddMany(OwnKind::Inverters, OwnRows(kInverter), entries, outcomes, error);
}
bool OwnStore::AddAll(std::span<const Reviewed<ModuleRecord>> entries, std::vector<AddOutcome>* outcomes,
                      QString* error) {
    return AddMany(OwnKind::Modules, OwnRows(kModule), entries, outcomes, error);
}
bool OwnStore::Replace(const std::string& listText, const InverterRecord& record, QString* error) {
    // The template arguments are written out because a bare nullptr does not let the compiler
    // deduce the type of `extras`.
    return ReplaceOne<InverterRecord, InverterExtras>(OwnKind::Inverters, OwnRows(kInverter), listText, record, nullptr,
                                                      error);
}
bool OwnStore::Replace(const std::string& listText, const ModuleRecord& record, QString* error) {
    return ReplaceOne<ModuleRecord, ModuleExtras>(OwnKind::Modules, OwnRows(kModule), listText, record, nullptr, error);
}
bool OwnStore::Replace(const std::string& listText, const InverterRecord& record, const InverterExtras& extras,
                       QString* error) {
    return ReplaceOne(OwnKind::Inverters, OwnRows(kInverter), listText, record, &extras, error);
}
bool OwnStore::Replace(const std::string& listText, const ModuleRecord& record, const ModuleExtras& extras,
                       QString* error) {
    return ReplaceOne(OwnKind::Modules, OwnRows(kModule), listText, record, &extras, error);
}
bool OwnStore::Remove(OwnKind kind, const std::string& listText, QString* error) {
    return kind == OwnKind::Inverters ? RemoveOne(kind, OwnRows(kInverter), listText, error)
                                      : RemoveOne(kind, OwnRows(kModule), listText, error);
}

bool OwnStore::DiscardBadRows(OwnKind kind, QString* error) {
    // Changes no row itself; together with DropNow it makes Change write the good rows back when
    // there are faults, and do nothing to the file when there are none.
    auto keep = [](auto&, auto&, QString&) { return Applied::Unchanged; };
    return kind == OwnKind::Inverters ? Change(kind, OwnRows(kInverter), keep, error, Faults::DropNow)
                                      : Change(kind, OwnRows(kModule), keep, error, Faults::DropNow);
}

// Made from the entries in memory, not by copying the file, so rows that could not be read are not
// in it.
std::string OwnStore::TableText(OwnKind kind) const {
    return kind == OwnKind::Inverters ? WriteTable<InverterRecord>(ownInverters_, ownInverterExtras_)
                                      : WriteTable<ModuleRecord>(ownModules_, ownModuleExtras_);
}

QString OwnProblemText(const RowProblem& problem) { return ProblemText(problem); }

}  // namespace tesvana
