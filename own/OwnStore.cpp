#include "own/OwnStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <optional>

#include "catalogue/fields.h"
#include "own/DisplayText.h"

namespace tesvana {

namespace {

// Larger than any table a user types or imports; a larger file is not ours.
constexpr qint64 kLargestTableBytes = 1024 * 1024;
// A write holds the lock for milliseconds. A lock whose process is gone is
// taken over at once; one of another host's copy (a shared home) after this.
constexpr int kStaleLockMs = 10000;
constexpr int kLockWaitMs = 5000;

int Slot(OwnKind kind) { return kind == OwnKind::Inverters ? 0 : 1; }

QString FileName(OwnKind kind) {
    return kind == OwnKind::Inverters ? QStringLiteral("inversores.tsv") : QStringLiteral("modulos.tsv");
}

QString Quoted(const QString& name) { return u'«' + name + u'»'; }
QString Quoted(const std::string& windows1252) { return Quoted(FromWindows1252(windows1252)); }

// A table file as it is on disk now. Missing or empty: no entries, not an
// error (nothing is lost by writing it). Anything
// but a regular file of up to 1 MB that opens is refused whole, unread.
struct DiskFile {
    bool exists = false;
    std::string bytes;
    std::optional<RowProblem> refused;
};

DiskFile ReadDisk(const QString& path) {
    DiskFile file;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) return file;
    file.exists = true;
    auto refuse = [&file](const char* message) {
        file.refused = RowProblem{0, "", message};
        return file;
    };
    if (info.isDir()) return refuse("es una carpeta, no un archivo");
    if (!info.isFile()) return refuse("no es un archivo normal");
    if (info.size() > kLargestTableBytes) return refuse("ocupa más de 1 MB");
    QFile disk(path);
    if (!disk.open(QIODevice::ReadOnly)) return refuse("no se puede leer");
    // It may have grown since it was looked at.
    const QByteArray bytes = disk.read(kLargestTableBytes + 1);
    if (bytes.size() > kLargestTableBytes) return refuse("ocupa más de 1 MB");
    if (disk.error() != QFileDevice::NoError) return refuse("no se puede leer");
    file.bytes.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return file;
}

TableRead<InverterRecord> ReadTable(std::string_view bytes, const InverterRecord*) {
    return ReadInverterTable(bytes, BuiltInCatalogue().inverters);
}
TableRead<ModuleRecord> ReadTable(std::string_view bytes, const ModuleRecord*) {
    return ReadModuleTable(bytes, BuiltInCatalogue().modules);
}
std::string WriteTable(std::span<const InverterRecord> records) { return WriteInverterTable(records); }
std::string WriteTable(std::span<const ModuleRecord> records) { return WriteModuleTable(records); }
std::vector<FieldFinding> Check(const InverterRecord& record) { return CheckInverter(record); }
std::vector<FieldFinding> Check(const ModuleRecord& record) { return CheckModule(record); }
std::span<const InverterRecord> BuiltIn(const InverterRecord*) { return BuiltInCatalogue().inverters; }
std::span<const ModuleRecord> BuiltIn(const ModuleRecord*) { return BuiltInCatalogue().modules; }

template <typename Record>
std::vector<Record> Joined(std::span<const Record> builtIn, const std::vector<Record>& own) {
    std::vector<Record> all;
    if (own.empty()) return all;
    all.reserve(builtIn.size() + own.size());
    all.insert(all.end(), builtIn.begin(), builtIn.end());
    all.insert(all.end(), own.begin(), own.end());
    return all;
}

QString ProblemText(const RowProblem& problem) {
    QString text;
    if (problem.line > 0) text += QStringLiteral("línea %1").arg(problem.line);
    if (!problem.field.empty()) text += (text.isEmpty() ? QString() : QStringLiteral(", ")) +
                                        QStringLiteral("campo %1").arg(QString::fromStdString(problem.field));
    return text.isEmpty() ? QString::fromStdString(problem.message)
                          : text + QStringLiteral(": ") + QString::fromStdString(problem.message);
}

template <typename Record>
bool SameEntries(const std::vector<Record>& a, const std::vector<Record>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Record& x, const Record& y) { return SameRecord(x, y); });
}

}  // namespace

OwnStore::OwnStore(const QString& folder, QObject* parent)
    : QObject(parent),
      folder_(folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : folder) {}

QString OwnStore::FilePath(OwnKind kind) const { return QDir(folder_).filePath(FileName(kind)); }

const std::vector<RowProblem>& OwnStore::Problems(OwnKind kind) const { return problems_[Slot(kind)]; }

bool OwnStore::Writable(OwnKind kind) const { return problems_[Slot(kind)].empty() || dropBadRows_[Slot(kind)]; }

