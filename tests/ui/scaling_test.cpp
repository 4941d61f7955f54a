// Both windows on a screen of device pixel ratio 2 (CTest runs this with
// QT_SCALE_FACTOR=2): the layout is the same in logical pixels, and every
// picture is drawn from its SVG at twice the pixels, not a 1x picture
// stretched (which would be blurred).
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
using tesvana::testing::WindowUnderTest;

namespace {

// Both windows, shown.
struct Windows {
    WindowUnderTest main;
    TFAmpliacion report{&main.window};
    bool Show() {
        report.show();
        return main.Show() && QTest::qWaitForWindowExposed(&report);
    }
    QWidget* Window(bool inReport) { return inReport ? static_cast<QWidget*>(&report) : &main.window; }
};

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
        Windows windows;
        QVERIFY(windows.Show());
        for (auto [window, size] : {std::pair<QWidget*, QSize>{&windows.main.window, {322, 235}},
                                    std::pair<QWidget*, QSize>{&windows.report, {369, 496}}}) {
            QCOMPARE(window->devicePixelRatioF(), 2.0);
            QCOMPARE(window->size(), size);
            QCOMPARE(window->minimumSize(), size);
            QCOMPARE(window->maximumSize(), size);
            // Drawn with twice the pixels.
            const QPixmap drawn = window->grab();
            QCOMPARE(drawn.devicePixelRatio(), 2.0);
            QCOMPARE(drawn.size(), size * 2);
        }
    }

    void controlGeometry_data() {
        QTest::addColumn<bool>("report");  // in the report window
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        const auto row = [](bool report, const char* name, QRect geometry) {
            QTest::newRow(name) << report << name << geometry;
        };
        row(false, "Image1", {224, 112, 89, 97});
        row(false, "Bevel2", {224, 112, 89, 97});
        row(false, "Bevel1", {64, 120, 145, 81});
        row(false, "SpeedButton1", {8, 120, 45, 45});
        row(false, "SpeedButton2", {8, 168, 45, 33});
        row(false, "CBInversor", {64, 21, 249, 21});
        row(false, "CBModulo", {64, 53, 249, 21});
        row(false, "Emin", {64, 85, 33, 21});
        row(false, "Emax", {152, 85, 33, 21});
        row(false, "CBPnom", {208, 88, 105, 17});
        row(false, "StatusBar1", {0, 216, 322, 19});
        row(true, "TreeView1", {8, 8, 353, 425});
        row(true, "BitBtn1", {256, 448, 83, 33});
        row(true, "BitBtn2", {32, 448, 81, 33});
        row(true, "BitBtn3", {144, 448, 81, 33});
    }
    void controlGeometry() {
        QFETCH(bool, report);
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        Windows windows;
        QVERIFY(windows.Show());
        auto* control = windows.Window(report)->findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), geometry);
    }

    // Labels fit their text in the font's 11 logical pixels: right-aligned
    // captions keep their right edge, results their left edge, and all
    // their tops.
    void labels_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("left");   // -1: not fixed
        QTest::addColumn<int>("right");  // -1: not fixed
        QTest::newRow("Label1") << "Label1" << 24 << -1 << 56;
        QTest::newRow("Label2") << "Label2" << 56 << -1 << 56;
        QTest::newRow("Label7") << "Label7" << 88 << -1 << 56;
        QTest::newRow("Label8") << "Label8" << 88 << -1 << 144;
        QTest::newRow("Label3") << "Label3" << 128 << -1 << 160;
        QTest::newRow("Label6") << "Label6" << 176 << -1 << 160;
        QTest::newRow("LMinimo") << "LMinimo" << 128 << 170 << -1;
        QTest::newRow("LPaneles") << "LPaneles" << 176 << 170 << -1;
    }
    void labels() {
        QFETCH(QString, name);
        QFETCH(int, top);
        QFETCH(int, left);
        QFETCH(int, right);
        WindowUnderTest w;
        QVERIFY(w.Show());
        auto* label = w.window.findChild<QLabel*>(name);
        QVERIFY(label);
        QCOMPARE(QFontInfo(label->font()).pixelSize(), 11);
        QCOMPARE(label->y(), top);
        QCOMPARE(label->size(), label->sizeHint());
        if (left >= 0) QCOMPARE(label->x(), left);
        if (right >= 0) QCOMPARE(label->x() + label->width(), right);
        QVERIFY(label->height() <= 16);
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
        Windows windows;
        QVERIFY(windows.Show());
        auto* button = windows.Window(report)->findChild<QAbstractButton*>(name);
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
