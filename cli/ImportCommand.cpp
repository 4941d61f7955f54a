#include "cli/ImportCommand.h"

#include <QLocale>
#include <span>
#include <vector>

#include "catalogue/fields.h"
#include "catalogue/table_file.h"
#include "cli/ExitCodes.h"
#include "cli/Terminal.h"
#include "own/DisplayText.h"
#include "own/ImportWorkflow.h"
#include "own/OwnExtras.h"
#include "own/OwnImport.h"
#include "own/OwnStore.h"

namespace tesvana {

namespace {

// A PVsyst file's entry as --campo completes it.
template <typename Record>
struct Completing {
    Record& record;
    ExtrasOf<Record>& extras;
};

template <typename Record>
const RecordField<Record>* FieldNamed(const std::string& name) {
    for (const RecordField<Record>& field : FieldsOf<Record>())
        if (field.name == name) return &field;
    return nullptr;
}

// The place of an extra column among the extras of that kind, if it is one.
template <typename Record>
std::optional<std::size_t> ExtraNamed(const std::string& name) {
    const std::span<const ExtraColumn> columns = ExtraColumnsOf<Record>();
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name == name) return i;
    return std::nullopt;
}

bool IsFieldName(const std::string& name) {
    return FieldNamed<InverterRecord>(name) || FieldNamed<ModuleRecord>(name) || ExtraNamed<InverterRecord>(name) ||
           ExtraNamed<ModuleRecord>(name);
}

// One extra figure given with --campo: a number, or 1 or 0 for a flag, read
// as a table's cell is; empty, not given.
template <typename Record>
bool ApplyExtra(ExtrasOf<Record>& extras, std::size_t column, const QString& text, QString& error) {
    ExtraCells cells = CellsOf(extras);
    if (text.isEmpty()) {
        cells[column].reset();
    } else {
        bool ok = false;
        const double value = QLocale::c().toDouble(text, &ok);
        const bool flag = ExtraColumnsOf<Record>()[column].flag;
        if (!ok || (flag && value != 0 && value != 1)) {
            error = flag ? QStringLiteral("debe ser 1 (sí) o 0 (no)") : QStringLiteral("no es un número");
            return false;
        }
        cells[column] = value;
    }
    extras = ExtrasFromCells<Record>(cells);
    return true;
}

// The values given with --campo, set straight into the entry's fields and
// extra figures as a table's cells are read; a number may have the user's
// decimal separator.
template <typename Record>
bool ApplyFields(Completing<Record> entry, const Fields& fields, QString& error) {
    const QChar separator = QChar::fromLatin1(DecimalSeparatorFor(QLocale()));
    for (const auto& [name, given] : fields) {
        const RecordField<Record>* field = FieldNamed<Record>(name);
        const std::optional<std::size_t> extra = ExtraNamed<Record>(name);
        if (!field && !extra) continue;  // a field of the other kind, for another file
        QString text = given;
        if (extra || field->kind != FieldKind::Text) text.replace(separator, u'.');
        QString fault;
        if (extra) {
            ApplyExtra<Record>(entry.extras, *extra, text, fault);
        } else if (const auto problem = ReadCell(text.toStdString(), *field, entry.record)) {
            fault = QString::fromStdString(*problem);
        }
        if (!fault.isEmpty()) {
            error = QStringLiteral("--campo %1: %2").arg(QString::fromStdString(name), fault);
            return false;
        }
    }
    return true;
}

// Why a PVsyst file's entry, with the figures given with --campo, which it
// may lack, cannot be imported; empty when it can.
template <typename Record>
QString Refusal(const FileImport& read, Record& record, ExtrasOf<Record>& extras, const Fields& fields) {
    const QString name = EntrySource(read.path);
    QString error;
    if (!ApplyFields(Completing<Record>{record, extras}, fields, error)) return name + QStringLiteral(": ") + error;
    QStringList missing;
    for (const std::string& field : read.missing) {
        if (fields.count(field)) continue;
        QString text = QString::fromStdString(FieldLabelInText<Record>(field)) +
                       QStringLiteral(" (--campo %1=…)").arg(QString::fromStdString(field));
        if (const auto whole = read.tooLong.find(field); whole != read.tooLong.end())
            text += QStringLiteral(", el archivo dice %1, que no cabe").arg(Quoted(QString::fromStdString(whole->second)));
        missing << text;
    }
    if (!missing.isEmpty())
        return name + QStringLiteral(": faltan datos que el archivo no trae o no caben: ") +
               missing.join(QStringLiteral("; ")) + QStringLiteral("; dé cada uno con --campo NOMBRE=VALOR.");
    return QString();
}

// --campo fills in what a PVsyst file lacks; every entry goes into the one change.
class FieldsGiven : public ImportChoices {
public:
    explicit FieldsGiven(const Fields& fields) : fields_(fields) {}
    QString Complete(const FileImport& file, InverterRecord& record, InverterExtras& extras) override {
        return Refusal(file, record, extras, fields_);
    }
    QString Complete(const FileImport& file, ModuleRecord& record, ModuleExtras& extras) override {
        return Refusal(file, record, extras, fields_);
    }

private:
    const Fields& fields_;
};

// Says what is unusual about an entry, or why it is impossible (then false).
template <typename Record>
bool TellReview(const ImportedEntry<Record>& entry) {
    bool impossible = false;
    const QString from = entry.Source();
    for (const std::vector<FieldFinding>* findings : {&entry.entry.Review().ofRecord, &entry.entry.Review().ofExtras}) {
        for (const FieldFinding& finding : *findings) {
            std::string label = ExtraLabelInText(finding.field);
            if (label.empty() && !finding.field.empty()) label = FieldLabelInText<Record>(finding.field);
            const QString field =
                label.empty() ? QString() : QString::fromStdString(label) + QStringLiteral(": ");
            const bool error = finding.kind == FieldFinding::Kind::Error;
            Err(from + (error ? QStringLiteral(": ") : QStringLiteral(": aviso: ")) + field +
                QString::fromStdString(finding.message));
            impossible = impossible || error;
        }
    }
    return !impossible;
}

// True when the review of every entry let it through.
template <typename Record>
bool TellReviews(const std::vector<ImportedEntry<Record>>& entries) {
    bool all = true;
    for (const ImportedEntry<Record>& entry : entries) all = TellReview(entry) && all;
    return all;
}

// Prints what became of each entry the store was given: its list text when
// added, else why not. True when every one was added.
template <typename Record>
bool TellSaved(const std::vector<ImportedEntry<Record>>& entries, std::size_t& alreadyThere) {
    bool all = true;
    for (const ImportedEntry<Record>& entry : entries) {
        if (entry.entry.Review().Impossible()) continue;  // told with its review
        if (!entry.outcome) {  // the change failed, told once
            all = false;
            continue;
        }
        if (entry.outcome->result == AddOutcome::Result::Added) {
            Out(FromWindows1252(ListText(entry.entry.Entry())));
            continue;
        }
        Err(entry.Source() + QStringLiteral(": ") + entry.outcome->text);
        alreadyThere += entry.outcome->result == AddOutcome::Result::AlreadyThere;
        all = false;
    }
    return all;
}

}  // namespace

