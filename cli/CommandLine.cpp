#include "cli/CommandLine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/Version.h"
#include "catalogue/table_file.h"
#include "own/ApplicationName.h"
#include "own/DisplayText.h"
#include "own/OwnImport.h"
#include "own/OwnStore.h"

namespace tesvana {

namespace {

constexpr int kExitImported = 0;
constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;

void Write(std::FILE* stream, const QString& line) {
    const QByteArray bytes = (line + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}
void Out(const QString& line) { Write(stdout, line); }
void Err(const QString& line) { Write(stderr, line); }

QString Quoted(const QString& text) { return u'«' + text + u'»'; }
QString FileName(const QString& path) { return Quoted(QFileInfo(path).fileName()); }

QString UsageText() {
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
               "                          tablas (--campo startVoltageV=150); se puede repetir\n"
               "  --componentes inversores|modulos\n"
               "                          escribe los componentes propios de esa clase como\n"
               "                          tabla (.tsv) en la salida estándar\n"
               "  --help                  muestra esta ayuda\n"
               "  --version               muestra la versión\n"
               "\n"
               "En la ventana, Ctrl+Mayús+C abre los componentes propios; el menú contextual\n"
               "de las listas añade e importa, y los archivos soltados sobre la ventana se\n"
               "importan.\n"
               "Los componentes propios se guardan en %1.\n"
               "\n"
               "Estado de salida: 0 si todo se hizo; 1 si algún archivo o componente no se\n"
               "importó; 2 si las opciones no son válidas.")
        .arg(Quoted(QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))));
}

int UsageError(const QString& why) {
    Err(QStringLiteral("tesvana: ") + why);
    Err(QStringLiteral("Pruebe «tesvana --help» para ver las opciones."));
    return kExitUsage;
}

// The cells of a table file's line.
std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        cells.push_back(line.substr(start, tab - start));
    cells.push_back(line.substr(start));
    return cells;
}
std::string FirstLine(const std::string& table) { return table.substr(0, table.find('\n')); }

// The header's field names of a table of that kind.
const std::vector<std::string>& FieldNames(const InverterRecord*) {
    static const std::vector<std::string> names = Cells(FirstLine(WriteInverterTable({})));
    return names;
}
const std::vector<std::string>& FieldNames(const ModuleRecord*) {
    static const std::vector<std::string> names = Cells(FirstLine(WriteModuleTable({})));
    return names;
}

std::string WriteTable(const InverterRecord& record) { return WriteInverterTable(std::span(&record, 1)); }
std::string WriteTable(const ModuleRecord& record) { return WriteModuleTable(std::span(&record, 1)); }
TableRead<InverterRecord> ReadTable(const std::string& bytes, const InverterRecord*) {
    return ReadInverterTable(bytes, {});
}
TableRead<ModuleRecord> ReadTable(const std::string& bytes, const ModuleRecord*) { return ReadModuleTable(bytes, {}); }
std::vector<FieldFinding> Check(const InverterRecord& record) { return CheckInverter(record); }
std::vector<FieldFinding> Check(const ModuleRecord& record) { return CheckModule(record); }
bool Add(OwnStore& store, const InverterRecord& record, QString* error) { return store.Add(record, error); }
bool Add(OwnStore& store, const ModuleRecord& record, QString* error) { return store.Add(record, error); }

using Fields = std::map<std::string, std::string>;

