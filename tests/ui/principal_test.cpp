// The main window as the user sees it: the start-up state, the layout, the
// keyboard, the key filter of the temperature boxes, live recalculation and
// the web button. Runs on the fixture catalogue, whose default entries are
// at position 0, except where the built-in catalogues are named.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <memory>

#include "sizing/sizing_display.h"
#include "tests/support/harness.h"
#include "ui/Look.h"

using namespace tesvana;
using tesvana::testing::WindowUnderTest;

namespace {

// Expected colours go through ToRgb, so the tests check which ResultColour a label carries. A
// change to the RGB values there carries over to the expectations.
QColor Colour(ResultColour colour) {
    const Rgb rgb = ToRgb(colour);
    return QColor(rgb.red, rgb.green, rgb.blue);
}
// Reads the colour the label holds in its palette, not drawn pixels, so it also works on a window
// that was never shown.
QColor TextColour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

const QColor kNavy = Colour(ResultColour::Navy);
const QColor kGreen = Colour(ResultColour::Green);
const QColor kRed = Colour(ResultColour::Red);

// In the order LMinimo, LMaximo, LRamas, LPaneles, for the default pair at -10 and 70. The panel
// count is a limit of its own: 10 here, not 10 x 2 = 20.
const QStringList kDefaultResults{"6", "10", "2", "10"};
// What the four labels show when the inputs allow no calculation, for instance an empty
// temperature or no inverter selected.
const QStringList kNoResults{"-", "-", "-", "-"};


// A box with its cursor at the end, holding `text`, and no run recorded.
void PrepareBox(WindowUnderTest& w, QLineEdit* box, const QString& text) {
    // The order matters: setText may itself start a calculation, so the runs are cleared last and
    // a test then counts only what its own keys cause.
    box->setFocus();
    box->setText(text);
    box->end(false);
    w.runs.clear();
}

// Types `text` key by key, as a keyboard does (QTest::keyClicks takes ASCII only).
void Type(QWidget* widget, const QString& text) {
    // The key code is the upper-case character, the text the character itself: "a" goes out as
    // Key_A with the text "a". A line edit inserts the text, so the case typed is kept.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

}  // namespace

// Each test builds its own window, so none relies on controls another has changed. What outlives a
// window (clipboard, default locale, application palette, URL handler) is cleared or put back, and
// a new test that touches such state must do the same.
class PrincipalTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and each data row. The clipboard belongs to the whole
    // process, so text copied by one test would otherwise still be there in the next.
    void init() { QApplication::clipboard()->clear(); }

    // --- Start-up -----------------------------------------------------------

    void startUpOnTheBuiltInCatalogues() {
        // Checked first, because the positions 148 and 689 and the texts below hold only for the
        // full tables. With others the test stops here with a clear message.
        QVERIFY2(ListText(InverterCatalogue[148]) == kDefaultInverterText, "the built-in tables are not generated");
        // Built directly rather than through WindowUnderTest, so this is the window on its own
        // default catalogue, with no recording of runs.
        TFPrincipal window;
        auto* inverters = window.findChild<QComboBox*>("CBInversor");
        auto* modules = window.findChild<QComboBox*>("CBModulo");
        QCOMPARE(inverters->count(), int(kInverterCount));
        QCOMPARE(modules->count(), int(kModuleCount));
        QCOMPARE(inverters->currentIndex(), 148);
        QCOMPARE(inverters->currentText(), "PowerOne/Quirvel TRV-3300-OUTD-ES");
        QCOMPARE(modules->currentIndex(), 689);
        QCOMPARE(modules->currentText(), "Quirvel KTV-330-6MA");
        // findText matches the whole text exactly and gives -1 if it is absent, so a wrongly
        // decoded accent is enough to fail.
        QVERIFY2(inverters->findText("Enertrón Solete 2500") >= 0, "list texts are decoded from Windows-1252");
        QVERIFY(modules->findText("Isofotón I-159") >= 0);
        QStringList results;
        for (const char* name : {"LMinimo", "LMaximo", "LRamas", "LPaneles"}) {
            auto* label = window.findChild<QLabel*>(name);
            results << label->text();
            QCOMPARE(TextColour(label), kNavy);
        }
        QCOMPARE(results, kDefaultResults);
        QVERIFY(window.findChild<QToolButton*>("SpeedButton1")->isEnabled());
    }