void OwnStore::DropBadRows(OwnKind kind) { dropBadRows_[Slot(kind)] = true; }

CatalogueView OwnStore::View() const {
    const CatalogueView builtIn = BuiltInCatalogue();
    return CatalogueView{ownInverters_.empty() ? builtIn.inverters : std::span<const InverterRecord>(allInverters_),
                         ownModules_.empty() ? builtIn.modules : std::span<const ModuleRecord>(allModules_)};
}

template <typename Record>
void OwnStore::LoadOne(OwnKind kind, std::vector<Record>& own) {
    const DiskFile file = ReadDisk(FilePath(kind));
    own.clear();
    problems_[Slot(kind)].clear();
    dropBadRows_[Slot(kind)] = false;
    if (file.refused) {
        problems_[Slot(kind)].push_back(*file.refused);
        return;
    }
    if (file.bytes.empty()) return;
    TableRead<Record> read = ReadTable(file.bytes, static_cast<const Record*>(nullptr));
    own = std::move(read.records);
    problems_[Slot(kind)] = std::move(read.problems);
}

void OwnStore::Load() {
    const std::vector<InverterRecord> inverters = ownInverters_;
    const std::vector<ModuleRecord> modules = ownModules_;
    LoadOne(OwnKind::Inverters, ownInverters_);
    LoadOne(OwnKind::Modules, ownModules_);
    allInverters_ = Joined(BuiltInCatalogue().inverters, ownInverters_);
    allModules_ = Joined(BuiltInCatalogue().modules, ownModules_);
    // Reading what was there already is no change: with no own components
    // the lists are not refilled and nothing is calculated again.
    if (!SameEntries(inverters, ownInverters_) || !SameEntries(modules, ownModules_)) emit Changed();
}

// The one way a file is written: under its lock, on what the file holds now.
// `apply` changes the rows or says why it cannot.
template <typename Record, typename Apply>
bool OwnStore::Change(OwnKind kind, std::vector<Record>& own, Apply&& apply, QString* error) {
    const int slot = Slot(kind);
    const QString path = FilePath(kind);
    const QString name = Quoted(FileName(kind));
    auto fail = [error](const QString& text) {
        if (error) *error = text;
        return false;
    };
    if (!QDir().mkpath(folder_))
        return fail(QStringLiteral("No se puede crear la carpeta %1.").arg(Quoted(QDir::toNativeSeparators(folder_))));

    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(kStaleLockMs);
    if (!lock.tryLock(kLockWaitMs))
        return fail(name + QStringLiteral(": otra copia del programa lo está cambiando; inténtelo de nuevo."));

    // Another copy of the program may have written it since we read it.
    const DiskFile file = ReadDisk(path);
    std::vector<Record> rows;
    std::vector<RowProblem> problems;
    if (file.refused) {
        problems.push_back(*file.refused);
    } else if (!file.bytes.empty()) {
        TableRead<Record> read = ReadTable(file.bytes, static_cast<const Record*>(nullptr));
        rows = std::move(read.records);
        problems = std::move(read.problems);
    }
    if (!problems.empty() && !dropBadRows_[slot]) {
        problems_[slot] = problems;
        return fail(name + QStringLiteral(" tiene líneas con errores (") + ProblemText(problems.front()) +
                    QStringLiteral("); corríjalas o acepte descartarlas antes de guardar cambios."));
    }

    QString refusal;
    if (!apply(rows, refusal)) return fail(refusal);

    const std::string bytes = WriteTable(std::span<const Record>(rows));
    if (static_cast<qint64>(bytes.size()) > kLargestTableBytes)
        return fail(name + QStringLiteral(" ocuparía más de 1 MB: no caben más componentes."));
    // What is written must read back whole, or the next start would lose rows.
    const TableRead<Record> check = ReadTable(bytes, static_cast<const Record*>(nullptr));
    if (!check.problems.empty() || check.records.size() != rows.size())
        return fail(name + QStringLiteral(": el componente no se puede guardar en la tabla (") +
                    ProblemText(check.problems.empty() ? RowProblem{} : check.problems.front()) + u')');

    if (file.exists) {
        const QString backup = path + QStringLiteral(".bak");
        bool copied = false;
        if (!file.refused) {
            QSaveFile saved(backup);
            copied = saved.open(QIODevice::WriteOnly) &&
                     saved.write(file.bytes.data(), static_cast<qint64>(file.bytes.size())) ==
                         static_cast<qint64>(file.bytes.size()) &&
                     saved.commit();
        } else {
            QFile::remove(backup);
            copied = QFile::copy(path, backup);
        }
        if (!copied) return fail(name + QStringLiteral(": no se puede guardar la copia de seguridad."));
    }
    QSaveFile saved(path);
    if (!saved.open(QIODevice::WriteOnly) ||
        saved.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
        !saved.commit())
        return fail(name + QStringLiteral(": no se puede escribir (") + saved.errorString() + u')');

    own = std::move(rows);
    problems_[slot].clear();
    dropBadRows_[slot] = false;
    allInverters_ = Joined(BuiltInCatalogue().inverters, ownInverters_);
    allModules_ = Joined(BuiltInCatalogue().modules, ownModules_);
    emit Changed();
    return true;
}

