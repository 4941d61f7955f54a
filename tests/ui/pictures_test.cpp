// The pictures the program carries, drawn from our SVG files when it is
// built: every picture a window shows is there at every screen pixel ratio
// of kPictureRatios, the same pixels as the SVG drawn afresh; a ratio in
// between is the next larger drawing scaled; the icon has each of its sizes.
#include <QAbstractButton>
#include <QLabel>
#include <cmath>

#include "tests/support/harness.h"
#include "ui/Ampliacion.h"
#include "ui/Look.h"
#include "svg_picture.h"

using namespace tesvana;
using tesvana::testing::FromSvg;

namespace {

// The mean difference of two same-sized pictures, over every channel of every
// pixel, in levels of 255.
double MeanDifference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column) {
            sum += std::abs(qRed(p[column]) - qRed(q[column])) + std::abs(qGreen(p[column]) - qGreen(q[column])) +
                   std::abs(qBlue(p[column]) - qBlue(q[column])) + std::abs(qAlpha(p[column]) - qAlpha(q[column]));
        }
    }
    return sum / (4.0 * x.width() * x.height());
}

}  // namespace

class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    // Each picture at the size its control has in the windows' layouts.
    void windowPictures_data() {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QSize>("size");
        tesvana::testing::WindowUnderTest main;
        TFAmpliacion report;
        const auto iconSize = [](QWidget& window, const char* name) {
            return window.findChild<QAbstractButton*>(QString::fromLatin1(name))->iconSize();
        };
        QTest::newRow("logo") << kLogoPicture << main.Find<QLabel>("Image1")->size();
        QTest::newRow("information") << kInformationPicture << iconSize(main.window, "SpeedButton1");
        QTest::newRow("home") << kHomePicture << iconSize(main.window, "SpeedButton2");
        QTest::newRow("check") << "check" << iconSize(report, "BitBtn1");
        QTest::newRow("printer") << "printer" << iconSize(report, "BitBtn2");
        QTest::newRow("copy") << "copy" << iconSize(report, "BitBtn3");
    }
    void windowPictures() {
        QFETCH(QString, picture);
        QFETCH(QSize, size);
        const QByteArray name = picture.toLatin1();
        for (const int hundredths : kPictureRatios) {
            const qreal ratio = hundredths / 100.0;
            const QPixmap pixmap = PicturePixmap(name.constData(), size, ratio);
            QVERIFY2(!pixmap.isNull(), qPrintable(PictureResource(name.constData(), size, hundredths)));
            QCOMPARE(pixmap.devicePixelRatio(), ratio);
            QCOMPARE(pixmap.size(), size * ratio);
            QCOMPARE(pixmap.toImage(), FromSvg(picture, size, ratio).toImage());
        }
        // Between the drawn ratios and beyond the largest: the right size,
        // and close to the SVG drawn at that ratio (scaling softens the
        // edges of the 16-pixel pictures by up to 16 levels on average;
        // another picture differs by 80 or more).
        for (const qreal ratio : {1.1, 2.2, 5.0}) {
            const QPixmap pixmap = PicturePixmap(name.constData(), size, ratio);
            QCOMPARE(pixmap.devicePixelRatio(), ratio);
            QCOMPARE(pixmap.size(), size * ratio);
            const double difference = MeanDifference(pixmap.toImage(), FromSvg(picture, size, ratio).toImage());
            QVERIFY2(difference < 24, qPrintable(QString::number(difference)));
        }
    }

    void unknownPictureOrSizeIsNull() {
        QVERIFY(PicturePixmap("nonexistent", QSize(16, 16), 1.0).isNull());
        QVERIFY(PicturePixmap(kLogoPicture, QSize(90, 97), 1.0).isNull());
    }

    void applicationIconHasEachSize() {
        const QIcon icon = ApplicationIcon();
        QList<QSize> sizes;
        for (const int side : kIconSizes) sizes.append(QSize(side, side));
        QCOMPARE(icon.availableSizes(), sizes);
        for (const QSize& size : sizes) {
            const QPixmap pixmap = icon.pixmap(size, 1.0);
            QCOMPARE(pixmap.size(), size);
            QCOMPARE(pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                     FromSvg(QStringLiteral("calculator"), size, 1.0).toImage().convertToFormat(
                         QImage::Format_ARGB32_Premultiplied));
        }
    }
};

TESVANA_UI_TEST_MAIN(PicturesTest)
#include "pictures_test.moc"
