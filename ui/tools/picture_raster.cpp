// Build-time tool: draws our SVG pictures into the pixel files that the
// program carries as resources, so that no start of the program parses SVG
// or decodes an image file.
//
//   picture_raster SVG_DIR OUT_DIR RATIOS PICTURE...
//
// RATIOS is a comma-separated list of screen pixel ratios in hundredths
// ("100,150,200"); each PICTURE is NAME:WIDTHxHEIGHT, the size in logical
// pixels at which a window shows SVG_DIR/NAME.svg. For each picture and
// ratio it writes OUT_DIR/NAME-WIDTHxHEIGHT@RATIO.rgba: the pixels, row by
// row, each as red, green, blue and alpha bytes (alpha not premultiplied),
// qRound(WIDTH * RATIO / 100) of them to a row.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <cstdio>

#include "ui/PictureFile.h"
#include "ui/tools/render_picture.h"

namespace {

int Fail(const QString& text) {
    std::fprintf(stderr, "picture_raster: %s\n", qPrintable(text));
    return 1;
}

}  // namespace

using namespace tesvana;

int main(int argc, char** argv) {
    if (argc < 5) return Fail(QStringLiteral("usage: picture_raster SVG_DIR OUT_DIR RATIOS PICTURE..."));
    const QDir svgDir(QString::fromLocal8Bit(argv[1]));
    const QDir outDir(QString::fromLocal8Bit(argv[2]));
    if (!outDir.mkpath(QStringLiteral("."))) return Fail(QStringLiteral("cannot create %1").arg(outDir.path()));

    QList<int> ratios;
    for (const QString& text : QString::fromLatin1(argv[3]).split(QLatin1Char(','))) {
        bool ok = false;
        const int hundredths = text.toInt(&ok);
        if (!ok || hundredths <= 0) return Fail(QStringLiteral("bad ratio \"%1\"").arg(text));
        ratios.append(hundredths);
    }

    static const QRegularExpression pictureSyntax(QStringLiteral("^([a-z0-9_]+):([1-9][0-9]*)x([1-9][0-9]*)$"));
    for (int i = 4; i < argc; ++i) {
        const QString picture = QString::fromLatin1(argv[i]);
        const QRegularExpressionMatch match = pictureSyntax.match(picture);
        if (!match.hasMatch()) return Fail(QStringLiteral("bad picture \"%1\"").arg(picture));
        const QString name = match.captured(1);
        const QSize size(match.captured(2).toInt(), match.captured(3).toInt());
        const QString svg = svgDir.filePath(name + QStringLiteral(".svg"));
        for (const int hundredths : ratios) {
            const QImage image = RenderPicture(svg, size, hundredths / 100.0);
            if (image.isNull()) return Fail(QStringLiteral("cannot draw %1").arg(svg));
            const QString file = outDir.filePath(PictureFileName(name, size, hundredths));
            const QImage pixels = image.convertToFormat(QImage::Format_RGBA8888);
            QFile out(file);
            bool written = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
            for (int y = 0; written && y < pixels.height(); ++y) {
                const auto* row = reinterpret_cast<const char*>(pixels.constScanLine(y));
                written = out.write(row, qint64{pixels.width()} * 4) == qint64{pixels.width()} * 4;
            }
            if (!written || !out.flush()) return Fail(QStringLiteral("cannot write %1").arg(file));
        }
    }
    return 0;
}
