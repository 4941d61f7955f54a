// The name of a picture's drawing for one size and screen pixel ratio: the
// build tool writes it, the program reads it as a resource under
// ":/pictures/". (ui/CMakeLists.txt lists the same names for the resources.)
#pragma once

#include <QSize>
#include <QString>

namespace tesvana {

// "NAME-WIDTHxHEIGHT@RATIO.rgba", the ratio in hundredths.
inline QString PictureFileName(const QString& picture, QSize size, int ratioHundredths) {
    return QStringLiteral("%1-%2x%3@%4.rgba")
        .arg(picture)
        .arg(size.width())
        .arg(size.height())
        .arg(ratioHundredths);
}

}  // namespace tesvana
