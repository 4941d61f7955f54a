#include "cli/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QStringList>
#include <cstdio>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "app/Version.h"
#include "catalogue/entry_checks.h"
#include "catalogue/fields.h"
#include "catalogue/table_file.h"
#include "cli/InstallationCheckCommand.h"
#include "cli/Terminal.h"
#include "own/ApplicationName.h"
#include "own/DisplayText.h"
#include "own/ImportWorkflow.h"
#include "own/OwnExtras.h"
#include "own/OwnImport.h"
#include "own/OwnStore.h"

namespace tesvana {

namespace {

constexpr int kExitImported = 0;
constexpr int kExitRefused = 1;

QString UsageText() {
    const char separator = DecimalSeparatorFor(QLocale());
    return QStringLiteral(
               "Uso: tesvana [OPCIÓN...]\n"
               "Calcula cuántos módulos fotovoltaicos admite un inversor de conexión a red,\n"
               "en serie y en paralelo. Sin opciones abre la ventana del programa.\n"
               "\n"
               "  --importar ARCHIVO...   añade a los componentes propios, sin abrir la\n"
               "                          ventana, los módulos (.PAN) e inversores (.OND) de\n"
               "                          PVsyst y las tablas (.tsv) dados\n"
               "  --campo NOMBRE=VALOR    con --importar: el valor de un campo que falta en un\n"
               "                          archivo PVsyst, con el nombre de la cabecera de las\n"
               "                          tablas (--campo startVoltageV=150; un número con\n"
               "                          punto o con la coma decimal del sistema), también\n"
               "                          los datos para comprobar la instalación (trackers,\n"
               "                          maxCurrentPerTrackerA, maxShortCircuitPerTrackerA,\n"
               "                          noctC, maxSeriesFuseA, bifacial=1); se puede\n"
               "                          repetir\n"
               "  --descartar-filas-dañadas\n"
               "                          quita de los archivos de componentes propios las\n"
               "                          filas que no se pueden leer (se guarda antes una\n"
               "                          copia del archivo tal como estaba); con --importar,\n"
               "                          al guardar lo importado\n"
               "  --componentes inversores|modulos\n"
               "                          escribe los componentes propios de esa clase como\n"
               "                          tabla (.tsv) en la salida estándar\n"
               "%2"
               "  --help                  muestra esta ayuda\n"
               "  --version               muestra la versión\n"
               "\n"
               "En la ventana, Ctrl+Mayús+C abre los componentes propios; el menú contextual\n"
               "de las listas añade e importa, y los archivos soltados sobre la ventana se\n"
               "importan.\n"
               "Los componentes propios se guardan en %1.\n"
               "\n"
               "Estado de salida: 0 si todo se hizo; 1 si algún archivo o componente no se\n"
               "importó, o con --comprobar si alguna comprobación es incorrecta; 2 si las\n"
               "opciones no son válidas o, con --comprobar, si una cifra no se puede leer.")
        .arg(Quoted(QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))),
             InstallationUsage(separator));
}

using Fields = std::map<std::string, QString>;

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
bool ApplyFields(Incoming<Record>& entry, const Fields& fields, QString& error) {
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

// Says what is unusual about an entry, or why it is impossible (then false).
template <typename Record>
bool Review(const Incoming<Record>& entry) {
    const char separator = DecimalSeparatorFor(QLocale());
    bool impossible = false;
    std::vector<FieldFinding> findings;
    if constexpr (std::is_same_v<Record, InverterRecord>) {
        findings = CheckInverter(entry.record, separator);
    } else {
        findings = CheckModule(entry.record, separator);
    }
    for (FieldFinding& finding : CheckEntryExtras(entry.record, entry.extras, separator))
        findings.push_back(std::move(finding));
    const QString from = EntrySource(entry);
    for (const FieldFinding& finding : findings) {
        std::string label = ExtraLabelInText(finding.field);
        if (label.empty() && !finding.field.empty()) label = FieldLabelInText<Record>(finding.field);
        const QString field =
            label.empty() ? QString() : QString::fromStdString(label) + QStringLiteral(": ");
        const bool error = finding.kind == FieldFinding::Kind::Error;
        Err(from + (error ? QStringLiteral(": ") : QStringLiteral(": aviso: ")) + field +
            QString::fromStdString(finding.message));
        impossible = impossible || error;
    }
    return !impossible;
}

// A PVsyst file's entry with the figures given with --campo, which it may
// lack, or why it cannot be imported.
template <typename Record>
std::optional<Incoming<Record>> Completed(const FileImport& read, const Record& record, const Fields& fields) {
    const QString name = EntrySource(read.path);
    Incoming<Record> completed = PvsystEntry(read, record);
    QString error;
    if (!ApplyFields(completed, fields, error)) {
        Err(name + QStringLiteral(": ") + error);
        return std::nullopt;
    }
    QStringList missing;
    for (const std::string& field : read.missing) {
        if (fields.count(field)) continue;
        QString text = QString::fromStdString(FieldLabelInText<Record>(field)) +
                       QStringLiteral(" (--campo %1=…)").arg(QString::fromStdString(field));
        if (const auto whole = read.tooLong.find(field); whole != read.tooLong.end())
            text += QStringLiteral(", el archivo dice %1, que no cabe").arg(Quoted(QString::fromStdString(whole->second)));
        missing << text;
    }
    if (!missing.isEmpty()) {
        Err(name + QStringLiteral(": faltan datos que el archivo no trae o no caben: ") +
            missing.join(QStringLiteral("; ")) + QStringLiteral("; dé cada uno con --campo NOMBRE=VALOR."));
        return std::nullopt;
    }
    return completed;
}

// Keeps the entries the checks let through.
template <typename Record>
bool KeepReviewed(std::vector<Incoming<Record>>& entries) {
    const std::size_t before = entries.size();
    std::erase_if(entries, [](const Incoming<Record>& entry) { return !Review(entry); });
    return entries.size() == before;
}

// Prints what became of each entry: its list text when added, else why not.
// True when every one was added.
template <typename Record>
bool Tell(const std::vector<Incoming<Record>>& entries, const std::vector<AddOutcome>& outcomes,
          std::size_t& alreadyThere) {
    bool all = outcomes.size() == entries.size();
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        if (outcomes[i].result == AddOutcome::Result::Added) {
            Out(FromWindows1252(ListText(entries[i].record)));
            continue;
        }
        Err(EntrySource(entries[i]) + QStringLiteral(": ") + outcomes[i].text);
        alreadyThere += outcomes[i].result == AddOutcome::Result::AlreadyThere;
        all = false;
    }
    return all;
}