std::optional<int> ReadFields(const QStringList& given, Fields& fields) {
    for (const QString& value : given) {
        const qsizetype equals = value.indexOf(u'=');
        const std::string name = value.left(equals).toStdString();
        if (equals <= 0) return UsageError(QStringLiteral("--campo %1: se esperaba NOMBRE=VALOR.").arg(Quoted(value)));
        if (!IsFieldName(name))
            return UsageError(QStringLiteral("--campo: %1 no es un campo de las tablas de inversores ni de módulos.")
                                  .arg(Quoted(QString::fromStdString(name))));
        const QString text = value.mid(equals + 1);
        if (text.contains(u'\t') || text.contains(u'\n') || text.contains(u'\r'))
            return UsageError(QStringLiteral("--campo %1: el valor no puede tener tabuladores ni saltos de línea.")
                                  .arg(Quoted(QString::fromStdString(name))));
        fields[name] = text;
    }
    return std::nullopt;
}

int RunImport(const QStringList& paths, const Fields& fields, bool discardFaultyRows) {
    OwnStore store;
    store.Load();
    if (discardFaultyRows) {
        for (const OwnKind kind : {OwnKind::Inverters, OwnKind::Modules})
            if (!store.Problems(kind).empty()) store.DropBadRows(kind);
    }
    FieldsGiven choices(fields);
    const ImportResult report = ImportFiles(store, paths, choices);

    bool allImported = true;
    for (const ImportedFile& file : report.files) {
        const FileImport& read = file.read;
        if (!read.error.isEmpty()) {
            Err(read.error);
            allImported = false;
            continue;
        }
        for (const RowProblem& problem : read.problems)
            Err(EntrySource(read.path) + QStringLiteral(": ") + OwnProblemText(problem));
        allImported = allImported && read.problems.empty();
        if (!file.refusal.isEmpty()) {
            Err(file.refusal);
            allImported = false;
        }
    }
    allImported = TellReviews(report.inverters) && allImported;
    allImported = TellReviews(report.modules) && allImported;

    std::size_t alreadyThere = 0;
    allImported = TellSaved(report.inverters, alreadyThere) && allImported;
    allImported = TellSaved(report.modules, alreadyThere) && allImported;
    if (!report.failure.isEmpty()) Err(report.failure);
    if (alreadyThere > 1)
        Err(QStringLiteral("%1 componentes ya estaban entre los propios y no se han vuelto a añadir.").arg(alreadyThere));
    if (!report.keptCopyNote.isEmpty()) Err(report.keptCopyNote);
    return allImported ? kExitDone : kExitRefused;
}

}  // namespace tesvana
