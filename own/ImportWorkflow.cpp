#include "own/ImportWorkflow.h"

#include <QFileInfo>
#include <span>

namespace tesvana {

QString EntrySource(const QString& path, std::size_t line) {
    QString source = u'«' + QFileInfo(path).fileName() + u'»';
    if (line > 0) source += QStringLiteral(", línea %1").arg(line);
    return source;
}

void TakeTableRows(const FileImport& table, std::vector<Incoming<InverterRecord>>& inverters,
                   std::vector<Incoming<ModuleRecord>>& modules) {
    for (std::size_t i = 0; i < table.inverters.size(); ++i)
        inverters.push_back({table.inverters[i], table.path, table.lines[i]});
    for (std::size_t i = 0; i < table.modules.size(); ++i)
        modules.push_back({table.modules[i], table.path, table.lines[i]});
}

namespace {

template <typename Record>
void ImportKind(OwnStore& store, const std::vector<Incoming<Record>>& entries, std::vector<AddOutcome>& outcomes,
                ImportReport& report) {
    if (entries.empty() || !report.failure.isEmpty()) return;
    std::vector<Record> records;
    records.reserve(entries.size());
    for (const Incoming<Record>& entry : entries) records.push_back(entry.record);
    if (!store.AddAll(std::span<const Record>(records), &outcomes, &report.failure)) return;
    if (!store.KeptCopyNote().isEmpty()) report.keptCopyNote = store.KeptCopyNote();
}

}  // namespace

ImportReport ImportEntries(OwnStore& store, const std::vector<Incoming<InverterRecord>>& inverters,
                           const std::vector<Incoming<ModuleRecord>>& modules) {
    ImportReport report;
    ImportKind(store, inverters, report.inverters, report);
    ImportKind(store, modules, report.modules, report);
    return report;
}

}  // namespace tesvana
