#include "ui/Look.h"

#include <QFontDatabase>
#include <QPainter>
#include <QSvgRenderer>

// Registers the pictures of the static library; outside any namespace.
static void InitPictures() { Q_INIT_RESOURCE(pictures); }

namespace tesvana {

QFont WindowFont() {
    // Looked up once: the answer does not change while the program runs.
    static const QString family = QFontDatabase::hasFamily(QString::fromLatin1(kWindowFontFamily))
                                      ? QString::fromLatin1(kWindowFontFamily)
                                      : QString::fromLatin1(kFallbackFontFamily);
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kWindowFontPixels);
    return font;
}

namespace {
void RegisterPictures() {
    static const bool registered = (InitPictures(), true);
    Q_UNUSED(registered);
}
}  // namespace

QPixmap PicturePixmap(const char* picture, QSize size, qreal pixelRatio) {
    RegisterPictures();
    QSvgRenderer renderer(QString::fromLatin1(picture));
    renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
    QPixmap pixmap(size * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

QIcon ApplicationIcon() {
    RegisterPictures();
    return QIcon(QString::fromLatin1(kCalculatorPicture));  // drawn when a size is asked for
}

}  // namespace tesvana
