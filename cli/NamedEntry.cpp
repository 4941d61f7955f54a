/*
 * Finds the list entry a user typed, or gathers suggestions when there is none. FindListed leaves
 * the matching to the list's own Named and calls Near only when that fails. Near looks first for
 * texts containing what was typed and measures edit distances only if none does, with case and
 * spaces ignored in both passes.
 */
#include "cli/NamedEntry.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "cli/Terminal.h"
#include "own/DisplayText.h"

namespace tesvana {

namespace {

// How far apart two texts are, in letters added, removed or changed.
qsizetype EditDistance(const QString& a, const QString& b) {
    // A single row of the distance table is enough. After step i, row[j] is the distance between
    // the first i letters of a and the first j of b.
    std::vector<qsizetype> row(static_cast<std::size_t>(b.size()) + 1);
    for (std::size_t j = 0; j < row.size(); ++j) row[j] = static_cast<qsizetype>(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        // Keeps the previous row's value at j - 1, which the loop is about to overwrite.
        qsizetype diagonal = row[0];
        row[0] = i;
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const qsizetype above = row[static_cast<std::size_t>(j)];
            // The three candidates are a letter removed, added, or changed at no cost when equal.
            // For "ab" and "ac" the row goes from 0 1 2 to 1 0 1 and then 2 1 1, so the distance
            // is 1.
            row[static_cast<std::size_t>(j)] =
                std::min({above + 1, row[static_cast<std::size_t>(j - 1)] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row.back();
}

// A text for comparing names: letters in one case, no blanks.
QString Folded(const QString& text) {
    QString folded = text.toCaseFolded();
    folded.remove(u' ');
    return folded;
}

// The list texts that hold what was typed, shortest first; failing those,
// the ones a few letters away, whole or as the model alone.
template <typename Record>
QStringList Near(const CombinedList<Record>& list, const QString& given) {
    constexpr qsizetype kShown = 5;
    const std::span<const Record> records = list.entries;
    std::vector<QString> texts;
    texts.reserve(records.size());
    for (const Record& record : records) texts.push_back(FromWindows1252(ListText(record)));
    const QString key = Folded(given);
    std::vector<std::pair<qsizetype, std::size_t>> ranked;
    // Every text contains the empty one, so a name made only of spaces would otherwise match the
    // whole list.
    if (!key.isEmpty()) {
        for (std::size_t i = 0; i < texts.size(); ++i)
            if (Folded(texts[i]).contains(key)) ranked.emplace_back(texts[i].size(), i);
    }
    if (ranked.empty() && !key.isEmpty()) {
        // Longer names may differ more: 6 letters allow 2 changes, 20 allow 5.
        const qsizetype allowed = std::max<qsizetype>(2, key.size() / 4);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const QString model = Folded(FromWindows1252(FieldText(records[i].model)));
            const qsizetype distance = std::min(EditDistance(key, Folded(texts[i])), EditDistance(key, model));
            if (distance <= allowed) ranked.emplace_back(distance, i);
        }
    }
    // Pairs compare by rank and then by index, so equal ranks keep the list's order.
    std::stable_sort(ranked.begin(), ranked.end());
    QStringList near;
    for (const auto& [rank, i] : ranked) {
        if (near.size() == kShown) break;
        near << Quoted(list.TextAt(i));
    }
    return near;
}

}  // namespace

template <typename Record>
std::optional<Listed<Record>> FindListed(const CombinedList<Record>& list, const QString& given, QStringList& near) {
    // The record points into the list, so the result must not outlive its entries.
    if (const std::optional<std::size_t> at = list.Named(given))
        return Listed<Record>{&list.entries[*at], list.OwnPosition(*at), FromWindows1252(ListText(list.entries[*at]))};
    near << Near(list, given);
    return std::nullopt;
}

// The template's body is in this source file, so other files can link only to the record types
// instantiated here.
template std::optional<Listed<InverterRecord>> FindListed(const CombinedList<InverterRecord>&, const QString&,
                                                          QStringList&);
template std::optional<Listed<ModuleRecord>> FindListed(const CombinedList<ModuleRecord>&, const QString&,
                                                        QStringList&);

}  // namespace tesvana
