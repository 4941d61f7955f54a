// Both windows' layout: the size of each window and where every control
// stands, in logical pixels, and the main window's stacking order. CTest
// runs it at device pixel ratio 1 (ui.layout) and 2 (ui.layout_2x): the
// layout must not change with the ratio.
#include <QFrame>
#include <QPushButton>
#include <QTreeWidget>

#include "tests/support/harness.h"
#include "ui/Ampliacion.h"

using namespace tesvana;
using tesvana::testing::BothWindows;
using tesvana::testing::WindowUnderTest;

namespace {

enum class Window { Main, Report };

// What of a row's rectangle binds. Labels take the size of their text, so
// only their top and one edge are fixed.
enum class Fixed { Rect, TopAndRight, TopAndLeft };

struct Control {
    Window window;
    const char* name;  // empty: the window itself
    const char* kind;
    QRect rect;
    Fixed fixed = Fixed::Rect;
};

// The main window's rows in the order its controls are stacked, each later
// one above the earlier ones; then the report window's.
const Control kControls[] = {
    {Window::Main, "", "TFPrincipal", {0, 0, 322, 235}},
    {Window::Main, "Image1", "QLabel", {224, 112, 89, 97}},
    {Window::Main, "Bevel2", "QFrame", {224, 112, 89, 97}},
    {Window::Main, "Bevel1", "QFrame", {64, 120, 145, 81}},
    {Window::Main, "Label1", "QLabel", {15, 24, 41, 13}, Fixed::TopAndRight},
    {Window::Main, "Label2", "QLabel", {18, 56, 38, 13}, Fixed::TopAndRight},
    {Window::Main, "Label3", "QLabel", {82, 128, 78, 13}, Fixed::TopAndRight},
    {Window::Main, "Label4", "QLabel", {81, 144, 79, 13}, Fixed::TopAndRight},
    {Window::Main, "LMinimo", "QLabel", {170, 128, 8, 13}, Fixed::TopAndLeft},
    {Window::Main, "LMaximo", "QLabel", {170, 144, 8, 13}, Fixed::TopAndLeft},
    {Window::Main, "SpeedButton1", "QToolButton", {8, 120, 45, 45}},
    {Window::Main, "Label5", "QLabel", {79, 160, 81, 13}, Fixed::TopAndRight},
    {Window::Main, "LRamas", "QLabel", {170, 160, 8, 13}, Fixed::TopAndLeft},
    {Window::Main, "Label6", "QLabel", {80, 176, 80, 13}, Fixed::TopAndRight},
    {Window::Main, "LPaneles", "QLabel", {170, 176, 8, 13}, Fixed::TopAndLeft},
    {Window::Main, "SpeedButton2", "QToolButton", {8, 168, 45, 33}},
    {Window::Main, "Label7", "QLabel", {30, 88, 26, 13}, Fixed::TopAndRight},
    {Window::Main, "Label8", "QLabel", {115, 88, 29, 13}, Fixed::TopAndRight},
    {Window::Main, "CBInversor", "QComboBox", {64, 21, 249, 21}},
    {Window::Main, "CBModulo", "QComboBox", {64, 53, 249, 21}},
    {Window::Main, "Emin", "QLineEdit", {64, 85, 33, 21}},
    {Window::Main, "Emax", "QLineEdit", {152, 85, 33, 21}},
    {Window::Main, "CBPnom", "QCheckBox", {208, 88, 105, 17}},
    {Window::Main, "StatusBar1", "QStatusBar", {0, 216, 322, 19}},
    {Window::Report, "", "TFAmpliacion", {0, 0, 369, 496}},
    {Window::Report, "BitBtn1", "QPushButton", {256, 448, 83, 33}},
    {Window::Report, "BitBtn2", "QPushButton", {32, 448, 81, 33}},
    {Window::Report, "TreeView1", "QTreeWidget", {8, 8, 353, 425}},
    {Window::Report, "BitBtn3", "QPushButton", {144, 448, 81, 33}},
};

}  // namespace

class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // At ratio 2 the pictures' tests and this one must really run at 2.
        const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
        QCOMPARE(qApp->devicePixelRatio(), scale.isEmpty() ? 1.0 : scale.toDouble());
    }

    void controls_data() {
        QTest::addColumn<int>("row");
        for (int row = 0; row < int(std::size(kControls)); ++row) {
            const Control& c = kControls[row];
            QTest::addRow("%s %s", c.window == Window::Main ? "main" : "report", *c.name ? c.name : "window") << row;
        }
    }
    void controls() {
        QFETCH(int, row);
        const Control& c = kControls[row];
        BothWindows windows;
        QVERIFY(windows.Show());
        QWidget* window = windows.Get(c.window == Window::Report);
        if (!*c.name) {
            // Fixed in size: the user cannot resize it.
            QCOMPARE(window->metaObject()->className(), c.kind);
            QCOMPARE(window->size(), c.rect.size());
            QCOMPARE(window->minimumSize(), c.rect.size());
            QCOMPARE(window->maximumSize(), c.rect.size());
            return;
        }
        auto* control = window->findChild<QWidget*>(c.name);
        QVERIFY(control);
        QCOMPARE(control->metaObject()->className(), c.kind);
        QCOMPARE(control->parentWidget(), window);
        switch (c.fixed) {
            case Fixed::Rect: QCOMPARE(control->geometry(), c.rect); break;
            case Fixed::TopAndRight:
                QCOMPARE(control->y(), c.rect.y());
                QCOMPARE(control->x() + control->width(), c.rect.x() + c.rect.width());
                QVERIFY2(control->x() >= 0, "the label fits in the window");
                break;
            case Fixed::TopAndLeft:
                QCOMPARE(control->y(), c.rect.y());
                QCOMPARE(control->x(), c.rect.x());
                break;
        }
        if (c.fixed != Fixed::Rect) {
            QCOMPARE(control->size(), control->sizeHint());
            QVERIFY2(control->height() <= 16, "one line of the 11-pixel font");
        }
    }

    // Each later control lies above the earlier ones where they overlap.
    void mainWindowStackingOrder() {
        WindowUnderTest w;
        QStringList expected;
        for (const Control& c : kControls) {
            if (c.window == Window::Main && *c.name) expected << c.name;
        }
        QStringList stacked;
        for (QObject* child : w.window.children()) {
            if (child->isWidgetType() && expected.contains(child->objectName())) stacked << child->objectName();
        }
        QCOMPARE(stacked, expected);
        // So pointing at the logo reaches the frame that carries the notice.
        QVERIFY(w.Show());
        QCOMPARE(w.window.childAt(QPoint(268, 160)), w.Find<QFrame>("Bevel2"));
    }
};

TESVANA_UI_TEST_MAIN(LayoutTest)
#include "layout_test.moc"
