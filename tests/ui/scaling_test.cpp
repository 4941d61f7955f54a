// Both windows on a screen of device pixel ratio 2 (CTest runs this with
// QT_SCALE_FACTOR=2): every picture is drawn from its SVG at twice the
// pixels, not a 1x picture stretched (which would be blurred). The layout at
// this ratio is checked by ui.layout_2x.
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

#include "tests/support/harness.h"
#include "ui/Ampliacion.h"
#include "ui/Look.h"
#include "svg_picture.h"

using namespace tesvana;
using tesvana::testing::FromSvg;
using tesvana::testing::BothWindows;
using tesvana::testing::WindowUnderTest;

namespace {

// Whether two pictures are the same in size, ratio and every pixel.
bool SamePicture(const QPixmap& a, const QPixmap& b) {
    return a.size() == b.size() && a.devicePixelRatio() == b.devicePixelRatio() && a.toImage() == b.toImage();
}

}  // namespace

class ScalingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QCOMPARE(qgetenv("QT_SCALE_FACTOR"), "2");
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
    }

    void windowsInLogicalPixels() {
        BothWindows windows;
        QVERIFY(windows.Show());
        for (QWidget* window : {static_cast<QWidget*>(&windows.main.window), static_cast<QWidget*>(&windows.report)}) {
            QCOMPARE(window->devicePixelRatioF(), 2.0);
            // Drawn with twice the pixels; the sizes themselves are in layout_test.
            const QPixmap drawn = window->grab();
            QCOMPARE(drawn.devicePixelRatio(), 2.0);
            QCOMPARE(drawn.size(), window->size() * 2);
        }
    }

    // The logo, 89 x 97 logical pixels, is 178 x 194 device pixels drawn
    // from the SVG.
    void logoIsSharp() {
        WindowUnderTest w;
        QVERIFY(w.Show());
        const QPixmap logo = w.Find<QLabel>("Image1")->pixmap();
        QCOMPARE(logo.devicePixelRatio(), 2.0);
        QCOMPARE(logo.size(), QSize(178, 194));
        QVERIFY(SamePicture(logo, FromSvg(kLogoPicture, QSize(89, 97), 2.0)));
        // Not the 1x picture stretched.
        const QImage stretched = FromSvg(kLogoPicture, QSize(89, 97), 1.0)
                                     .toImage()
                                     .scaled(178, 194, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QVERIFY(logo.toImage().convertToFormat(stretched.format()) != stretched);
    }

    // What each button draws at ratio 2: its icon's picture for its icon
    // size, twice the pixels, the same as the SVG drawn at that size.
    void buttonPicturesAreSharp_data() {
        QTest::addColumn<bool>("report");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QSize>("size");
        QTest::newRow("SpeedButton1") << false << "SpeedButton1" << kInformationPicture << QSize(37, 37);
        QTest::newRow("SpeedButton2") << false << "SpeedButton2" << kHomePicture << QSize(24, 26);
        QTest::newRow("BitBtn1") << true << "BitBtn1" << "check" << QSize(16, 16);
        QTest::newRow("BitBtn2") << true << "BitBtn2" << "printer" << QSize(16, 16);
        QTest::newRow("BitBtn3") << true << "BitBtn3" << "copy" << QSize(16, 16);
    }
    void buttonPicturesAreSharp() {
        QFETCH(bool, report);
        QFETCH(QString, name);
        QFETCH(QString, picture);
        QFETCH(QSize, size);
        BothWindows windows;
        QVERIFY(windows.Show());
        auto* button = windows.Get(report)->findChild<QAbstractButton*>(name);
        QVERIFY(button);
        QCOMPARE(button->iconSize(), size);
        const QIcon icon = button->icon();
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
            const QPixmap drawn = icon.pixmap(size, button->devicePixelRatioF(), mode);
            QCOMPARE(drawn.devicePixelRatio(), 2.0);
            QCOMPARE(drawn.size(), size * 2);
        }
        QVERIFY(SamePicture(icon.pixmap(size, 2.0, QIcon::Normal), FromSvg(picture, size, 2.0)));
    }
};

TESVANA_UI_TEST_MAIN(ScalingTest)
#include "scaling_test.moc"
