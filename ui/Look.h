// How the windows look: their font and their pictures.
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QProxyStyle>
#include <QSize>
#include <QString>

#include "ui/PictureSizes.h"

class QWidget;

namespace tesvana {

// The font of the windows: "MS Sans Serif", 8 points, which is 11 pixels at
// 96 dots per inch; where it is missing, as on every Linux desktop, the
// fallback face of kFallbackFontFamily at the same pixel size.
inline constexpr const char* kWindowFontFamily = "MS Sans Serif";
inline constexpr const char* kFallbackFontFamily = "Liberation Sans";
inline constexpr int kWindowFontPixels = 11;
QFont WindowFont();

// The application's style: the platform's, except that an open list drops
// below its box and shows the box's maxVisibleItems entries, as a list of
// hundreds of entries should; some styles (Fusion among them) would open it
// over the box, as tall as the screen. Set before any window exists, so no
// list is restyled (which would build its pop-up at once).
class ApplicationStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override;
};

// Gives `widget` a light page of its own, whatever the desktop's palette:
// `background` behind black text (grey when disabled). The results and the
// report carry their meaning in navy, green and red, which a dark desktop
// theme would set on dark grey.
void KeepLightPage(QWidget& widget, const QColor& background);

// Our pictures. Each is an SVG file under ui/pictures/, drawn when the
// program is built at the logical sizes the windows show it at and at the
// common screen pixel ratios (kPictureRatios, in hundredths) into the
// resource ":/pictures/NAME-WIDTHxHEIGHT@RATIO.rgba", which holds the
// pixels as they are shown (red, green, blue, alpha bytes; no file format
// to decode).
inline constexpr const char* kLogoPicture = "logo";
inline constexpr const char* kInformationPicture = "information";
inline constexpr const char* kHomePicture = "home";
inline constexpr const char* kCalculatorPicture = "calculator";
// kPictureRatios and kIconSizes (the application icon's sizes at ratio 1:
// what X11 window managers are given, and what Qt would draw a scalable
// icon at for them) come from the lists that draw the pictures.

// The resource holding a picture drawn at `size` for a ratio in hundredths.
QString PictureResource(const char* picture, QSize size, int ratioHundredths);

// A picture at `size` logical pixels for a screen of `pixelRatio`, as drawn
// from its SVG, stretched to fill it (its aspect ratio is not kept). For a
// ratio between the drawn ones, the drawing for the next larger ratio is
// scaled down smoothly (above the largest, that one is scaled up). Null if
// the picture was not drawn at `size`.
QPixmap PicturePixmap(const char* picture, QSize size, qreal pixelRatio);

// The application's icon, a calculator, at the sizes of kIconSizes.
QIcon ApplicationIcon();

}  // namespace tesvana
