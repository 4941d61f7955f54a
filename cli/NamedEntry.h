// An entry of the lists named on the command line (--inversor, --modulo):
// found by the lists' rule (own/CombinedLists.h), or else the list texts
// that come closest, for "¿Quiso decir ...?".
#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <optional>

#include "own/CombinedLists.h"

namespace tesvana {

template <typename Record>
struct Listed {
    const Record* record = nullptr;
    std::optional<std::size_t> own;  // its position among the own entries
    QString text;                    // its list text, without the marker
};

// The entry the user names; else nothing, and `near` holds a few list
// texts close to it, quoted.
template <typename Record>
std::optional<Listed<Record>> FindListed(const CombinedList<Record>& list, const QString& given, QStringList& near);

}  // namespace tesvana
