#include "own/ImportWorkflow.h"

#include <QFileInfo>
#include <span>

namespace tesvana {

QString EntrySource(const QString& path, std::size_t line) {
    QString source = u'«' + QFileInfo(path).fileName() + u'»';
    if (line > 0) source += QStringLiteral(", línea %1").arg(line);
    return source;
}

Incoming<InverterRecord> PvsystEntry(const FileImport& file, const InverterRecord& record) {
    return {record, file.path, 0, file.inverterExtras.empty() ? InverterExtras{} : file.inverterExtras.front()};
}

Incoming<ModuleRecord> PvsystEntry(const FileImport& file, const ModuleRecord& record) {
    return {record, file.path, 0, file.moduleExtras.empty() ? ModuleExtras{} : file.moduleExtras.front()};
}

void TakeTableRows(const FileImport& table, std::vector<Incoming<InverterRecord>>& inverters,
                   std::vector<Incoming<ModuleRecord>>& modules) {
    for (std::size_t i = 0; i < table.inverters.size(); ++i)
        inverters.push_back({table.inverters[i], table.path, table.lines[i],
                             i < table.inverterExtras.size() ? table.inverterExtras[i] : InverterExtras{}});
    for (std::size_t i = 0; i < table.modules.size(); ++i)
        modules.push_back({table.modules[i], table.path, table.lines[i],
                           i < table.moduleExtras.size() ? table.moduleExtras[i] : ModuleExtras{}});
}

namespace {

template <typename Record>
void ImportKind(OwnStore& store, const std::vector<Incoming<Record>>& entries, std::vector<AddOutcome>& outcomes,
                ImportReport& report) {
    if (entries.empty() || !report.failure.isEmpty()) return;
    std::vector<Record> records;
    std::vector<ExtrasOf<Record>> extras;
    records.reserve(entries.size());
    extras.reserve(entries.size());
    for (const Incoming<Record>& entry : entries) {
        records.push_back(entry.record);
        extras.push_back(entry.extras);
    }
    if (!store.AddAll(std::span<const Record>(records), std::span<const ExtrasOf<Record>>(extras), &outcomes,
                      &report.failure))
        return;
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