int Import(const QStringList& paths, const Fields& fields, bool discardFaultyRows) {
    OwnStore store;
    store.Load();
    if (discardFaultyRows) {
        for (const OwnKind kind : {OwnKind::Inverters, OwnKind::Modules})
            if (!store.Problems(kind).empty()) store.DropBadRows(kind);
    }
    bool allImported = true;
    std::vector<Incoming<InverterRecord>> inverters;
    std::vector<Incoming<ModuleRecord>> modules;
    for (const QString& path : paths) {
        // Nothing counts as taken here: the store counts what is there already.
        const FileImport read = ReadComponentFile(path, CatalogueView{});
        if (!read.error.isEmpty()) {
            Err(read.error);
            allImported = false;
            continue;
        }
        for (const RowProblem& problem : read.problems)
            Err(EntrySource(path) + QStringLiteral(": ") + OwnProblemText(problem));
        allImported = allImported && read.problems.empty();
        if (read.type == FileType::Table) {
            TakeTableRows(read, inverters, modules);
        } else if (read.kind == OwnKind::Inverters) {
            if (auto entry = Completed(read, read.inverters.front(), fields))
                inverters.push_back(*entry);
            else
                allImported = false;
        } else {
            if (auto entry = Completed(read, read.modules.front(), fields))
                modules.push_back(*entry);
            else
                allImported = false;
        }
    }
    allImported = KeepReviewed(inverters) && allImported;
    allImported = KeepReviewed(modules) && allImported;

    const ImportReport report = ImportEntries(store, inverters, modules);
    std::size_t alreadyThere = 0;
    allImported = Tell(inverters, report.inverters, alreadyThere) && allImported;
    allImported = Tell(modules, report.modules, alreadyThere) && allImported;
    if (!report.failure.isEmpty()) Err(report.failure);
    if (alreadyThere > 1)
        Err(QStringLiteral("%1 componentes ya estaban entre los propios y no se han vuelto a añadir.").arg(alreadyThere));
    if (!report.keptCopyNote.isEmpty()) Err(report.keptCopyNote);
    return allImported ? kExitImported : kExitRefused;
}

// --descartar-filas-dañadas alone: the faulty rows of both files dropped now.
int DiscardFaultyRows() {
    OwnStore store;
    store.Load();
    bool done = true;
    for (const OwnKind kind : {OwnKind::Inverters, OwnKind::Modules}) {
        if (store.Problems(kind).empty()) continue;
        QString error;
        if (store.DiscardBadRows(kind, &error)) {
            Out(QStringLiteral("%1: filas dañadas descartadas.").arg(Quoted(QDir::toNativeSeparators(store.FilePath(kind)))));
            if (!store.KeptCopyNote().isEmpty()) Out(store.KeptCopyNote());
        } else {
            Err(error);
            done = false;
        }
    }
    return done ? kExitImported : kExitRefused;
}

int WriteComponents(OwnKind kind) {
    OwnStore store;
    store.Load();
    const std::string table = store.TableText(kind);
    std::fwrite(table.data(), 1, table.size(), stdout);
    const QString file = Quoted(QDir::toNativeSeparators(store.FilePath(kind)));
    for (const RowProblem& problem : store.Problems(kind)) Err(file + QStringLiteral(": ") + OwnProblemText(problem));
    return store.Problems(kind).empty() ? kExitImported : kExitRefused;
}

}  // namespace

