#include "ui/Look.h"

#include <QFontDatabase>
#include <QImage>
#include <QPalette>
#include <QResource>
#include <QWidget>
#include <algorithm>

#include "ui/PictureFile.h"

namespace tesvana {

void KeepLightPage(QWidget& widget, const QColor& background) {
    QPalette palette = widget.palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::AlternateBase})
            palette.setColor(group, role, background);
        const QColor text = group == QPalette::Disabled ? QColor(120, 120, 120) : QColor(Qt::black);
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text})
            palette.setColor(group, role, text);
    }
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

QFont WindowFont() {
    // Looked up once: the answer does not change while the program runs.
    // Installed faces only: a substitute that the font configuration names
    // for the family is not that face (and asking for substitutes costs each
    // start a pass over the whole configuration).
    static const QString family = [] {
        const QString wanted = QString::fromLatin1(kWindowFontFamily);
        return QFontDatabase::families().contains(wanted, Qt::CaseInsensitive)
                   ? wanted
                   : QString::fromLatin1(kFallbackFontFamily);
    }();
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kWindowFontPixels);
    return font;
}

int ApplicationStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                QStyleHintReturn* returned) const {
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returned);
}

QString PictureResource(const char* picture, QSize size, int ratioHundredths) {
    return QStringLiteral(":/pictures/") + PictureFileName(QString::fromLatin1(picture), size, ratioHundredths);
}

namespace {

// A drawn picture, read in place from the program's resources.
QImage DrawnPicture(const char* picture, QSize size, int ratioHundredths) {
    const QResource resource(PictureResource(picture, size, ratioHundredths));
    const QSize pixels = size * (ratioHundredths / 100.0);  // each side rounded, as when drawn
    // Stored uncompressed, so data() is the pixels themselves.
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression || pixels.isEmpty() ||
        resource.size() != qint64{pixels.width()} * pixels.height() * 4)
        return {};
    return QImage(resource.data(), pixels.width(), pixels.height(), QImage::Format_RGBA8888);
}

}  // namespace

QPixmap PicturePixmap(const char* picture, QSize size, qreal pixelRatio) {
    const int wanted = qRound(pixelRatio * 100);
    const auto drawn = std::lower_bound(kPictureRatios.begin(), kPictureRatios.end(), wanted);
    const int ratio = drawn == kPictureRatios.end() ? kPictureRatios.back() : *drawn;
    QImage image = DrawnPicture(picture, size, ratio);
    if (image.isNull()) return {};
    const QSize pixels = size * pixelRatio;
    if (image.size() != pixels) image = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPixmap pixmap = QPixmap::fromImage(image);  // a copy: the resource stays read-only
    pixmap.setDevicePixelRatio(pixelRatio);
    return pixmap;
}

QIcon ApplicationIcon() {
    QIcon icon;
    for (const int side : kIconSizes) icon.addPixmap(PicturePixmap(kCalculatorPicture, QSize(side, side), 1.0));
    return icon;
}

}  // namespace tesvana
