// The window tests' reference for a picture: its SVG file drawn afresh, as
// the build draws it. Tests that include this link tesvana_picture_render
// and define TESVANA_PICTURE_DIR, the folder of the SVG files.
#pragma once

#include <QPixmap>

#include "ui/tools/render_picture.h"

namespace tesvana::testing {

// The picture's SVG drawn at `size` logical pixels for `ratio`.
inline QPixmap FromSvg(const QString& picture, QSize size, qreal ratio) {
    QPixmap pixmap = QPixmap::fromImage(
        RenderPicture(QStringLiteral(TESVANA_PICTURE_DIR "/%1.svg").arg(picture), size, ratio));
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

}  // namespace tesvana::testing