std::optional<int> RunCommandLine(int argc, char** argv) {
    bool ours = false;
    for (int i = 1; i < argc; ++i) ours = ours || std::string_view(argv[i]).starts_with("--");
    if (!ours) return std::nullopt;
    UseStartingConsole();

    // No display: a core application, named as the window's so that the
    // data folder is the same.
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QString::fromUtf16(kApplicationTitle));

    QCommandLineParser parser;
    // "-platform" is one unknown option, not seven letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringLiteral("help"));
    const QCommandLineOption version(QStringLiteral("version"));
    const QCommandLineOption importing(QStringLiteral("importar"));
    const QCommandLineOption field(QStringLiteral("campo"), QString(), QStringLiteral("NOMBRE=VALOR"));
    const QCommandLineOption listing(QStringLiteral("componentes"), QString(), QStringLiteral("CLASE"));
    const QCommandLineOption discarding(QStringLiteral("descartar-filas-dañadas"));
    const QCommandLineOption checking = CheckingOption();
    parser.addOptions({help, version, importing, field, listing, discarding, checking});
    parser.addOptions(InstallationOptions());
    if (!parser.parse(QCoreApplication::arguments())) {
        if (!parser.unknownOptionNames().isEmpty()) {
            const QString name = parser.unknownOptionNames().front();
            return UsageError(QStringLiteral("opción desconocida %1.").arg(Quoted(QStringLiteral("--") + name)));
        }
        // The other faults: a value given to an option that takes none, or
        // an option that takes a value came last.
        QList<QCommandLineOption> flags{help, version, importing, discarding, checking};
        for (const QCommandLineOption& option : InstallationOptions())
            if (option.valueName().isEmpty()) flags << option;
        for (const QString& argument : QCoreApplication::arguments()) {
            const QString name = argument.section(u'=', 0, 0);
            if (!argument.startsWith(QStringLiteral("--")) || name == argument) continue;
            for (const QCommandLineOption& flag : flags)
                if (name.mid(2) == flag.names().front()) return UsageError(QStringLiteral("%1 no lleva valor.").arg(name));
        }
        const QString last = QCoreApplication::arguments().back();
        if (last.startsWith(QStringLiteral("--campo"))) return UsageError(QStringLiteral("a --campo le falta NOMBRE=VALOR."));
        if (last.startsWith(QStringLiteral("--componentes")))
            return UsageError(QStringLiteral("--componentes va seguido de «inversores» o «modulos»."));
        return UsageError(QStringLiteral("a %1 le falta su valor.").arg(last.section(u'=', 0, 0)));
    }
    if (parser.isSet(help)) {
        Out(UsageText());
        return kExitImported;
    }
    if (parser.isSet(version)) {
        Out(QStringLiteral("tesvana ") + QString::fromLatin1(kVersionText + 1));
        return kExitImported;
    }

    if (parser.isSet(checking)) {
        for (const QCommandLineOption* other : {&importing, &field, &listing, &discarding})
            if (parser.isSet(*other))
                return UsageError(
                    QStringLiteral("--comprobar y --%1 no van juntas.").arg(other->names().front()));
        return RunInstallationCheck(parser);
    }
    if (const std::optional<QString> given = InstallationOptionGiven(parser))
        return UsageError(QStringLiteral("%1 solo va con --comprobar.").arg(*given));

    Fields fields;
    for (const QString& value : parser.values(field)) {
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
    std::optional<OwnKind> listKind;
    if (parser.isSet(listing)) {
        const QString kind = parser.value(listing);
        if (kind == u"inversores") {
            listKind = OwnKind::Inverters;
        } else if (kind == u"modulos" || kind == u"módulos") {
            listKind = OwnKind::Modules;
        } else {
            return UsageError(QStringLiteral("--componentes va seguido de «inversores» o «modulos»."));
        }
    }
    const bool import = parser.isSet(importing);
    const QStringList files = parser.positionalArguments();
    if (!import && !files.isEmpty()) return UsageError(QStringLiteral("argumento inesperado %1.").arg(Quoted(files.front())));
    if (import && listKind) return UsageError(QStringLiteral("--importar y --componentes no van juntas."));
    if (!fields.empty() && !import) return UsageError(QStringLiteral("--campo solo va con --importar."));
    if (parser.isSet(discarding) && listKind)
        return UsageError(QStringLiteral("--descartar-filas-dañadas y --componentes no van juntas."));
    if (listKind) return WriteComponents(*listKind);
    if (!import) return DiscardFaultyRows();
    if (files.isEmpty()) return UsageError(QStringLiteral("--importar necesita al menos un archivo."));
    return Import(files, fields, parser.isSet(discarding));
}

}  // namespace tesvana