// The values given with --campo, each read as a table file's cell is: the
// record written as a one-row table, the cells replaced, read back.
template <typename Record>
bool ApplyFields(Record& record, const Fields& fields, QString& error) {
    if (fields.empty()) return true;
    const std::string table = WriteTable(record);
    const std::size_t rowStart = table.find('\n') + 1;
    std::vector<std::string> cells = Cells(FirstLine(table.substr(rowStart)));
    const std::vector<std::string>& names = FieldNames(static_cast<const Record*>(nullptr));
    for (std::size_t i = 0; i < names.size() && i < cells.size(); ++i) {
        if (const auto given = fields.find(names[i]); given != fields.end()) cells[i] = given->second;
    }
    std::string rebuilt = table.substr(0, rowStart);
    for (std::size_t i = 0; i < cells.size(); ++i) rebuilt += (i ? "\t" : "") + cells[i];
    const TableRead<Record> read = ReadTable(rebuilt + '\n', static_cast<const Record*>(nullptr));
    if (!read.problems.empty() || read.records.size() != 1) {
        const RowProblem problem = read.problems.empty() ? RowProblem{} : read.problems.front();
        error = QStringLiteral("--campo ") + QString::fromStdString(problem.field) + QStringLiteral(": ") +
                QString::fromStdString(problem.message);
        return false;
    }
    record = read.records.front();
    return true;
}

// Checks and saves one entry; prints its list text, or why not. The name
// says where it came from: the file, and the line of a table.
template <typename Record>
bool Save(OwnStore& store, const Record& record, const QString& from) {
    bool impossible = false;
    for (const FieldFinding& finding : Check(record)) {
        const QString field =
            finding.field.empty() ? QString() : QStringLiteral("campo %1: ").arg(QString::fromStdString(finding.field));
        if (finding.kind == FieldFinding::Kind::Warning) {
            Err(from + QStringLiteral(": aviso: ") + field + QString::fromStdString(finding.message));
        } else {
            Err(from + QStringLiteral(": ") + field + QString::fromStdString(finding.message));
            impossible = true;
        }
    }
    if (impossible) return false;
    QString error;
    if (!Add(store, record, &error)) {
        Err(from + QStringLiteral(": ") + error);
        return false;
    }
    Out(FromWindows1252(ListText(record)));
    return true;
}

template <typename Record>
bool ImportOne(OwnStore& store, const FileImport& read, const std::vector<Record>& records, const Fields& fields) {
    const QString name = FileName(read.path);
    bool allSaved = read.problems.empty();
    for (const RowProblem& problem : read.problems) Err(name + QStringLiteral(": ") + OwnProblemText(problem));
    if (read.path.endsWith(QStringLiteral(".tsv"), Qt::CaseInsensitive)) {
        for (const Record& record : records) allSaved = Save(store, record, name) && allSaved;
        return allSaved;
    }
    // One entry from a PVsyst file: first the fields given by hand.
    Record record = records.front();
    QString error;
    if (!ApplyFields(record, fields, error)) {
        Err(name + QStringLiteral(": ") + error);
        return false;
    }
    QStringList missing;
    for (const std::string& field : read.missing) {
        if (fields.count(field)) continue;
        QString text = QString::fromStdString(field);
        if (const auto whole = read.tooLong.find(field); whole != read.tooLong.end())
            text += QStringLiteral(" (%1 no cabe)").arg(Quoted(QString::fromStdString(whole->second)));
        missing << text;
    }
    if (!missing.isEmpty()) {
        Err(name + QStringLiteral(": faltan datos que el archivo no trae: ") + missing.join(QStringLiteral(", ")) +
            QStringLiteral("; dé cada uno con --campo NOMBRE=VALOR."));
        return false;
    }
    return Save(store, record, name);
}

int Import(const QStringList& paths, const Fields& fields) {
    OwnStore store;
    store.Load();
    bool allImported = true;
    for (const QString& path : paths) {
        const FileImport read = ReadComponentFile(path, store.View());
        if (!read.error.isEmpty()) {
            Err(read.error);
            allImported = false;
            continue;
        }
        const bool imported = read.kind == OwnKind::Inverters ? ImportOne(store, read, read.inverters, fields)
                                                              : ImportOne(store, read, read.modules, fields);
        allImported = imported && allImported;
    }
    return allImported ? kExitImported : kExitRefused;
}