    // The toolkit's own texts are Spanish whatever the locale (the tests run
    // in the C locale): the edit boxes' context menu and the message box.
    void toolkitTextsAreSpanish() {
        WindowUnderTest w;
        // The caller owns this menu. It is declared after the window, so it is destroyed first,
        // while the edit box it belongs to still exists.
        std::unique_ptr<QMenu> menu(w.Find<QLineEdit>("Emin")->createStandardContextMenu());
        QStringList entries;
        // An action's text may carry its shortcut after a tab; the part before it is kept, so
        // "&Copiar\tCtrl+C" becomes "&Copiar".
        for (const QAction* action : menu->actions()) entries << action->text().section('\t', 0, 0);
        for (const char* entry : {"&Deshacer", "&Copiar", "&Pegar", "Seleccionar todo"})
            QVERIFY2(entries.contains(entry), qPrintable(entries.join(", ")));
        // The box is never shown: its standard button has its translated text as soon as it is
        // created.
        QMessageBox box(QMessageBox::Critical, "t", "x", QMessageBox::Ok);
        QCOMPARE(box.button(QMessageBox::Ok)->text(), "Aceptar");
    }

    void startUpState() {
        WindowUnderTest w;
        QCOMPARE(w.Find<QComboBox>("CBInversor")->currentIndex(), 0);
        QCOMPARE(w.Find<QComboBox>("CBModulo")->currentIndex(), 0);
        QCOMPARE(w.Find<QLineEdit>("Emin")->text(), "-10");
        QCOMPARE(w.Find<QLineEdit>("Emax")->text(), "70");
        QVERIFY(!w.Find<QCheckBox>("CBPnom")->isChecked());
        QVERIFY(w.Find<QToolButton>("SpeedButton1")->isEnabled());
        QCOMPARE(w.Results(), kDefaultResults);
        for (const char* name : {"LMinimo", "LMaximo", "LRamas", "LPaneles"}) {
            QCOMPARE(TextColour(w.Find<QLabel>(name)), kNavy);
            QVERIFY(w.Find<QLabel>(name)->font().bold());
        }
        // The global pointer must refer to the window just built, not to one left from an earlier
        // test.
        QCOMPARE(FPrincipal, &w.window);

        // Selecting the defaults raised no change; "-10" and "70" each did
        // (the first run with Emax still empty), then one more run.
        QCOMPARE(w.runs.size(), std::size_t{3});
        // Emin is filled before Emax, so this run sees one temperature only. A start-up step that
        // sets another control, or a different filling order, changes these records.
        QCOMPARE(w.runs[0].inputs.tMinText, "-10");
        QCOMPARE(w.runs[0].inputs.tMaxText, "");
        for (const auto& run : w.runs) {
            QCOMPARE(run.inputs.inverterIndex, 0);
            QCOMPARE(run.inputs.moduleIndex, 0);
            QCOMPARE(run.decimalSeparator, '.');
        }
        QCOMPARE(w.runs[2].inputs.tMaxText, "70");

        QCOMPARE(w.window.windowTitle(), "Tesvana para venta a red - Quirvel S.A.");
        QCOMPARE(QApplication::applicationName(), "Tesvana de módulos");
        QCOMPARE(w.Find<QLabel>("StatusBar1Panel0")->text(), EXPECTED_VERSION_TEXT);
        QCOMPARE(w.Find<QLabel>("StatusBar1Panel1")->text(), "No se garantiza la validez de los resultados");
        QVERIFY(!w.window.windowIcon().isNull());

        // Focus and the frame's position are only meaningful once the window is on the screen, so
        // both are checked after this.
        QVERIFY(w.Show());
        QCOMPARE(QApplication::focusWidget(), w.Find<QComboBox>("CBInversor"));
        // The distance is the horizontal plus the vertical offset: 3 pixels across and 3 down make
        // 6 and still pass.
        const QPoint offCentre = w.window.frameGeometry().center() - w.window.screen()->availableGeometry().center();
        QVERIFY2(offCentre.manhattanLength() <= 6, "centred on the screen, but for the frame");
    }

