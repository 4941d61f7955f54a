/*
 * Reads the given files one after another, turns their rows or single PVsyst entries into reviewed
 * entries, and then hands the possible ones to the store, with at most one AddAll call for each
 * kind. The steps share one ImportResult: reading fills its files and entries, and SaveKind writes
 * the outcomes or the failure back into it. All reading ends before any saving starts. Inverters
 * are saved before modules, so a failure with the inverters leaves the modules unsaved too.
 */
#include "own/ImportWorkflow.h"

#include <QFileInfo>
#include <span>

namespace tesvana {

QString EntrySource(const QString& path, std::size_t line) {
    QString source = u'«' + QFileInfo(path).fileName() + u'»';
    if (line > 0) source += QStringLiteral(", línea %1").arg(line);
    return source;
}

QString ImportChoices::Complete(const FileImport&, InverterRecord&, InverterExtras&) { return QString(); }
QString ImportChoices::Complete(const FileImport&, ModuleRecord&, ModuleExtras&) { return QString(); }
bool ImportChoices::SavedElsewhere(std::size_t, const FileImport&, const Reviewed<InverterRecord>&) { return false; }
bool ImportChoices::SavedElsewhere(std::size_t, const FileImport&, const Reviewed<ModuleRecord>&) { return false; }

namespace {

// The pointer is never read: its type alone picks the list, which is why TakeRows can pass a null
// one.
std::vector<ImportedEntry<InverterRecord>>& EntriesOf(ImportResult& result, const InverterRecord*) {
    return result.inverters;
}
std::vector<ImportedEntry<ModuleRecord>>& EntriesOf(ImportResult& result, const ModuleRecord*) {
    return result.modules;
}

// A table's rows, each with its line and extras.
template <typename Record>
void TakeRows(std::size_t file, const std::vector<Record>& records, const std::vector<ExtrasOf<Record>>& extras,
              ImportResult& result) {
    const FileImport& table = result.files[file].read;
    std::vector<ImportedEntry<Record>>& entries = EntriesOf(result, static_cast<const Record*>(nullptr));
    // There must be a line for each record, but extras may be fewer; the records beyond them get
    // empty ones.
    for (std::size_t i = 0; i < records.size(); ++i)
        entries.push_back({Reviewed<Record>(records[i], i < extras.size() ? extras[i] : ExtrasOf<Record>{}), file,
                           table.path, table.lines[i], std::nullopt});
}

// A PVsyst file's one entry, with the extra figures the file gave, as the
// caller completes it; or the caller's refusal, or the caller saves it.
template <typename Record>
void TakePvsystEntry(std::size_t file, const std::vector<Record>& records, const std::vector<ExtrasOf<Record>>& extras,
                     ImportChoices& choices, ImportResult& result) {
    // Copies are handed to Complete, so what it fills in leaves the file as read unchanged in the
    // result. front() needs a record, and ReadComponentFile gives one for every PVsyst file it
    // does not refuse.
    Record record = records.front();
    ExtrasOf<Record> given = extras.empty() ? ExtrasOf<Record>{} : extras.front();
    ImportedFile& taken = result.files[file];
    taken.refusal = choices.Complete(taken.read, record, given);
    if (!taken.refusal.isEmpty()) return;
    // Reviewed only after Complete, so that the findings cover the figures it filled in.
    Reviewed<Record> entry(record, given);
    if (choices.SavedElsewhere(file, taken.read, entry)) {
        taken.savedElsewhere = true;
        return;
    }
    EntriesOf(result, &record).push_back({std::move(entry), file, taken.read.path, 0, std::nullopt});
}

// Saves the possible entries of one kind in one change; the impossible ones
// the store is not asked about.
template <typename Record>
void SaveKind(OwnStore& store, std::vector<ImportedEntry<Record>>& entries, ImportResult& result) {
    if (!result.failure.isEmpty()) return;
    std::vector<Reviewed<Record>> possible;
    // Leads each outcome back to its entry: if entry 1 of 0, 1 and 2 is impossible, `at` is {0, 2}
    // and outcome 1 goes to entry 2.
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].entry.Review().Impossible()) continue;
        possible.push_back(entries[i].entry);
        at.push_back(i);
    }
    if (possible.empty()) return;
    std::vector<AddOutcome> outcomes;
    if (!store.AddAll(std::span<const Reviewed<Record>>(possible), &outcomes, &result.failure)) return;
    for (std::size_t k = 0; k < outcomes.size(); ++k) entries[at[k]].outcome = std::move(outcomes[k]);
    // Replaced only by a note that is not empty, so saving the modules does not wipe out the note
    // left by the inverters.
    if (!store.KeptCopyNote().isEmpty()) result.keptCopyNote = store.KeptCopyNote();
}

}  // namespace

ImportResult ImportFiles(OwnStore& store, const QStringList& paths, ImportChoices& choices) {
    ImportResult result;
    result.files.reserve(static_cast<std::size_t>(paths.size()));
    for (const QString& path : paths) {
        // Nothing counts as taken here: the store counts what is there already.
        result.files.push_back({ReadComponentFile(path, CatalogueView{}), QString(), false});
        const std::size_t file = result.files.size() - 1;
        // The reference holds for the rest of this turn, as nothing called with it adds to
        // `files`.
        const FileImport& read = result.files.back().read;
        // The refused file stays in the list with its error but gives no entries, and the files
        // after it are still read.
        if (!read.error.isEmpty()) continue;
        if (read.type == FileType::Table) {
            // ReadComponentFile fills one kind for a table, so one of these two calls finds an
            // empty list and adds nothing.
            TakeRows(file, read.inverters, read.inverterExtras, result);
            TakeRows(file, read.modules, read.moduleExtras, result);
        } else if (read.kind == OwnKind::Inverters) {
            TakePvsystEntry(file, read.inverters, read.inverterExtras, choices, result);
        } else {
            TakePvsystEntry(file, read.modules, read.moduleExtras, choices, result);
        }
    }
    SaveKind(store, result.inverters, result);
    SaveKind(store, result.modules, result);
    return result;
}

}  // namespace tesvana
