// The lists of inverters and modules as the windows and the command line
// show them: the built-in entries in catalogue order, then the user's own
// entries, each listed under its list text and the marker " (propio)". A
// window's list has a separator between the two groups, so past it a row of
// the list is one more than the entry's position.
#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "catalogue/catalogue.h"

namespace tesvana {

class OwnStore;

// The text under which an own entry is listed: its list text
// (Windows-1252) and the marker.
QString OwnListText(const std::string& listText);

// The list text (Windows-1252) of the entry at a position, if there is one.
template <typename Record>
std::optional<std::string> EntryText(std::span<const Record> records, int position) {
    if (position < 0 || static_cast<std::size_t>(position) >= records.size()) return std::nullopt;
    return ListText(records[static_cast<std::size_t>(position)]);
}

template <typename Record>
struct CombinedList {
    std::span<const Record> entries;  // the built-in ones, then the own ones
    std::size_t builtIn = 0;

    bool HasOwn() const { return builtIn < entries.size(); }
    // The place among the own entries of the entry at `position`; nothing
    // for a built-in one.
    std::optional<std::size_t> OwnPosition(std::size_t position) const {
        if (position < builtIn) return std::nullopt;
        return position - builtIn;
    }
    // What the list shows for the entry at `position`: an own one marked.
    QString TextAt(std::size_t position) const;
    QStringList Texts() const;
    // The position of the entry with that list text (Windows-1252); -1 if none.
    int Find(const std::string& listText) const;
    // The position of the entry the user names: its text as listed, an own
    // one's with or without the marker, or the same letters in another case
    // when they name one entry only.
    std::optional<std::size_t> Named(const QString& given) const;

    // A window's list: the row of an entry, and the entry at a row (-1: none).
    int RowOf(int position) const { return position < Separator() ? position : position + 1; }
    int PositionAt(int row) const { return row < Separator() ? row : row - 1; }

private:
    int Separator() const { return static_cast<int>(builtIn); }
};

struct CombinedLists {
    CombinedList<InverterRecord> inverters;
    CombinedList<ModuleRecord> modules;
};

// The lists of `catalogue`, whose last entries are the own ones of `store`;
// without a store every entry is built in.
CombinedLists ListsOf(const CatalogueView& catalogue, const OwnStore* store);

}  // namespace tesvana