    void windowFrame() {
        WindowUnderTest w;
        const Qt::WindowFlags flags = w.window.windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!w.Find<QStatusBar>("StatusBar1")->isSizeGripEnabled());
        QCOMPARE(w.Find<QLabel>("StatusBar1Panel0")->width(), 52);
        auto* notice = w.Find<QLabel>("StatusBar1Panel1");
        QVERIFY(w.Show());
        // right() is the last column inside the label. In a bar 400 pixels wide that column may be
        // 396 or more, which leaves 3 pixels of slack before the edge at 399. It is measured after
        // showing, when the layout has been applied.
        QVERIFY2(notice->geometry().right() >= w.Find<QStatusBar>("StatusBar1")->width() - 4,
                 "the second panel runs to the right edge of the bar");
    }

    // Lists are filled in catalogue order; the default is the first entry
    // whose whole text matches without regard to case.
    void defaultSelection_data() {
        QTest::addColumn<QStringList>("makers");
        // The expected position in the list, or -1 when no entry matches and nothing is selected.
        QTest::addColumn<int>("selected");
        QTest::newRow("first entry") << QStringList{"PowerOne/Quirvel", "SMA"} << 0;
        QTest::newRow("later entry") << QStringList{"SMA", "Huawei", "PowerOne/Quirvel"} << 2;
        QTest::newRow("other case") << QStringList{"SMA", "POWERONE/quirvel"} << 1;
        QTest::newRow("first of two") << QStringList{"SMA", "powerone/Quirvel", "PowerOne/Quirvel"} << 1;
        // A longer maker name and a shorter one: neither a match at the start nor one inside the
        // text may count.
        QTest::newRow("only part of the text") << QStringList{"PowerOne/Quirvel X", "PowerOne"} << -1;
        QTest::newRow("not listed") << QStringList{"SMA", "Huawei"} << -1;
    }
    void defaultSelection() {
        QFETCH(QStringList, makers);
        QFETCH(int, selected);
        // Declared before the window, so the records last as long as the window that is given a
        // view of them.
        std::vector<InverterRecord> inverters;
        for (const QString& maker : makers) {
            // Only the maker differs from the first fixture inverter. Whichever entry is selected
            // therefore gives the default results, which is what the check below relies on for
            // positions 0, 1 and 2.
            InverterRecord record = tesvana::testing::kFixtureInverters[0];
            FillText(record.maker, maker.toStdString());
            inverters.push_back(record);
        }
        WindowUnderTest w(CatalogueView{inverters, tesvana::testing::kFixtureModules});
        auto* list = w.Find<QComboBox>("CBInversor");
        QCOMPARE(list->count(), makers.size());
        for (int i = 0; i < makers.size(); ++i) QCOMPARE(list->itemText(i), makers[i] + " TRV-3300-OUTD-ES");
        QCOMPARE(list->currentIndex(), selected);
        // With no inverter selected there is nothing to calculate: the labels show dashes and the
        // information button is disabled.
        QCOMPARE(w.Results(), selected < 0 ? kNoResults : kDefaultResults);
        QCOMPARE(w.Find<QToolButton>("SpeedButton1")->isEnabled(), selected >= 0);
    }

    // --- Layout -------------------------------------------------------------

    // The labels' texts and faces; where they stand is in layout_test.
    void labels_data() {
        // The name is both the row's title and the object name looked up in the window. The result
        // labels are expected with the values of the default calculation, since the window has
        // already run it.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("rightAligned");
        QTest::addColumn<bool>("bold");
        QTest::newRow("Label1") << "Label1" << "&Inversor:" << true << false;
        QTest::newRow("Label2") << "Label2" << "&Módulo:" << true << false;
        QTest::newRow("Label7") << "Label7" << "&Tmin:" << true << false;
        // The ampersand marks the Alt key of the field beside the label. Here it is X, as T and M
        // serve Tmin and Módulo; accelerators_data lists the same keys and must change together
        // with these texts.
        QTest::newRow("Label8") << "Label8" << "Tma&x:" << true << false;
        QTest::newRow("Label3") << "Label3" << "Serie mínima:" << true << true;
        QTest::newRow("Label4") << "Label4" << "Serie máxima:" << true << true;
        QTest::newRow("Label5") << "Label5" << "Paralelo máx.:" << true << true;
        QTest::newRow("Label6") << "Label6" << "Paneles máx.:" << true << true;
        QTest::newRow("LMinimo") << "LMinimo" << "6" << false << true;
        QTest::newRow("LMaximo") << "LMaximo" << "10" << false << true;
        QTest::newRow("LRamas") << "LRamas" << "2" << false << true;
        QTest::newRow("LPaneles") << "LPaneles" << "10" << false << true;
    }
    void labels() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(bool, rightAligned);
        QFETCH(bool, bold);
        WindowUnderTest w;
        auto* label = w.window.findChild<QLabel*>(name);
        QVERIFY(label);
        QCOMPARE(label->text(), text);
        QCOMPARE(label->font().bold(), bold);
        // Alignment is a set of flags, so only the horizontal one is tested; a vertical flag
        // beside it does not matter.
        QCOMPARE(bool(label->alignment() & Qt::AlignRight), rightAligned);
    }

    // One font for the window and every control, the open lists included.
    void everyControlUsesTheWindowFont() {
        WindowUnderTest w;
        QVERIFY(w.Show());
        // QFontInfo tells which font is really used after matching, whereas QFont only tells what
        // was asked for. A control that falls back to another family is caught this way.
        const QFontInfo expected(WindowFont());
        QCOMPARE(expected.pixelSize(), 11);
        QList<QWidget*> widgets = w.window.findChildren<QWidget*>();
        // A combo box creates its list view when it is first asked for, so the views are added by
        // name rather than left to the search above.
        for (const char* name : {"CBInversor", "CBModulo"}) widgets << w.Find<QComboBox>(name)->view();
        for (QWidget* widget : widgets) {
            const QFontInfo font(widget->font());
            QVERIFY2(font.family() == expected.family() && font.pixelSize() == 11,
                     qPrintable(widget->objectName() + " " + widget->metaObject()->className() + ": " + font.family() +
                                " " + QString::number(font.pixelSize()) + " px"));
        }
    }

    void resultLabelsGrowToTheRight() {
        WindowUnderTest w;
        // The large inverter takes 92 panels: two digits.
        w.Find<QComboBox>("CBInversor")->setCurrentIndex(tesvana::testing::kSun2000_33);
        auto* panels = w.Find<QLabel>("LPaneles");
        QCOMPARE(panels->text(), "92");
        // The left edge stays at 170 while the width follows the text, so a longer number extends
        // to the right and does not move.
        QCOMPARE(panels->x(), 170);
        QCOMPARE(panels->width(), panels->sizeHint().width());
        const int twoDigits = panels->width();
        // An empty temperature stops the calculation, which turns "92" into "-" and gives a
        // narrower text to compare with.
        w.Find<QLineEdit>("Emin")->clear();
        QCOMPARE(panels->text(), "-");
        QCOMPARE(panels->x(), 170);
        QVERIFY(panels->width() < twoDigits);
    }

    void tabOrder() {
        WindowUnderTest w;
        QVERIFY(w.Show());
        // The focus at the start is the first stop. Five presses must then visit the other four
        // controls and come back, which proves the ring has exactly five members.
        QStringList visited{QApplication::focusWidget()->objectName()};
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, (QStringList{"CBInversor", "CBModulo", "Emin", "Emax", "CBPnom", "CBInversor"}));
        // The same set found another way: every visible widget that accepts Tab. A new control
        // that takes the focus fails here even if the ring above is unchanged. The names are
        // sorted because findChildren returns them in tree order.
        QStringList focusable;
        for (QWidget* widget : w.window.findChildren<QWidget*>()) {
            if (widget->isVisible() && (widget->focusPolicy() & Qt::TabFocus)) focusable << widget->objectName();
        }
        focusable.sort();
        QCOMPARE(focusable, (QStringList{"CBInversor", "CBModulo", "CBPnom", "Emax", "Emin"}));
    }

    void tooltips() {
        WindowUnderTest w;
        // A QMap keeps its keys sorted, so the list of names below is alphabetical. Only widgets
        // with a hint are entered, so a hint added anywhere in the window makes that comparison
        // fail.
        QMap<QString, QString> hints;
        for (QWidget* widget : w.window.findChildren<QWidget*>()) {
            if (!widget->toolTip().isEmpty()) hints[widget->objectName()] = widget->toolTip();
        }
        QVERIFY(w.window.toolTip().isEmpty());
        QCOMPARE(hints.keys(), (QStringList{"Bevel2", "CBPnom", "Emax", "Emin", "SpeedButton1", "SpeedButton2"}));
        QCOMPARE(hints["SpeedButton1"], "Más información");
        QCOMPARE(hints["SpeedButton2"], "Acceso a la página web de Quirvel");
        QCOMPARE(hints["Emin"], "Temperatura mínima de los paneles");
        QCOMPARE(hints["Emax"], "Temperatura máxima de los paneles");
        QCOMPARE(hints["CBPnom"], "Utiliza la potencia nominal en lugar de la máxima");
        QVERIFY(hints["Bevel2"].contains("Quirvel"));
        QVERIFY(!w.Find<QLabel>("Image1")->pixmap().isNull());
    }

    // --- Keyboard -----------------------------------------------------------

    void accelerators_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("target");
        QTest::newRow("Alt+I") << int(Qt::Key_I) << "CBInversor";
        QTest::newRow("Alt+M") << int(Qt::Key_M) << "CBModulo";
        QTest::newRow("Alt+T") << int(Qt::Key_T) << "Emin";
        QTest::newRow("Alt+X") << int(Qt::Key_X) << "Emax";
        QTest::newRow("Alt+U") << int(Qt::Key_U) << "CBPnom";
    }
    void accelerators() {
        QFETCH(int, key);
        QFETCH(QString, target);
        WindowUnderTest w;
        QVERIFY(w.Show());
        // Start from a box, where the letter alone would be a typed character.
        QWidget* start = w.Find<QWidget>(target == "Emin" ? "Emax" : "Emin");
        // For Alt+T the start is Emax, otherwise Emin. Starting on the target itself would let the
        // test pass without the shortcut doing anything.
        start->setFocus();
        QTest::keyClick(start, Qt::Key(key), Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), target);
        // Both texts must be unchanged: the letter moved the focus and was not typed into the box.
        QCOMPARE(w.Find<QLineEdit>("Emin")->text(), "-10");
        QCOMPARE(w.Find<QLineEdit>("Emax")->text(), "70");
    }

    void altUTogglesAndRecalculates() {
        WindowUnderTest w;
        QVERIFY(w.Show());
        auto* nominal = w.Find<QCheckBox>("CBPnom");
        w.runs.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_U, Qt::AltModifier);
        // A button's shortcut animates the click, so the box is checked a moment after the key.
        // The test waits for it before counting runs.
        QTRY_VERIFY(nominal->isChecked());
        QCOMPARE(w.runs.size(), std::size_t{1});
        QVERIFY(w.runs[0].inputs.useNominalPower);
        // With the nominal power the longest series goes from 10 to 11 and the panels from 10 to
        // 12, while the other two results stay.
        QCOMPARE(w.Results(), (QStringList{"6", "11", "2", "12"}));
        QCOMPARE(TextColour(w.Find<QLabel>("LPaneles")), kGreen);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_U, Qt::AltModifier);
        QTRY_VERIFY(!nominal->isChecked());
        QCOMPARE(w.runs.size(), std::size_t{2});
        QCOMPARE(w.Results(), kDefaultResults);
        QCOMPARE(TextColour(w.Find<QLabel>("LPaneles")), kNavy);
    }

    // Moving through a closed list: one entry and one calculation per step.
    void arrowKeysInAClosedList() {
        WindowUnderTest w;
        QVERIFY(w.Show());
        auto* list = w.Find<QComboBox>("CBInversor");
        QCOMPARE(QApplication::focusWidget(), list);
        w.runs.clear();

        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentIndex(), tesvana::testing::kSunnyBoy2500);
        QCOMPARE(w.runs.size(), std::size_t{1});
        // Here the shortest series, 8, is longer than the longest, 7, and the minimum is shown in
        // red.
        QCOMPARE(w.Results(), (QStringList{"8", "7", "1", "7"}));
        QCOMPARE(TextColour(w.Find<QLabel>("LMinimo")), kRed);

        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentIndex(), tesvana::testing::kSun2000_33);
        QCOMPARE(w.runs.size(), std::size_t{2});
        QCOMPARE(w.runs.back().inputs.inverterIndex, tesvana::testing::kSun2000_33);
        QCOMPARE(w.Results(), (QStringList{"7", "19", "36", "92"}));

        // Two steps up pass through the red entry again, so the total goes from 2 to 4 runs. The
        // return to navy shows that the colour is set anew by each valid run.
        QTest::keyClick(list, Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(list->currentIndex(), tesvana::testing::kQuirvelTrv3300);
        QCOMPARE(w.runs.size(), std::size_t{4});
        QCOMPARE(w.Results(), kDefaultResults);
        QCOMPARE(TextColour(w.Find<QLabel>("LMinimo")), kNavy);

        QTest::keyClick(list, Qt::Key_Up);  // already at the first entry: no change
        QCOMPARE(w.runs.size(), std::size_t{4});
        QVERIFY(!list->view()->isVisible());
    }

    // Typing a name finds it, spaces included: "Mitsubishi H" reaches the
    // Heavy Industries modules past the Electric ones, with the list closed.
    // A space with no search under way still opens the list.
    void typingANameWithSpacesFindsIt() {
        // The built-in catalogue is needed here, as it holds modules of both Mitsubishi makers,
        // which only the text after the space tells apart.
        WindowUnderTest w(BuiltInCatalogue());
        QVERIFY(w.Show());
        auto* list = w.Find<QComboBox>("CBModulo");
        list->setFocus();
        // The keys follow one another without delay, so they fall within the keyboard input
        // interval and build up a single search text.
        QTest::keyClicks(list, "Mitsubishi H");
        QVERIFY(!list->view()->isVisible());
        QVERIFY2(list->currentText().startsWith("Mitsubishi Heavy Ind. "), qPrintable(list->currentText()));
        QCOMPARE(w.runs.back().inputs.moduleIndex, list->currentIndex());

        // Once the interval has passed the search text is forgotten: with an interval of 400 ms
        // this waits 500. Without the wait the space would still count as part of the name.
        QTest::qWait(QApplication::keyboardInputInterval() + 100);
        const int before = list->currentIndex();
        QTest::keyClick(list, Qt::Key_Space);
        QTRY_VERIFY(list->view()->isVisible());
        list->hidePopup();
        // Opening and closing the list must leave the selection where the search put it.
        QCOMPARE(list->currentIndex(), before);
    }

    // The list has the focus at start as if tabbed to, so the style shows it.
    void focusShowsFromTheStart() {
        WindowUnderTest w;
        QVERIFY(w.Show());
        QCOMPARE(QApplication::focusWidget(), w.Find<QComboBox>("CBInversor"));
        // Qt sets this attribute on the window when the focus moves by keyboard, and many styles
        // draw the focus frame only while it is set.
        QVERIFY(w.window.testAttribute(Qt::WA_KeyboardFocusChange));
    }

    // On a dark desktop theme the results block keeps its light page: its
    // captions black, the results in their designed colours.
    void resultsOnADarkDesktop() {
        const QPalette desktop = QApplication::palette();
        // A failed check returns from the function at once, so the palette is restored by a guard
        // and not by a last line. The guard is declared before the window and therefore acts after
        // the window is gone.
        const auto restore = qScopeGuard([&] { QApplication::setPalette(desktop); });
        QPalette dark = desktop;
        dark.setColor(QPalette::Window, QColor(48, 48, 48));
        dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
        // Set before the window is built, so the window starts on the dark theme, as it would on
        // such a desktop.
        QApplication::setPalette(dark);

        WindowUnderTest w;
        QVERIFY(w.Show());
        // grab() draws the window into an image. Positions in the image equal widget positions at
        // a device pixel ratio of 1.
        const QImage drawn = w.window.grab().toImage();
        QCOMPARE(QColor(drawn.pixel(1, 1)), QColor(48, 48, 48));  // the window follows the desktop
        const QRect block = w.Find<QFrame>("Bevel1")->geometry();
        // The point lies 4 pixels in from the lower right corner, which keeps it off the frame
        // line and on the block's own background.
        QCOMPARE(QColor(drawn.pixel(block.right() - 4, block.bottom() - 4)), QColor(240, 240, 240));
        for (const char* caption : {"Label3", "Label4", "Label5", "Label6"})
            QCOMPARE(TextColour(w.Find<QLabel>(caption)), QColor(Qt::black));
        for (const char* result : {"LMinimo", "LMaximo", "LRamas", "LPaneles"}) QCOMPARE(TextColour(w.Find<QLabel>(result)), kNavy);
    }

    // The open list shows 16 entries at a time, whatever the style.
    void openListShowsSixteenEntries() {
        // Forty entries are more than the 16 allowed, so the limit and not the length of the
        // catalogue decides the height.
        const std::vector<ModuleRecord> modules(40, tesvana::testing::kFixtureModules[0]);
        WindowUnderTest w(CatalogueView{tesvana::testing::kFixtureInverters, modules});
        QVERIFY(w.Show());
        auto* list = w.Find<QComboBox>("CBModulo");
        list->showPopup();
        QAbstractItemView* view = list->view();
        QTRY_VERIFY(view->isVisible());
        // The division drops a partly visible row: with rows of 17 pixels, a height from 272 to
        // 288 counts as 16.
        QCOMPARE(view->viewport()->height() / view->sizeHintForRow(0), 16);
        list->hidePopup();
    }

    // --- The key filter of Emin and Emax ------------------------------------

    void typedCharacter_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("passes");
        // The Arabic digit is a digit to QChar::isDigit, so its row requires a filter that accepts
        // only 0 to 9. The comma and the point are both refused, whatever the locale's separator
        // is.
        const QList<std::pair<const char*, QString>> discarded{
            {"letter", "a"},        {"capital letter", "E"}, {"decimal point", "."}, {"decimal comma", ","},
            {"plus sign", "+"},     {"space", " "},          {"n with tilde", "ñ"},  {"degree sign", "°"},
            {"Arabic digit", "٣"}, {"euro sign", "€"},
        };
        const QList<std::pair<const char*, QString>> passing{
            {"digit 0", "0"}, {"digit 9", "9"}, {"hyphen", "-"}};
        // Ten refused and three accepted characters for each of two boxes make 26 rows, named like
        // "Emin: letter".
        for (const char* box : {"Emin", "Emax"}) {
            for (const auto& [name, typed] : discarded)
                QTest::addRow("%s: %s", box, name) << box << typed << false;
            for (const auto& [name, typed] : passing) QTest::addRow("%s: %s", box, name) << box << typed << true;
        }
    }
    void typedCharacter() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(bool, passes);
        WindowUnderTest w;
        QVERIFY(w.Show());
        auto* edit = w.Find<QLineEdit>(box.toLatin1());
        // A single character leaves room in the box, so a refusal comes from the filter and not
        // from the limit on length.
        PrepareBox(w, edit, "7");
        Type(edit, typed);
        if (passes) {
            QCOMPARE(edit->text(), "7" + typed);
            QCOMPARE(w.runs.size(), std::size_t{1});
            // The run must carry the new text in the field of the box typed into, which would show
            // the two boxes being swapped.
            QCOMPARE(QString::fromStdString(box == "Emin" ? w.runs[0].inputs.tMinText : w.runs[0].inputs.tMaxText),
                     "7" + typed);
        } else {
            QCOMPARE(edit->text(), "7");
            // Neither text, cursor nor number of runs may change: a refused key has no trace at
            // all.
            QCOMPARE(edit->cursorPosition(), 1);
            QCOMPARE(w.runs.size(), std::size_t{0});
        }
    }

    void fourthCharacterRefused() {
        WindowUnderTest w;
        QVERIFY(w.Show());
        auto* edit = w.Find<QLineEdit>("Emin");
        PrepareBox(w, edit, "-10");
        // Both characters pass the filter by themselves. They are refused because the box already
        // holds three.
        QTest::keyClick(edit, Qt::Key_5);
        QTest::keyClick(edit, Qt::Key_Minus);
        QCOMPARE(edit->text(), "-10");
        QCOMPARE(w.runs.size(), std::size_t{0});
    }

    // Keys that type nothing do their own work through the filter.
    void keysThatTypeNothing() {
        WindowUnderTest w;
        QVERIFY(w.Show());
        auto* edit = w.Find<QLineEdit>("Emin");
        PrepareBox(w, edit, "-10");

        // Home and Delete take the minus sign from "-10", Right and Backspace then take the 1, and
        // the 3 typed before the remaining 0 gives "30". Each of the three edits is one run;
        // moving the cursor causes none.
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClick(edit, Qt::Key_Delete);
        QCOMPARE(edit->text(), "10");
        QTest::keyClick(edit, Qt::Key_Right);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), "0");
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_Left);
        QTest::keyClick(edit, Qt::Key_3);
        QCOMPARE(edit->text(), "30");
        QCOMPARE(w.runs.size(), std::size_t{3});

        QTest::keyClick(edit, Qt::Key_Home, Qt::ShiftModifier);  // selects "3"
        QCOMPARE(edit->selectedText(), "3");
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);  // selects all
        QCOMPARE(edit->selectedText(), "30");
        QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);  // copies
        QCOMPARE(QApplication::clipboard()->text(), "30");
        QTest::keyClick(edit, Qt::Key_2);  // replaces the selection
        QCOMPARE(edit->text(), "2");
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);  // undoes it
        QCOMPARE(edit->text(), "30");
        // Selecting and copying change no text, so only the replacement and its undo are added to
        // the three earlier runs.
        QCOMPARE(w.runs.size(), std::size_t{5});
        QCOMPARE(w.runs.back().inputs.tMinText, "30");

        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.Find<QLineEdit>("Emax"));
    }

    // Text that reaches a box other than by typing is not filtered: the
    // calculation decides whether it can be used.
    void pastedTextIsNotFiltered() {
        WindowUnderTest w;
        QVERIFY(w.Show());
        auto* edit = w.Find<QLineEdit>("Emax");
        PrepareBox(w, edit, "");
        // Neither text could be typed whole: the filter drops the letter here and the leading
        // space below. The first gives no results, while the second is read as 70.
        QApplication::clipboard()->setText("7a");
        edit->paste();  // what the box's context menu does
        QCOMPARE(edit->text(), "7a");
        QCOMPARE(w.Results(), kNoResults);
        QApplication::clipboard()->setText(" 70");
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);  // the paste shortcut passes too
        QCOMPARE(edit->text(), " 70");
        QCOMPARE(w.Results(), kDefaultResults);
        // One run for each paste. Replacing the selected text counts as a single change, with no
        // run on an empty box in between.
        QCOMPARE(w.runs.size(), std::size_t{2});
    }

    // --- Recalculation ------------------------------------------------------

    void deletingEminAndTypingADigit() {
        WindowUnderTest w;
        QVERIFY(w.Show());
        auto* edit = w.Find<QLineEdit>("Emin");
        auto* moreInfo = w.Find<QToolButton>("SpeedButton1");
        PrepareBox(w, edit, "-10");
        // The box goes through "-1" and "-" to empty, one run each. The digit typed below makes
        // the fourth.
        for (int i = 0; i < 3; ++i) QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), "");
        QCOMPARE(w.Results(), kNoResults);
        QVERIFY(!moreInfo->isEnabled());

        QTest::keyClick(edit, Qt::Key_0);
        QCOMPARE(w.runs.back().inputs.tMinText, "0");
        QVERIFY(moreInfo->isEnabled());
        // 0 and 70 with the default pair: 0 is not below 0, so the maximum is green.
        SizingResult expected;
        // The expected texts come from the calculation itself, fed with the inputs the window
        // passed on. The test thus checks that the window shows what it was given, without fixing
        // the numbers here.
        const SizingDisplay display =
            CalculateSizing(w.runs.back().inputs, expected, tesvana::testing::FixtureCatalogue());
        QCOMPARE(w.Results(), (QStringList{QString::fromStdString(display.seriesMinText),
                                          QString::fromStdString(display.seriesMaxText),
                                          QString::fromStdString(display.parallelMaxText),
                                          QString::fromStdString(display.panelsMaxText)}));
        // Needed beside the comparison above, which would also hold if both sides were dashes.
        QVERIFY(!w.Results().contains("-"));
        QCOMPARE(TextColour(w.Find<QLabel>("LMaximo")), kGreen);
        QCOMPARE(w.runs.size(), std::size_t{4});
    }

    // A run without colours leaves each result in the colour it had.
    void coloursOnlyWhenGiven() {
        WindowUnderTest w;
        // The window is not shown in this test: changing a control by code starts the calculation
        // all the same.
        w.Find<QComboBox>("CBInversor")->setCurrentIndex(tesvana::testing::kSunnyBoy2500);
        auto* minimum = w.Find<QLabel>("LMinimo");
        QCOMPARE(TextColour(minimum), kRed);
        // -20 is below the -10 in Emin, so this run gives dashes and no colours. The red of the
        // run before stays on the minimum, and LRamas stays navy.
        w.Find<QLineEdit>("Emax")->setText("-20");  // wrong order
        QCOMPARE(w.Results(), kNoResults);
        QCOMPARE(TextColour(minimum), kRed);
        QCOMPARE(TextColour(w.Find<QLabel>("LRamas")), kNavy);
        // Emax still holds "-20" at this point, so this change gives no results and leaves the
        // red. Only the run with "70" brings navy back.
        w.Find<QComboBox>("CBInversor")->setCurrentIndex(tesvana::testing::kQuirvelTrv3300);
        w.Find<QLineEdit>("Emax")->setText("70");
        QCOMPARE(TextColour(minimum), kNavy);
    }

    // The user's decimal separator goes to the calculation: with a comma
    // locale "2,5" is a temperature, with the C locale it is not.
    void decimalSeparatorOfTheLocale_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<char>("separator");
        QTest::addColumn<QString>("tMax");
        QTest::addColumn<bool>("usable");
        // Each locale is tried with both separators, so a calculation that accepts either one
        // fails in two of the four rows.
        QTest::newRow("C, 2.5") << QLocale::c() << '.' << "2.5" << true;
        QTest::newRow("C, 2,5") << QLocale::c() << '.' << "2,5" << false;
        QTest::newRow("Spanish, 2,5") << QLocale(QLocale::Spanish, QLocale::Spain) << ',' << "2,5" << true;
        QTest::newRow("Spanish, 2.5") << QLocale(QLocale::Spanish, QLocale::Spain) << ',' << "2.5" << false;
    }
    void decimalSeparatorOfTheLocale() {
        QFETCH(QLocale, locale);
        QFETCH(char, separator);
        QFETCH(QString, tMax);
        QFETCH(bool, usable);
        const QLocale before;
        QLocale::setDefault(locale);
        WindowUnderTest w;
        // The default is put back before Emax changes, so the run checked below shows that the
        // window keeps the separator it took when it was built. It also comes before any check
        // that could return early.
        QLocale::setDefault(before);
        w.Find<QLineEdit>("Emax")->setText(tMax);  // as pasted: the filter lets no separator be typed
        QCOMPARE(w.runs.back().decimalSeparator, separator);
        QCOMPARE(w.Find<QToolButton>("SpeedButton1")->isEnabled(), usable);
        QCOMPARE(w.Results() == kNoResults, !usable);
    }

    // --- Buttons ------------------------------------------------------------

    void webButtonOpensTheMakersAddress() {
        WindowUnderTest w;
        QVERIFY(w.Show());
        tesvana::testing::UrlReceiver receiver;
        // From here an https address goes to the receiver's slot and no browser opens.
        QDesktopServices::setUrlHandler("https", &receiver, "open");
        QTest::mouseClick(w.Find<QToolButton>("SpeedButton2"), Qt::LeftButton);
        // The receiver is a local object, so the handler is removed before the checks, any of
        // which may leave the function.
        QDesktopServices::unsetUrlHandler("https");
        QCOMPARE(receiver.opened.size(), 1);
        QCOMPARE(receiver.opened[0], QUrl(kMakerAddress));
        QCOMPARE(receiver.opened[0].scheme(), "https");
        QVERIFY(w.window.isVisible());
    }

    void pictureButtons() {
        WindowUnderTest w;
        // Each pair holds a button's name and the size of its picture, which differs between the
        // two.
        for (const auto& [name, size] : {std::pair{"SpeedButton1", QSize(37, 37)}, std::pair{"SpeedButton2", QSize(24, 26)}}) {
            auto* button = w.Find<QToolButton>(name);
            QVERIFY(button->autoRaise());
            QCOMPARE(button->iconSize(), size);
            QVERIFY(!button->icon().isNull());
        }
        // Greyed when disabled: the disabled picture differs from the normal one.
        const QIcon information = w.Find<QToolButton>("SpeedButton1")->icon();
        // The pixmaps are turned into images because only images can be compared pixel by pixel.
        QVERIFY(information.pixmap(QSize(37, 37), QIcon::Disabled).toImage() !=
                information.pixmap(QSize(37, 37), QIcon::Normal).toImage());
    }
};

// Supplies the program's entry point for this class. The moc file included after it holds the
// meta-object code, which a Q_OBJECT class defined in a source file needs in order to link.
TESVANA_UI_TEST_MAIN(PrincipalTest)
#include "principal_test.moc"
