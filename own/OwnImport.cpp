/*
 * Turns a path into a FileImport: the suffix settles the type, the file is checked before it is
 * opened, and its bytes then go to the PAN, OND or table reader. A failure at any stage returns
 * through `refuse`, which puts the file's name before the reason. On success a PVsyst file gives
 * one record with its extras, while a table gives at least one record, with the line numbers and
 * problems its reader reported.
 */
#include "own/OwnImport.h"

#include <QFile>
#include <QFileInfo>

#include "catalogue/fields.h"
#include "own/FileTrouble.h"
#include "own/OwnExtras.h"
#include "own/TableSize.h"
#include "pvsyst/pvsyst_import.h"

namespace tesvana {

namespace {

// An inverter table starts as its header does; anything else is read as a
// module table, whose reader then names what is wrong with the header.
bool IsInverterTable(std::string_view bytes) {
    // A UTF-8 byte order mark before the header would otherwise make an inverter table look like a
    // module table.
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    // "maker", "model" and the first field the two kinds differ in.
    const auto fields = InverterFields();
    std::string start;
    // Each name is followed by a tab, the third included, so a longer column name that merely
    // begins like it does not match.
    for (std::size_t i = 0; i < 3; ++i) (start += fields[i].name) += '\t';
    return bytes.starts_with(start);
}

}  // namespace

FileImport ReadComponentFile(const QString& path, const CatalogueView& taken) {
    FileImport result;
    result.path = path;
    const QFileInfo info(path);
    const QString name = u'«' + info.fileName() + QStringLiteral("»: ");
    // Returns a copy of the result as filled so far, so a refused file still carries its path and
    // whatever type and kind were settled by then.
    auto refuse = [&result, &name](const QString& why) {
        result.error = name + why;
        return result;
    };

    // Lower case makes "panel.PAN" and "panel.pan" the same type. Only what follows the last dot
    // counts.
    const QString suffix = info.suffix().toLower();
    FileType& type = result.type;
    if (suffix == u"pan") {
        type = FileType::Pan;
    } else if (suffix == u"ond") {
        type = FileType::Ond;
    } else if (suffix == u"tsv") {
        type = FileType::Table;
    } else {
        return refuse(QStringLiteral("no es un archivo PVsyst (.PAN, .OND) ni una tabla (.tsv)."));
    }
    // Provisional for a table: Modules stands until the header is found to be an inverter table's.
    result.kind = type == FileType::Ond ? OwnKind::Inverters : OwnKind::Modules;

    // Nothing is opened that is not a small regular file: a device or a pipe
    // could block or never end.
    if (!info.exists()) return refuse(QStringLiteral("no existe."));
    if (info.isDir()) return refuse(QStringLiteral("es una carpeta, no un archivo."));
    if (!info.isFile()) return refuse(QStringLiteral("no es un archivo normal."));
    const qint64 largest = type == FileType::Table ? kLargestTableBytes : kLargestPvsystBytes;
    const QString tooLarge = type == FileType::Table ? TooLargeTableText() + u'.'
                                                     : QStringLiteral("ocupa más de 1 MB, el máximo de un archivo PVsyst.");
    if (info.size() > largest) return refuse(tooLarge);
    QFile file(path);
    QByteArray read;
    // One byte more than the limit is asked for, so a file that grew after the size check comes
    // back as largest + 1 bytes and is refused, without being read to its end.
    if (file.open(QIODevice::ReadOnly)) read = file.read(largest + 1);
    if (!file.isOpen() || file.error() != QFileDevice::NoError)
        return refuse(QStringLiteral("no se puede leer: ") + WhyNotRead(path) + u'.');
    if (read.size() > largest) return refuse(tooLarge);
    // Only a view of `read`, which therefore has to stay alive and unchanged while the readers
    // below use it.
    const std::string_view bytes(read.constData(), static_cast<std::size_t>(read.size()));

    switch (type) {
        case FileType::Pan: {
            PvsystImport<ModuleRecord> pan = ImportPan(bytes);
            if (!pan.error.empty()) return refuse(QString::fromStdString(pan.error));
            result.modules.push_back(pan.record);
            // The PAN import hands over no extra figures, but an empty set is added so that
            // `modules` and `moduleExtras` keep the same length.
            result.moduleExtras.emplace_back();
            result.missing = std::move(pan.missing);
            result.tooLong = std::move(pan.tooLong);
            break;
        }
        case FileType::Ond: {
            PvsystImport<InverterRecord> ond = ImportOnd(bytes);
            if (!ond.error.empty()) return refuse(QString::fromStdString(ond.error));
            result.inverters.push_back(ond.record);
            InverterExtras& extras = result.inverterExtras.emplace_back();
            // The tracker count is the one extra figure taken from the OND import; the others keep
            // their defaults.
            extras.trackers = ond.trackers;
            result.missing = std::move(ond.missing);
            result.tooLong = std::move(ond.tooLong);
            break;
        }
        case FileType::Table: {
            auto take = [&result, &refuse]<typename Record>(TableRead<Record> table, std::vector<Record>& records,
                                                            std::vector<ExtrasOf<Record>>& extras) {
                records = std::move(table.records);
                // Converted in the reader's order, because the extras are later matched to their
                // records by index.
                for (const ExtraCells& cells : table.extras) extras.push_back(ExtrasFromCells<Record>(cells));
                result.lines = std::move(table.lines);
                result.problems = std::move(table.problems);
                // One good record is enough to accept the table, with its problems told beside it.
                // With none, the first problem becomes the reason for refusing the file, or the
                // general text if there is no problem either.
                if (!records.empty()) return result;
                if (!result.problems.empty()) return refuse(OwnProblemText(result.problems.front()) + u'.');
                return refuse(QStringLiteral("la tabla no tiene ningún componente."));
            };
            if (IsInverterTable(bytes)) {
                result.kind = OwnKind::Inverters;
                return take(ReadInverterTable(bytes, taken.inverters, ExtraColumnsOf<InverterRecord>()),
                            result.inverters, result.inverterExtras);
            }
            return take(ReadModuleTable(bytes, taken.modules, ExtraColumnsOf<ModuleRecord>()), result.modules,
                        result.moduleExtras);
        }
    }
    return result;
}

}  // namespace tesvana
