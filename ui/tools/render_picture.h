// Draws our SVG pictures into images. Used when the program is built, to
// draw every picture at the sizes and screen pixel ratios the windows use,
// and by the tests, to check what the windows show against the SVG. The
// program itself reads the drawn images and never parses SVG.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace tesvana {

// The picture in `svgFile` at `size` logical pixels for a screen of
// `pixelRatio`, stretched to fill it (its aspect ratio is not kept), with
// straight (not premultiplied) alpha, so its stored pixels hold it exactly.
// Each side has qRound(side * pixelRatio) pixels. Null if the file cannot
// be read as SVG.
QImage RenderPicture(const QString& svgFile, QSize size, qreal pixelRatio);

}  // namespace tesvana