int WriteComponents(OwnKind kind) {
    OwnStore store;
    store.Load();
    const std::string table =
        kind == OwnKind::Inverters ? WriteInverterTable(store.Inverters()) : WriteModuleTable(store.Modules());
    std::fwrite(table.data(), 1, table.size(), stdout);
    const QString file = Quoted(QDir::toNativeSeparators(store.FilePath(kind)));
    for (const RowProblem& problem : store.Problems(kind)) Err(file + QStringLiteral(": ") + OwnProblemText(problem));
    return store.Problems(kind).empty() ? kExitImported : kExitRefused;
}

bool IsFieldName(const std::string& name) {
    for (const auto* names : {&FieldNames(static_cast<const InverterRecord*>(nullptr)),
                              &FieldNames(static_cast<const ModuleRecord*>(nullptr))}) {
        for (const std::string& known : *names) {
            if (known == name) return true;
        }
    }
    return false;
}

}  // namespace

std::optional<int> RunCommandLine(int argc, char** argv) {
    bool ours = false;
    for (int i = 1; i < argc; ++i) ours = ours || std::string_view(argv[i]).starts_with("--");
    if (!ours) return std::nullopt;

    // No display: a core application, named as the window's so that the
    // data folder is the same.
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QString::fromUtf16(kApplicationTitle));
    const QStringList arguments = QCoreApplication::arguments().mid(1);

    QStringList files;
    Fields fields;
    std::optional<OwnKind> listKind;
    bool importing = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == u"--help") {
            Out(UsageText());
            return kExitImported;
        }
        if (argument == u"--version") {
            Out(QStringLiteral("tesvana ") + QString::fromLatin1(kVersionText + 1));
            return kExitImported;
        }
        if (argument == u"--importar") {
            importing = true;
        } else if (argument == u"--campo" || argument.startsWith(QStringLiteral("--campo="))) {
            QString value = argument.section(u'=', 1);
            if (argument == u"--campo") {
                if (i + 1 == arguments.size()) return UsageError(QStringLiteral("a --campo le falta NOMBRE=VALOR."));
                value = arguments[++i];
            }
            const qsizetype equals = value.indexOf(u'=');
            const std::string name = value.left(equals).toStdString();
            if (equals <= 0) return UsageError(QStringLiteral("--campo %1: se esperaba NOMBRE=VALOR.").arg(Quoted(value)));
            if (!IsFieldName(name))
                return UsageError(QStringLiteral("--campo: %1 no es un campo de las tablas de inversores ni de "
                                                 "módulos.")
                                      .arg(Quoted(QString::fromStdString(name))));
            const QString text = value.mid(equals + 1);
            if (text.contains(u'\t') || text.contains(u'\n') || text.contains(u'\r'))
                return UsageError(QStringLiteral("--campo %1: el valor no puede tener tabuladores ni saltos de línea.")
                                      .arg(Quoted(QString::fromStdString(name))));
            fields[name] = text.toStdString();
        } else if (argument == u"--componentes") {
            const QString kind = i + 1 < arguments.size() ? arguments[++i] : QString();
            if (kind == u"inversores") {
                listKind = OwnKind::Inverters;
            } else if (kind == u"modulos" || kind == u"módulos") {
                listKind = OwnKind::Modules;
            } else {
                return UsageError(QStringLiteral("--componentes va seguido de «inversores» o «modulos»."));
            }
        } else if (argument.startsWith(u'-')) {
            return UsageError(QStringLiteral("opción desconocida %1.").arg(Quoted(argument)));
        } else if (importing) {
            files << argument;
        } else {
            return UsageError(QStringLiteral("argumento inesperado %1.").arg(Quoted(argument)));
        }
    }
    if (importing && listKind) return UsageError(QStringLiteral("--importar y --componentes no van juntas."));
    if (!fields.empty() && !importing) return UsageError(QStringLiteral("--campo solo va con --importar."));
    if (listKind) return WriteComponents(*listKind);
    if (files.isEmpty()) return UsageError(QStringLiteral("--importar necesita al menos un archivo."));
    return Import(files, fields);
}

}  // namespace tesvana
