/*
 * Parses an SVG file and paints it into a new image.
 */
#include "ui/tools/render_picture.h"

#include <QPainter>
#include <QSvgRenderer>

namespace tesvana {

QImage RenderPicture(const QString& svgFile, QSize size, qreal pixelRatio) {
    QSvgRenderer renderer(svgFile);
    if (!renderer.isValid()) return {};
    renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
    QImage image(size * pixelRatio, QImage::Format_ARGB32);
    // Lets the painter below work in logical units: at 1.5, 10 units cover 15 pixels.
    image.setDevicePixelRatio(pixelRatio);
    // A new QImage's pixels are uninitialised.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

}  // namespace tesvana
