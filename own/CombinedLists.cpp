/*
 * Converts list positions to display texts and user-given names back to positions. ListsOf fixes
 * the boundary between built-in and own entries, and TextAt and Named use it to decide where the
 * marker applies. Find compares the raw Windows-1252 text, while Named compares decoded text.
 */
#include "own/CombinedLists.h"

#include "own/DisplayText.h"
#include "own/OwnStore.h"

namespace tesvana {

namespace {

const QString kOwnMarker = QStringLiteral(" (propio)");

}  // namespace

QString OwnListText(const std::string& listText) { return FromWindows1252(listText) + kOwnMarker; }

template <typename Record>
QString CombinedList<Record>::TextAt(std::size_t position) const {
    const std::string listText = ListText(entries[position]);
    return position < builtIn ? FromWindows1252(listText) : OwnListText(listText);
}

template <typename Record>
QStringList CombinedList<Record>::Texts() const {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) texts.append(TextAt(i));
    return texts;
}

template <typename Record>
int CombinedList<Record>::Find(const std::string& listText) const {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (ListText(entries[i]) == listText) return static_cast<int>(i);
    return -1;
}

template <typename Record>
std::optional<std::size_t> CombinedList<Record>::Named(const QString& given) const {
    std::vector<QString> texts;
    texts.reserve(entries.size());
    for (const Record& record : entries) texts.push_back(FromWindows1252(ListText(record)));
    // An exact match returns at once, so the earlier of two equal texts wins.
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (texts[i] == given || (i >= builtIn && texts[i] + kOwnMarker == given)) return i;
    std::optional<std::size_t> folded;
    int foldedCount = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].compare(given, Qt::CaseInsensitive) == 0 ||
            (i >= builtIn && (texts[i] + kOwnMarker).compare(given, Qt::CaseInsensitive) == 0)) {
            folded = i;
            ++foldedCount;
        }
    }
    // With entries "ABC" and "abc", "Abc" counts 2 and names neither; "abc" has already matched
    // exactly above.
    if (foldedCount == 1) return folded;
    return std::nullopt;
}

// The member templates are defined in this source file, so another record type needs its own
// instantiation here to link.
template struct CombinedList<InverterRecord>;
template struct CombinedList<ModuleRecord>;

CombinedLists ListsOf(const CatalogueView& catalogue, const OwnStore* store) {
    const std::size_t ownInverters = store ? store->Inverters().size() : 0;
    const std::size_t ownModules = store ? store->Modules().size() : 0;
    // The catalogue must already include the store's entries: 120 inverters with 3 own give
    // builtIn 117. The spans own nothing, so the viewed records must outlive them.
    return {{catalogue.inverters, catalogue.inverters.size() - ownInverters},
            {catalogue.modules, catalogue.modules.size() - ownModules}};
}

}  // namespace tesvana