namespace {

// Why an entry cannot be saved: a CheckX error, or a list text that folds
// like a built-in entry's or another own entry's (skipping `replaced`).
template <typename Record>
bool Acceptable(const Record& record, const std::vector<Record>& own, std::ptrdiff_t replaced, QString& refusal) {
    for (const FieldFinding& finding : Check(record)) {
        if (finding.kind != FieldFinding::Kind::Error) continue;
        refusal = Quoted(ListText(record)) + QStringLiteral(": ") +
                  (finding.field.empty() ? QString() : QStringLiteral("campo %1: ").arg(QString::fromStdString(finding.field))) +
                  QString::fromStdString(finding.message);
        return false;
    }
    const std::string folded = FoldText(ListText(record));
    for (const Record& entry : BuiltIn(static_cast<const Record*>(nullptr))) {
        if (FoldText(ListText(entry)) == folded) {
            refusal = Quoted(ListText(record)) + QStringLiteral(" ya está en el catálogo del programa como ") +
                      Quoted(ListText(entry)) + u'.';
            return false;
        }
    }
    for (std::size_t i = 0; i < own.size(); ++i) {
        if (static_cast<std::ptrdiff_t>(i) != replaced && FoldText(ListText(own[i])) == folded) {
            refusal = Quoted(ListText(record)) + QStringLiteral(" ya está entre los componentes propios como ") +
                      Quoted(ListText(own[i])) + u'.';
            return false;
        }
    }
    return true;
}

template <typename Record>
std::ptrdiff_t Find(const std::vector<Record>& rows, const std::string& listText) {
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [&listText](const Record& row) { return ListText(row) == listText; });
    return found == rows.end() ? -1 : found - rows.begin();
}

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

template <typename Record>
bool OwnStore::AddOne(OwnKind kind, std::vector<Record>& own, const Record& given, QString* error) {
    const Record record = Usable(given);
    return Change(kind, own, [&record](std::vector<Record>& rows, QString& refusal) {
        if (!Acceptable(record, rows, -1, refusal)) return false;
        rows.push_back(record);
        return true;
    }, error);
}

template <typename Record>
bool OwnStore::ReplaceOne(OwnKind kind, std::vector<Record>& own, const std::string& listText, const Record& given,
                          QString* error) {
    const Record record = Usable(given);
    return Change(kind, own, [&](std::vector<Record>& rows, QString& refusal) {
        const std::ptrdiff_t at = Find(rows, listText);
        if (at < 0) {
            refusal = NotFound(listText);
            return false;
        }
        if (!Acceptable(record, rows, at, refusal)) return false;
        rows[static_cast<std::size_t>(at)] = record;
        return true;
    }, error);
}

template <typename Record>
bool OwnStore::RemoveOne(OwnKind kind, std::vector<Record>& own, const std::string& listText, QString* error) {
    return Change(kind, own, [&listText](std::vector<Record>& rows, QString& refusal) {
        const std::ptrdiff_t at = Find(rows, listText);
        if (at < 0) {
            refusal = NotFound(listText);
            return false;
        }
        rows.erase(rows.begin() + at);
        return true;
    }, error);
}

bool OwnStore::Add(const InverterRecord& record, QString* error) {
    return AddOne(OwnKind::Inverters, ownInverters_, record, error);
}
bool OwnStore::Add(const ModuleRecord& record, QString* error) {
    return AddOne(OwnKind::Modules, ownModules_, record, error);
}
bool OwnStore::Replace(const std::string& listText, const InverterRecord& record, QString* error) {
    return ReplaceOne(OwnKind::Inverters, ownInverters_, listText, record, error);
}
bool OwnStore::Replace(const std::string& listText, const ModuleRecord& record, QString* error) {
    return ReplaceOne(OwnKind::Modules, ownModules_, listText, record, error);
}
bool OwnStore::Remove(OwnKind kind, const std::string& listText, QString* error) {
    return kind == OwnKind::Inverters ? RemoveOne(kind, ownInverters_, listText, error)
                                      : RemoveOne(kind, ownModules_, listText, error);
}

QString OwnProblemText(const RowProblem& problem) { return ProblemText(problem); }

}  // namespace tesvana
