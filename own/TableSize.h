// How large a table of own components may be. A maker's whole range is some
// thousands of modules of about 300 bytes a row; the bound only stops a
// runaway or a wrong file from being read into memory whole.
#pragma once

#include <QString>
#include <QtGlobal>

namespace tesvana {

inline constexpr int kLargestTableMegabytes = 16;
inline constexpr qint64 kLargestTableBytes = qint64{kLargestTableMegabytes} * 1024 * 1024;

// "ocupa más de 16 MB, el máximo de una tabla"
inline QString TooLargeTableText() {
    return QStringLiteral("ocupa más de %1 MB, el máximo de una tabla").arg(kLargestTableMegabytes);
}

}  // namespace tesvana
