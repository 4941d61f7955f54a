// How the windows look: their font and their pictures.
#pragma once

#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace tesvana {

// The font of the windows: "MS Sans Serif", 8 points, which is 11 pixels at
// 96 dots per inch; where it is missing, as on every Linux desktop, the
// fallback face of kFallbackFontFamily at the same pixel size.
inline constexpr const char* kWindowFontFamily = "MS Sans Serif";
inline constexpr const char* kFallbackFontFamily = "Liberation Sans";
inline constexpr int kWindowFontPixels = 11;
QFont WindowFont();

// Our pictures, SVG files under ":/pictures/".
inline constexpr const char* kLogoPicture = ":/pictures/logo.svg";
inline constexpr const char* kInformationPicture = ":/pictures/information.svg";
inline constexpr const char* kHomePicture = ":/pictures/home.svg";
inline constexpr const char* kCalculatorPicture = ":/pictures/calculator.svg";

// A picture drawn at `size` logical pixels for a screen of `pixelRatio`,
// stretched to fill it (its aspect ratio is not kept).
QPixmap PicturePixmap(const char* picture, QSize size, qreal pixelRatio);

// The application's icon, a calculator, drawn at whatever size a desktop asks for.
QIcon ApplicationIcon();

}  // namespace tesvana
