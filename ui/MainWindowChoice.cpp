/*
 * Builds the main window's choice by value: ChoiceAt joins the built-in and own entries into
 * combined lists, then Choose copies one entry from each with its text and extras. The lists are
 * local to the call, so what leaves it must be a copy.
 */
#include "ui/MainWindowChoice.h"

#include <vector>

#include "own/CombinedLists.h"
#include "own/OwnExtras.h"
#include "own/OwnStore.h"

namespace tesvana {

namespace {

// The entry at a table position of its list, its text as listed and, for an
// own one, the extra data the store keeps with it.
template <typename Record>
void Choose(const CombinedList<Record>& list, const std::vector<ExtrasOf<Record>>* ownExtras, int position,
            std::optional<Record>& record, QString& text, std::optional<ExtrasOf<Record>>& extras) {
    // A position outside the list, such as -1, leaves the three outputs untouched, so the fresh
    // choice keeps them empty.
    if (position < 0 || static_cast<std::size_t>(position) >= list.entries.size()) return;
    const auto at = static_cast<std::size_t>(position);
    record = list.entries[at];
    text = list.TextAt(at);
    const std::optional<std::size_t> own = list.OwnPosition(at);
    // Extras are indexed by the place among the own entries, not by table position. A built-in
    // entry, a null store or an index past the extras leaves them empty.
    if (own && ownExtras && *own < ownExtras->size()) extras = (*ownExtras)[*own];
}

}  // namespace

MainWindowChoice ChoiceAt(const CatalogueView& catalogue, const OwnStore* store, int inverterIndex, int moduleIndex,
                          const SizingResult& result, const SizingOutcome& sizing, const QString& tMinText) {
    MainWindowChoice choice;
    choice.result = result;
    choice.sizing = sizing;
    choice.tMinText = tMinText;
    const CombinedLists lists = ListsOf(catalogue, store);
    Choose(lists.inverters, store ? &store->OwnInverterExtras() : nullptr, inverterIndex, choice.inverter,
           choice.inverterText, choice.inverterExtras);
    Choose(lists.modules, store ? &store->OwnModuleExtras() : nullptr, moduleIndex, choice.module, choice.moduleText,
           choice.moduleExtras);
    return choice;
}

}  // namespace tesvana
