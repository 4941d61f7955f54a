#include "own/ImportWorkflow.h"

#include <QFileInfo>
#include <span>

namespace tesvana {

QString EntrySource(const QString& path, std::size_t line) {
    QString source = u'«' + QFileInfo(path).fileName() + u'»';
    if (line > 0) source += QStringLiteral(", línea %1").arg(line);
    return source;
}

FilesRead ReadComponentFiles(const QStringList& paths) {
    FilesRead files;
    for (const QString& path : paths) {
        FileImport read = ReadComponentFile(path, CatalogueView{});
        if (!read.error.isEmpty()) {
            files.problems << read.error;
            continue;
        }
        for (const RowProblem& problem : read.problems)
            files.problems << EntrySource(path) + QStringLiteral(": ") + OwnProblemText(problem);
        if (read.type == FileType::Table) {
            for (std::size_t i = 0; i < read.inverters.size(); ++i)
                files.inverters.push_back({read.inverters[i], EntrySource(path, read.lines[i])});
            for (std::size_t i = 0; i < read.modules.size(); ++i)
                files.modules.push_back({read.modules[i], EntrySource(path, read.lines[i])});
        } else if (!read.missing.empty()) {
            files.lacking.push_back(std::move(read));
        } else if (read.kind == OwnKind::Inverters) {
            files.inverters.push_back({read.inverters.front(), EntrySource(path)});
        } else {
            files.modules.push_back({read.modules.front(), EntrySource(path)});
        }
    }
    return files;
}

namespace {

template <typename Record>
void ImportKind(OwnStore& store, const std::vector<Incoming<Record>>& entries, std::vector<std::string>& added,
                ImportReport& report) {
    if (entries.empty() || !report.failure.isEmpty()) return;
    std::vector<Record> records;
    records.reserve(entries.size());
    for (const Incoming<Record>& entry : entries) records.push_back(entry.record);
    std::vector<AddOutcome> outcomes;
    if (!store.AddAll(std::span<const Record>(records), &outcomes, &report.failure)) return;
    for (std::size_t i = 0; i < entries.size() && i < outcomes.size(); ++i) {
        const QString line = entries[i].from + QStringLiteral(": ") + outcomes[i].text;
        switch (outcomes[i].result) {
            case AddOutcome::Result::Added: added.push_back(ListText(entries[i].record)); break;
            case AddOutcome::Result::AlreadyThere: report.alreadyThere << line; break;
            case AddOutcome::Result::Refused: report.refused << line; break;
        }
    }
    if (!store.KeptCopyNote().isEmpty()) report.keptCopyNote = store.KeptCopyNote();
}

}  // namespace

ImportReport ImportEntries(OwnStore& store, const std::vector<Incoming<InverterRecord>>& inverters,
                           const std::vector<Incoming<ModuleRecord>>& modules) {
    ImportReport report;
    ImportKind(store, inverters, report.addedInverters, report);
    ImportKind(store, modules, report.addedModules, report);
    return report;
}

QString ImportReport::Summary() const {
    QStringList lines;
    if (Added() == 1) {
        lines << QStringLiteral("1 componente importado.");
    } else {
        lines << QStringLiteral("%1 componentes importados.").arg(Added());
    }
    if (alreadyThere.size() == 1) {
        lines << QStringLiteral("1 ya estaba entre los componentes: %1").arg(alreadyThere.front());
    } else if (alreadyThere.size() > 1) {
        lines << QStringLiteral("%1 ya estaban entre los componentes; el primero, %2")
                     .arg(alreadyThere.size())
                     .arg(alreadyThere.front());
    }
    if (refused.size() == 1) {
        lines << QStringLiteral("1 no se pudo importar.");
    } else if (refused.size() > 1) {
        lines << QStringLiteral("%1 no se pudieron importar.").arg(refused.size());
    }
    if (!keptCopyNote.isEmpty()) lines << keptCopyNote;
    return lines.join(u'\n');
}

}  // namespace tesvana
