// What a screen reader gets from both windows: the Spanish name and
// description of every input, result and button, read through QAccessible;
// the result labels naming their caption with their value, and the results
// spoken after every calculation; and the keys that reach the picture buttons, which take no
// focus. Also what Orca needs beyond the toolkit's own: the lists' chosen
// entries and the boxes' texts as whole texts, the window's keys in its
// description, and one announcement per burst of keys (that a closed list's
// pop-up tells nothing needs the accessibility bus: announce_atspi.py).
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <functional>
#include <memory>

#include "report/report.h"
#include "tests/support/harness.h"
#include "ui/Ampliacion.h"

using namespace tesvana;
using tesvana::testing::WindowUnderTest;

namespace {

// The accessible name and description of a control, as an assistive
// technology reads them.
struct Announced {
    QString name;
    QString description;
};
Announced Announce(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    if (accessible == nullptr) return {};
    return {accessible->text(QAccessible::Name), accessible->text(QAccessible::Description)};
}

// The names of the result labels, in the order LMinimo, LMaximo, LRamas, LPaneles.
QStringList ResultNames(WindowUnderTest& w) {
    QStringList names;
    for (const char* name : {"LMinimo", "LMaximo", "LRamas", "LPaneles"})
        names << Announce(w.Find<QLabel>(name)).name;
    return names;
}


// The accessible names a widget had each time it showed.
class ShowCounter : public QObject {
public:
    explicit ShowCounter(QWidget& widget) { widget.installEventFilter(this); }
    QStringList texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) texts << static_cast<QWidget*>(watched)->accessibleName();
        return false;
    }
};

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    // Every input, result and button of the main window, and the report
    // window's tree and buttons.
    void namesAndDescriptions_data() {
        QTest::addColumn<bool>("report");  // in the report window
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        const auto row = [](bool report, const char* control, const char* name, const char* description) {
            QTest::newRow(control) << report << control << QString::fromUtf8(name) << QString::fromUtf8(description);
        };
        row(false, "CBInversor", "Inversor", "Inversor de conexión a red, elegido del catálogo");
        row(false, "CBModulo", "Módulo", "Módulo fotovoltaico, elegido del catálogo");
        row(false, "Emin", "Temperatura mínima", "Temperatura mínima de los paneles, en grados centígrados");
        row(false, "Emax", "Temperatura máxima", "Temperatura máxima de los paneles, en grados centígrados");
        row(false, "CBPnom", "Usar potencia nominal",
            "Calcula con la potencia nominal del módulo en lugar de su potencia a cada temperatura");
        row(false, "LMinimo", "Serie mínima: 6", "Número mínimo de módulos en serie en una rama");
        row(false, "LMaximo", "Serie máxima: 10", "Número máximo de módulos en serie en una rama");
        row(false, "LRamas", "Paralelo máx.: 2", "Número máximo de ramas en paralelo");
        row(false, "LPaneles", "Paneles máx.: 10", "Número máximo de paneles que admite el inversor");
        row(false, "SpeedButton1", "Más información",
            "Abre el informe detallado del inversor, del módulo y de los resultados (tecla F1)");
        row(false, "SpeedButton2", "Página web de Quirvel", "Abre la página web de Quirvel en el navegador (tecla F2)");
        row(true, "TreeView1", "Información ampliada",
            "Datos del inversor y del módulo elegidos y resultados del cálculo");
        row(true, "BitBtn1", "Cerrar", "Cierra la información ampliada");
        row(true, "BitBtn2", "Imprimir", "Imprime el informe en la impresora predeterminada");
        row(true, "BitBtn3", "Copiar", "Copia el informe al portapapeles como texto");
    }
    void namesAndDescriptions() {
        QFETCH(bool, report);
        QFETCH(QString, control);
        QFETCH(QString, name);
        QFETCH(QString, description);
        WindowUnderTest w;
        std::unique_ptr<TFAmpliacion> reportWindow;
        QWidget* window = &w.window;
        if (report) {
            reportWindow = std::make_unique<TFAmpliacion>(&w.window);
            window = reportWindow.get();
        }
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto* widget = window->findChild<QWidget*>(control);
        QVERIFY(widget);
        const Announced announced = Announce(widget);
        QCOMPARE(announced.description, description);
        QCOMPARE(widget->accessibleName(), name);
        if (auto* list = qobject_cast<QComboBox*>(widget)) {
            // On the Linux desktop a list's name is its current entry, and the
            // list names its caption through its label, "Inversor:".
            QCOMPARE(announced.name, list->currentText());
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(list);
            const auto labels = accessible->relations(QAccessible::Label);
            QCOMPARE(labels.size(), 1);
            auto* label = qobject_cast<QLabel*>(labels[0].first->object());
            QVERIFY(label);
            QCOMPARE(label->buddy(), list);
            QCOMPARE(label->text().remove(u'&'), name + ":");
        } else {
            QCOMPARE(announced.name, name);
        }
    }

    // The main window is presented as a window, not a filler pane, and the
    // logo and the two frames have names.
    void windowLogoAndFrames() {
        WindowUnderTest w;
        QVERIFY(w.Show());
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&w.window);
        QVERIFY(window);
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), w.window.windowTitle());
        // Read with its name when it opens: the keys of the picture buttons,
        // which take no focus, and of the windows the keyboard opens. (The
        // program's window adds Ctrl+Mayús+C, which needs the own components.)
        QCOMPARE(window->text(QAccessible::Description),
                 QString::fromUtf8("F1: informe detallado. F2: página web de Quirvel. "
                                   "F3: comprobación de la instalación."));
        const std::pair<const char*, const char*> named[] = {
            {"Image1", "Logotipo de Quirvel"}, {"Bevel1", "Resultados"}, {"Bevel2", "Aviso de Quirvel"}};
        for (const auto& [control, name] : named) QCOMPARE(Announce(w.window.findChild<QWidget*>(control)).name, QString::fromUtf8(name));
    }

    // Orca speaks a list's value from its text and builds a box's line from
    // its text attributes: each control's text is offered whole, as one run
    // with no attributes at every offset (the toolkit's empty runs made
    // "-10" "-1"), and follows a change.
    void wholeTexts_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("changed");
        QTest::newRow("inverter list") << "CBInversor" << "PowerOne/Quirvel TRV-3300-OUTD-ES" << "Enertrón Solete 2500";
        QTest::newRow("module list") << "CBModulo" << "Quirvel KTV-330-6MA" << "Isofotón I-106/12";
        QTest::newRow("Tmin") << "Emin" << "-10" << "-5";
        QTest::newRow("Tmax") << "Emax" << "70" << "";
    }
    void wholeTexts() {
        QFETCH(QString, control);
        QFETCH(QString, shown);
        QFETCH(QString, changed);
        WindowUnderTest w;
        QVERIFY(w.Show());
        QWidget* widget = w.Find<QWidget>(qPrintable(control));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QAccessibleTextInterface* text = accessible->textInterface();
        QVERIFY(text);
        for (const QString& expected : {shown, changed}) {
            if (expected != shown) {
                if (auto* list = qobject_cast<QComboBox*>(widget)) {
                    list->setCurrentIndex(list->findText(expected));
                } else {
                    static_cast<QLineEdit*>(widget)->setText(expected);
                }
            }
            QCOMPARE(text->characterCount(), expected.size());
            QCOMPARE(text->text(0, text->characterCount()), expected);
            QCOMPARE(accessible->text(QAccessible::Value), expected);
            for (int offset = 0; offset <= expected.size(); ++offset) {
                int start = -1, end = -1;
                QCOMPARE(text->attributes(offset, &start, &end), QString());
                QCOMPARE(std::pair(start, end), std::pair(0, int(expected.size())));
            }
        }
        if (auto* list = qobject_cast<QComboBox*>(widget)) {
            // As the toolkit presents a list: a list box named by its entry,
            // its pop-up its one child, pressing it opens the pop-up.
            QCOMPARE(accessible->role(), QAccessible::ComboBox);
            QCOMPARE(accessible->text(QAccessible::Name), list->currentText());
            QCOMPARE(accessible->childCount(), 1);
            QCOMPARE(accessible->child(0)->object(), list->view());
            QVERIFY(accessible->state().expandable && !accessible->state().expanded);
            accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            QTRY_VERIFY(list->view()->isVisible());
            QVERIFY(accessible->state().expanded);
            list->hidePopup();
        } else {
            QCOMPARE(accessible->role(), QAccessible::EditableText);
            QVERIFY(accessible->state().editable);
            QVERIFY(accessible->editableTextInterface());
        }
    }

    // The report tree as a screen reader walks it: its hidden header says
    // what the column holds (not the layout's placeholder "1"), the roots
    // are expanded, and a line, which has nothing under it, is neither
    // expandable nor expanded.
    void reportTreeReadAloud() {
        WindowUnderTest w;
        TFAmpliacion window(&w.window);
        const CatalogueView& catalogue = w.window.Catalogue();
        const SizingResult& result = w.window.Result();
        window.SetReport(BuildReportTree(catalogue.inverters[result.inverterIndex], catalogue.modules[result.moduleIndex], result));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(window.TreeView1());
        QVERIFY(tree);
        int roots = 0, lines = 0;
        for (int i = 0; i < tree->childCount(); ++i) {
            QAccessibleInterface* child = tree->child(i);
            const QString text = child->text(QAccessible::Name);
            if (child->role() == QAccessible::ColumnHeader) {
                QCOMPARE(text, QStringLiteral("Informe"));
                continue;
            }
            QCOMPARE(child->role(), QAccessible::TreeItem);
            const QAccessible::State state = child->state();
            const bool root = text == "Inversor" || text == "Módulo" || text == "Conjunto";
            QVERIFY2(state.expandable == root && state.expanded == root, qPrintable(text));
            ++(root ? roots : lines);
        }
        QCOMPARE(roots, 3);
        QVERIFY(lines >= 26);
    }

    // The result labels carry their caption and their value, and in words
    // what red and a dash mean on screen.
    void resultNamesFollowTheResults_data() {
        QTest::addColumn<int>("inverter");
        QTest::addColumn<QString>("tMin");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("a valid run")
            << 0 << "-10"
            << QStringList{"Serie mínima: 6", "Serie máxima: 10", "Paralelo máx.: 2", "Paneles máx.: 10"};
        QTest::newRow("no result") << 0 << ""
                                   << QStringList{"Serie mínima: sin resultado", "Serie máxima: sin resultado",
                                                  "Paralelo máx.: sin resultado", "Paneles máx.: sin resultado"};
        QTest::newRow("the large inverter") << int(tesvana::testing::kSun2000_33) << "-10"
                                            << QStringList{"Serie mínima: 7", "Serie máxima: 19",
                                                           "Paralelo máx.: 36", "Paneles máx.: 92"};
        QTest::newRow("series in red")
            << int(tesvana::testing::kSunnyBoy2500) << "-10"
            << QStringList{"Serie mínima: 8, combinación imposible: la serie mínima supera la máxima",
                           "Serie máxima: 7, combinación imposible: la serie máxima no llega a la mínima",
                           "Paralelo máx.: 1", "Paneles máx.: 7"};
        QTest::newRow("parallel in red")
            << int(tesvana::testing::kPwi5_60) << "-10"
            << QStringList{"Serie mínima: 7", "Serie máxima: 11",
                           "Paralelo máx.: 0, ningún ramal cabe en la corriente del inversor", "Paneles máx.: 14"};
    }
    void resultNamesFollowTheResults() {
        QFETCH(int, inverter);
        QFETCH(QString, tMin);
        QFETCH(QStringList, names);
        WindowUnderTest w;
        QVERIFY(w.Show());
        QCOMPARE(ResultNames(w),
                 (QStringList{"Serie mínima: 6", "Serie máxima: 10", "Paralelo máx.: 2", "Paneles máx.: 10"}));
        w.Find<QComboBox>("CBInversor")->setCurrentIndex(inverter);
        w.Find<QLineEdit>("Emin")->setText(tMin);
        QCOMPARE(ResultNames(w), names);
    }

    // A screen reader walking the window meets each result once: the
    // captions, which the results' names say, are left out.
    void eachResultReadOnce() {
        WindowUnderTest w;
        QVERIFY(w.Show());
        QStringList names;
        const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
            for (int i = 0; i < node->childCount(); ++i) {
                QAccessibleInterface* child = node->child(i);
                QVERIFY(child);
                QCOMPARE(node->indexOfChild(child), i);
                names << child->text(QAccessible::Name);
                walk(child);
            }
        };
        walk(QAccessible::queryAccessibleInterface(&w.window));
        for (const char* caption : {"Serie mínima", "Serie máxima", "Paralelo máx.", "Paneles máx."}) {
            const QStringList saying = names.filter(QString::fromUtf8(caption));
            QCOMPARE(saying.size(), 1);
            QVERIFY2(saying[0].contains(QRegularExpression(": [0-9]+$")), qPrintable(saying[0]));
        }
        // The inputs are all there.
        for (const char* input : {"Temperatura mínima", "Temperatura máxima", "Usar potencia nominal"})
            QVERIFY2(names.contains(QString::fromUtf8(input)), input);
    }

    // After each change a screen reader is told the four results in a
    // notification that shows: once for a burst of keys, never for the
    // start-up's calculations nor while another window is active.
    void resultsAnnounced() {
        WindowUnderTest w;
        auto* announcement = w.window.findChild<QWidget*>("Anuncio");
        QVERIFY(announcement);
        QCOMPARE(QAccessible::queryAccessibleInterface(announcement)->role(), QAccessible::Notification);
        ShowCounter said(*announcement);
        QVERIFY(w.Show());
        w.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        const int burst = Announcement::kQuietMs;
        QTest::qWait(2 * burst);
        QCOMPARE(said.texts, QStringList{});

        auto* emax = w.Find<QLineEdit>("Emax");
        emax->setFocus();
        emax->setCursorPosition(0);
        QTest::keyClick(emax, Qt::Key_Delete);  // 70 becomes 0: the series minimum falls to 5
        QTRY_COMPARE(said.texts, QStringList{"Serie mínima: 5. Serie máxima: 10. Paralelo máx.: 2. Paneles máx.: 10."});

        // Two keys at once: said once, the latest.
        said.texts.clear();
        QTest::keyClicks(emax, "--");
        QTRY_COMPARE(said.texts, QStringList{"Sin resultados: la temperatura máxima no es un número."});
        QTest::qWait(2 * burst);
        QCOMPARE(said.texts.size(), 1);

        said.texts.clear();
        emax->setText("70");
        auto* inverters = w.Find<QComboBox>("CBInversor");
        inverters->setCurrentIndex(tesvana::testing::kSolete2500);
        // A list's new entry is said before the results.
        QTRY_COMPARE(said.texts, QStringList{"Enertrón Solete 2500. Sin resultados: el inversor elegido no se "
                                             "puede usar en el cálculo."});

        // A key in a burst holds back what is said, even when it changes
        // nothing: "K" chooses KSTAR, "STAR" continue its name, keys 200 ms
        // apart; the entry is said once, after the last key.
        said.texts.clear();
        inverters->setFocus();
        QTest::keyClicks(inverters, "K");
        for (const char key : {'S', 'T', 'A', 'R'}) {
            QTest::qWait(200);
            QCOMPARE(said.texts, QStringList{});
            QTest::keyClicks(inverters, QString(QChar::fromLatin1(key)));
        }
        QCOMPARE(inverters->currentText(), "KSTAR KSG-3.6K-DM");
        QTRY_COMPARE(said.texts.size(), 1);
        QVERIFY2(said.texts[0].startsWith("KSTAR KSG-3.6K-DM. Serie mínima: "), qPrintable(said.texts[0]));
        QTest::qWait(2 * burst);
        QCOMPARE(said.texts.size(), 1);

        // Nothing is said in a window that is not the active one.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        said.texts.clear();
        inverters->setCurrentIndex(0);
        QTest::qWait(2 * burst);
        QCOMPARE(said.texts, QStringList{});
    }

    // The picture buttons take no focus, so each has a key of its own,
    // which assistive technologies announce with the button.
    void pictureButtonKeys_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::newRow("Más información") << "SpeedButton1" << int(Qt::Key_F1);
        QTest::newRow("página web") << "SpeedButton2" << int(Qt::Key_F2);
    }
    void pictureButtonKeys() {
        QFETCH(QString, button);
        QFETCH(int, key);
        WindowUnderTest w;
        QVERIFY(w.Show());
        auto* picture = w.window.findChild<QToolButton*>(button);
        QCOMPARE(picture->focusPolicy(), Qt::NoFocus);
        QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(picture)->actionInterface();
        QVERIFY(actions);
        QCOMPARE(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
                 QStringList{QKeySequence(key).toString()});

        // From any input, the key clicks the button once.
        QSignalSpy clicks(picture, &QToolButton::clicked);
        QVERIFY(clicks.isValid());
        tesvana::testing::UrlReceiver receiver;
        QDesktopServices::setUrlHandler("https", &receiver, "open");
        const auto unsetHandler = qScopeGuard([] { QDesktopServices::unsetUrlHandler("https"); });
        // The report is modal: closed as soon as it shows.
        int closeReportCount = 0;
        QTimer closeReport;
        QObject::connect(&closeReport, &QTimer::timeout, [&closeReportCount] {
            if (FAmpliacion != nullptr && FAmpliacion->isVisible()) {
                ++closeReportCount;
                FAmpliacion->close();
            }
        });
        closeReport.start(5);
        int expected = 0;
        for (const char* input : {"CBInversor", "CBModulo", "Emin", "Emax", "CBPnom"}) {
            QWidget* focus = w.Find<QWidget>(input);
            focus->setFocus();
            QTest::keyClick(focus, Qt::Key(key));
            // The key clicks the button after a short animation.
            ++expected;
            QTRY_COMPARE(clicks.size(), expected);
            QTRY_VERIFY(!FAmpliacion);
            // Back from the report, as a window manager gives the focus back.
            w.window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w.window));
        }
        QCOMPARE(receiver.opened.size(), button == "SpeedButton2" ? 5 : 0);
        QCOMPARE(closeReportCount, button == "SpeedButton1" ? 5 : 0);
        QCOMPARE(w.Find<QLineEdit>("Emin")->text(), "-10");
        QCOMPARE(w.Find<QLineEdit>("Emax")->text(), "70");

        // A disabled button does not answer to its key either.
        w.Find<QLineEdit>("Emin")->clear();
        if (button == "SpeedButton1") {
            QVERIFY(!picture->isEnabled());
            QTest::keyClick(w.Find<QWidget>("Emax"), Qt::Key(key));
            QTest::qWait(250);
            QCOMPARE(clicks.size(), 5);
        }
    }
};

TESVANA_UI_TEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
