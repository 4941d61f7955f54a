// The window "Comprobación de la instalación" over the main window on the
// built-in catalogues and the default pair at -10 and 70 °C: how it opens
// (F3, the lists' and the results' context menus), what it starts from, its
// verdicts as the user types and as the main window changes, what it says to
// screen readers, the keyboard, and what it copies, prints and saves as PDF.
//
// CTest points libcups at a scheduler that does not exist, so there is never
// a default printer here.
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstdio>
#include <functional>

#include "installation/check_text.h"
#include "own/CombinedLists.h"
#include "own/DisplayText.h"
#include "own/OwnStore.h"
#include "sizing/sizing_display.h"
#include "tests/installation/typed_figures.h"
#include "tests/support/harness.h"
#include "ui/InstallationCheck.h"

using namespace tesvana;
using tesvana::testing::ErrorDisplayWatcher;
using tesvana::testing::InstallationTexts;
using tesvana::testing::ReadInstallationInput;
using tesvana::testing::WindowUnderTest;

Q_DECLARE_METATYPE(tesvana::CheckId)

namespace {

const QString kNoPrintService = QStringLiteral(
    "No se puede imprimir el informe: el servicio de impresión no está en marcha o no responde. "
    "Compruebe que el servicio de impresión (CUPS) está activo, o pida ayuda a quien administre el equipo.");
const QString kMenuEntry = QStringLiteral("Comprobación de la instalación…\tF3");

// The main window on the built-in catalogues, shown and active.
struct MainWindow {
    WindowUnderTest main{BuiltInCatalogue()};
    TFInstallationCheck* Check() { return main.window.findChild<TFInstallationCheck*>(); }
    // F3 on the main window, and the check window it shows.
    TFInstallationCheck* OpenCheck() {
        QTest::keyClick(&main.window, Qt::Key_F3);
        TFInstallationCheck* check = Check();
        if (check && !QTest::qWaitForWindowExposed(check)) return nullptr;
        return check;
    }
};

QLineEdit* BoxOf(TFInstallationCheck& check, const char* name) {
    return check.findChild<QLineEdit*>(QString::fromLatin1(name));
}
QLabel* NoteOf(TFInstallationCheck& check, const char* name) {
    return check.findChild<QLabel*>(QStringLiteral("Nota") + QString::fromLatin1(name));
}

// Types into a box as a user does: its text selected and typed over;
// nothing to type empties it.
void TypeInto(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(box, Qt::Key_Backspace);
    } else {
        QTest::keyClicks(box, text);
    }
}

std::optional<Verdict> VerdictOf(const TFInstallationCheck& check, CheckId id) {
    return check.Report().checks.at(static_cast<std::size_t>(id)).verdict;
}

// The list's row of a check as the user sees it: verdict, title, value, limit.
QStringList Row(TFInstallationCheck& check, CheckId id) {
    const QTreeWidgetItem* item =
        check.findChild<QTreeWidget*>(QStringLiteral("Comprobaciones"))->topLevelItem(static_cast<int>(id));
    QStringList texts;
    for (int column = 0; column < 4; ++column) texts << item->text(column);
    return texts;
}
bool RowHasPicture(TFInstallationCheck& check, CheckId id) {
    const QTreeWidgetItem* item =
        check.findChild<QTreeWidget*>(QStringLiteral("Comprobaciones"))->topLevelItem(static_cast<int>(id));
    return !item->icon(0).isNull();
}

QString Word(Verdict verdict) { return QString::fromUtf8(VerdictWord(verdict).data()); }
QString Title(CheckId id) {
    const std::string_view title = CheckTitle(id);
    return QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
}

// The whole check worked out here from what the boxes hold and the main
// window's pair: what the window must copy, print and save.
QString ExpectedText(TFInstallationCheck& check, WindowUnderTest& main, char separator) {
    InstallationTexts texts;
    const std::pair<std::string*, const char*> boxes[] = {
        {&texts.ambientMin, "TambMin"},           {&texts.ambientMax, "TambMax"},
        {&texts.noct, "Noct"},                    {&texts.modulesPerString, "Serie"},
        {&texts.stringsPerTracker, "Ramales"},    {&texts.trackersUsed, "SeguidoresUsados"},
        {&texts.ki, "Ki"},                        {&texts.trackers, "Seguidores"},
        {&texts.currentPerTracker, "CorrienteSeguidor"}, {&texts.shortCircuitPerTracker, "IscSeguidor"},
        {&texts.seriesFuse, "Fusible"}};
    for (const auto& [text, name] : boxes) *text = BoxOf(check, name)->text().toStdString();
    texts.bifacial = check.findChild<QCheckBox*>(QStringLiteral("Bifacial"))->isChecked();
    const CatalogueView catalogue = BuiltInCatalogue();
    const auto* inverters = main.Find<QComboBox>("CBInversor");
    const auto* modules = main.Find<QComboBox>("CBModulo");
    const InstallationReport report =
        CheckInstallation(catalogue.inverters[static_cast<std::size_t>(inverters->currentIndex())],
                          catalogue.modules[static_cast<std::size_t>(modules->currentIndex())],
                          ReadInstallationInput(texts, separator), separator);
    return QString::fromStdString(InstallationText(report, inverters->currentText().toStdString(),
                                                   modules->currentText().toStdString(), separator));
}

// Chooses the check's entry of the context menus that open while it lives,
// and writes down every menu's entries.
class MenuAnswerer {
public:
    QList<QStringList> menus;
    MenuAnswerer() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || menu == last_) return;
            last_ = menu;
            QStringList entries;
            QAction* check = nullptr;
            for (QAction* action : menu->actions()) {
                entries << action->text();
                if (action->text() == kMenuEntry) check = action;
            }
            menus << entries;
            if (!check) {
                menu->close();
                return;
            }
            menu->setActiveAction(check);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        timer_.start();
    }

private:
    QTimer timer_;
    QPointer<QMenu> last_;
};

// Counts the times a widget is shown: each is one notification spoken.
class ShowCounter : public QObject {
public:
    int shown = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) ++shown;
        return false;
    }
};

// Whitespace made single spaces: a PDF's text comes back wrapped at the page's width.
QString Words(const QString& text) { return text.simplified(); }

}  // namespace

class InstallationCheckTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale::c()); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // F3 opens one window beside the main one, on the main window's pair,
    // with the site that puts the cells at the main window's temperatures,
    // and the layout from its results: Ns its serie máxima, Np its
    // paralelo máx. shared among the trackers, Nt every tracker, KI 1.25;
    // the extra data empty, their defaults shown in their place. The
    // program's own figures in the check are then the main window's. F3
    // again brings the same window forward; Escape closes it.
    void f3OpensTheCheckOnTheMainWindowsChoice() {
        MainWindow w;
        QVERIFY(w.main.Show());
        QCOMPARE(w.Check(), nullptr);
        TFInstallationCheck* check = w.OpenCheck();
        QVERIFY(check);
        QVERIFY(check->isVisible());
        QCOMPARE(check->windowTitle(), "Comprobación de la instalación");
        QCOMPARE(check->findChild<QLabel*>("Inversor")->text(), w.main.Find<QComboBox>("CBInversor")->currentText());
        QCOMPARE(check->findChild<QLabel*>("Modulo")->text(), w.main.Find<QComboBox>("CBModulo")->currentText());

        const QStringList results = w.main.Results();
        QCOMPARE(results, (QStringList{"6", "10", "2", "10"}));
        const std::pair<const char*, QString> boxes[] = {
            {"TambMin", "-10"}, {"TambMax", "38.75"}, {"Noct", ""},        {"Serie", results[1]},
            {"Ramales", "1"},   {"SeguidoresUsados", "2"}, {"Ki", "1.25"}, {"Seguidores", ""},
            {"CorrienteSeguidor", ""}, {"IscSeguidor", ""}, {"Fusible", ""}};
        for (const auto& [name, text] : boxes) QCOMPARE(BoxOf(*check, name)->text(), text);
        QCOMPARE(BoxOf(*check, "Noct")->placeholderText(), "45");
        QCOMPARE(BoxOf(*check, "Seguidores")->placeholderText(), "2");
        QCOMPARE(BoxOf(*check, "CorrienteSeguidor")->placeholderText(), "6");
        QCOMPARE(NoteOf(*check, "Noct")->text(), "supuesto: 45 °C");
        QVERIFY(NoteOf(*check, "CorrienteSeguidor")->text().startsWith("estimación"));

        const InstallationReport& report = check->Report();
        QCOMPARE(report.cellMinC, -10.0);
        QCOMPARE(report.cellMaxC, 70.0);
        QVERIFY(report.sizingRun);
        const SizingDisplay sizing = DisplaySizing(report.sizing);
        QCOMPARE((QStringList{FromWindows1252(sizing.seriesMinText), FromWindows1252(sizing.seriesMaxText),
                              FromWindows1252(sizing.parallelMaxText), FromWindows1252(sizing.panelsMaxText)}),
                 results);

        QTest::keyClick(&w.main.window, Qt::Key_F3);
        QCOMPARE(w.main.window.findChildren<TFInstallationCheck*>().size(), 1);
        QVERIFY(QTest::qWaitForWindowActive(check));
        QPointer<TFInstallationCheck> open = check;
        QTest::keyClick(BoxOf(*check, "Serie"), Qt::Key_Escape);
        QTRY_VERIFY(open.isNull());  // closed and gone
        QVERIFY(w.main.window.isVisible());
    }

    // The check is offered in the context menu of the results block, each
    // of its labels included, and last in the lists' menu of the own
    // components, which the program's window always has.
    void contextMenusOpenTheCheck_data() {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QStringList>("entries");
        const QStringList ownEntries{"Componentes propios…\tCtrl+Mayús+C", "", "Importar archivo PVsyst…", "",
                                     kMenuEntry};
        QStringList inverters = ownEntries, modules = ownEntries;
        inverters[1] = "Añadir inversor…";
        modules[1] = "Añadir módulo…";
        QTest::newRow("CBInversor") << "CBInversor" << inverters;
        QTest::newRow("CBModulo") << "CBModulo" << modules;
        for (const char* name : {"Bevel1", "Label3", "LMinimo", "LPaneles"})
            QTest::newRow(name) << QString::fromLatin1(name) << QStringList{kMenuEntry};
    }
    void contextMenusOpenTheCheck() {
        QFETCH(QString, widget);
        QFETCH(QStringList, entries);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        OwnStore store(folder.path());
        store.Load();
        TFPrincipal window(store);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* target = window.findChild<QWidget*>(widget);
        QVERIFY(target);
        MenuAnswerer answerer;
        const QPoint at(2, 2);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &event);
        QCOMPARE(answerer.menus.size(), 1);
        QCOMPARE(answerer.menus[0], entries);
        QTRY_VERIFY(window.findChild<TFInstallationCheck*>() && window.findChild<TFInstallationCheck*>()->isVisible());
        // Those who do not see the menu hear the key with the results block.
        QVERIFY(window.findChild<QWidget*>("Bevel1")->accessibleDescription().contains("F3: comprobación"));
    }

    // The default pair, one string on each of its two trackers: the sizing
    // gives two strings, the inverter's 6 A a tracker takes less than one
    // string's MPP current (aviso), and the short-circuit rating per
    // tracker is sin dato until typed. Each verdict shows in words with its
    // picture.
    void defaultPairNeedsTheTrackersRating() {
        MainWindow w;
        QVERIFY(w.main.Show());
        TFInstallationCheck* check = w.OpenCheck();
        QVERIFY(check);
        QCOMPARE(VerdictOf(*check, CheckId::ImpTracker), Verdict::Warning);
        QCOMPARE(VerdictOf(*check, CheckId::IscTracker), Verdict::NoData);
        QCOMPARE(Row(*check, CheckId::ImpTracker).mid(0, 2), (QStringList{"aviso", Title(CheckId::ImpTracker)}));
        QCOMPARE(Row(*check, CheckId::IscTracker), (QStringList{"sin dato", Title(CheckId::IscTracker), "—", "—"}));
        for (int i = 0; i < kCheckCount; ++i) {
            const auto id = static_cast<CheckId>(i);
            QVERIFY2(VerdictOf(*check, id).has_value(), qPrintable(Title(id)));
            QCOMPARE(Row(*check, id)[0], Word(*VerdictOf(*check, id)));
            QVERIFY2(RowHasPicture(*check, id), qPrintable(Title(id)));
        }
        // The first check that is not correcto is selected, its sentence below.
        auto* list = check->findChild<QTreeWidget*>("Comprobaciones");
        const int selected = list->indexOfTopLevelItem(list->currentItem());
        QVERIFY(VerdictOf(*check, static_cast<CheckId>(selected)) != Verdict::Correct);
        QVERIFY(check->findChild<QLabel*>("Explicacion")->text().contains(
            QString::fromStdString(check->Report().checks[static_cast<std::size_t>(selected)].sentence)));

        TypeInto(BoxOf(*check, "IscSeguidor"), "15");
        QCOMPARE(VerdictOf(*check, CheckId::IscTracker), Verdict::Correct);
        QCOMPARE(Row(*check, CheckId::IscTracker)[0], "correcto");
        QCOMPARE(Row(*check, CheckId::IscTracker)[3], "máx. 15 A");
        TypeInto(BoxOf(*check, "IscSeguidor"), "5");
        QCOMPARE(VerdictOf(*check, CheckId::IscTracker), Verdict::Wrong);
        QCOMPARE(Row(*check, CheckId::IscTracker)[0], "incorrecto");
        QVERIFY(check->findChild<QLabel*>("Resumen")->text().contains("no se debe montar"));
        TypeInto(BoxOf(*check, "IscSeguidor"), "");
        QCOMPARE(VerdictOf(*check, CheckId::IscTracker), Verdict::NoData);
    }

    // Typing changes the verdicts at once; a figure that cannot be used
    // shows its fault beside its box (without the field's name, which the
    // box's caption says), and the checks that need it show no verdict.
    void typingChangesTheVerdicts_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<CheckId>("id");
        QTest::addColumn<QString>("shown");   // the verdict's words in the list
        QTest::addColumn<QString>("fault");   // beside the box; empty for none
        QTest::newRow("30 in series: above the inverter's voltage")
            << "Serie" << "30" << CheckId::VocMax << "incorrecto" << "";
        QTest::newRow("30 in series: above the module's voltage")
            << "Serie" << "30" << CheckId::VocModule << "incorrecto" << "";
        QTest::newRow("3 trackers used of 2") << "SeguidoresUsados" << "3" << CheckId::Trackers << "incorrecto" << "";
        QTest::newRow("10 A a tracker: one string's current fits")
            << "CorrienteSeguidor" << "10" << CheckId::ImpTracker << "correcto" << "";
        QTest::newRow("a series of none") << "Serie" << "0" << CheckId::VocMax << "—"
                                          << "debe ser un número entero mayor que cero";
        QTest::newRow("half a string") << "Ramales" << "1.5" << CheckId::IscTracker << "—"
                                       << "debe ser un número entero mayor que cero";
        QTest::newRow("a record low below -50 °C") << "TambMin" << "-60" << CheckId::VocMax << "—"
                                                  << "debe estar entre -50 y 100 °C";
        QTest::newRow("not a number") << "TambMax" << "abc" << CheckId::VmpMin << "—" << "no es un número";
        QTest::newRow("KI above 2") << "Ki" << "2.5" << CheckId::Fuses << "—" << "debe estar entre 1 y 2";
    }
    void typingChangesTheVerdicts() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(CheckId, id);
        QFETCH(QString, shown);
        QFETCH(QString, fault);
        MainWindow w;
        QVERIFY(w.main.Show());
        TFInstallationCheck* check = w.OpenCheck();
        QVERIFY(check);
        const QString before = Row(*check, id)[0];
        QVERIFY2(before != shown, qPrintable(before));
        TypeInto(BoxOf(*check, box.toLatin1().constData()), text);
        QCOMPARE(Row(*check, id)[0], shown);
        QCOMPARE(RowHasPicture(*check, id), shown != "—");
        const QString note = NoteOf(*check, box.toLatin1().constData())->text();
        if (fault.isEmpty()) {
            QVERIFY(check->Report().faults.empty());
        } else {
            QCOMPARE(note, fault);
            QCOMPARE(check->Report().faults.size(), std::size_t{1});
            QVERIFY(BoxOf(*check, box.toLatin1().constData())->accessibleDescription().startsWith(fault));
        }
        // Mended, the check comes back as it was.
        TypeInto(BoxOf(*check, box.toLatin1().constData()), BoxOf(*check, box.toLatin1().constData())->placeholderText());
    }

    // While open it follows the main window: its pair, and every box the
    // user has not typed in. A box typed in keeps the user's figure; the
    // extra data belong to their entry and start again with another.
    void followsTheMainWindow() {
        MainWindow w;
        QVERIFY(w.main.Show());
        TFInstallationCheck* check = w.OpenCheck();
        QVERIFY(check);
        TypeInto(BoxOf(*check, "Ramales"), "2");
        TypeInto(BoxOf(*check, "Fusible"), "15");
        TypeInto(BoxOf(*check, "Seguidores"), "1");
        QCOMPARE(BoxOf(*check, "SeguidoresUsados")->text(), "1");  // every tracker, still following

        w.main.Find<QLineEdit>("Emin")->setText("-20");
        QCOMPARE(BoxOf(*check, "TambMin")->text(), "-20");
        QCOMPARE(check->Report().cellMinC, -20.0);
        QCOMPARE(BoxOf(*check, "Serie")->text(), w.main.Results()[1]);
        QCOMPARE(BoxOf(*check, "Ramales")->text(), "2");

        auto* modules = w.main.Find<QComboBox>("CBModulo");
        modules->setCurrentIndex(modules->currentIndex() + 1);
        QCOMPARE(check->findChild<QLabel*>("Modulo")->text(), modules->currentText());
        QCOMPARE(BoxOf(*check, "Fusible")->text(), "");
        QCOMPARE(BoxOf(*check, "Seguidores")->text(), "1");  // the inverter is the same

        auto* inverters = w.main.Find<QComboBox>("CBInversor");
        inverters->setCurrentIndex(inverters->currentIndex() + 1);
        QCOMPARE(check->findChild<QLabel*>("Inversor")->text(), inverters->currentText());
        QCOMPARE(BoxOf(*check, "Seguidores")->text(), "");
        QCOMPARE(BoxOf(*check, "Ramales")->text(), "2");
        QCOMPARE(check->Text(), ExpectedText(*check, w.main, '.'));
    }

    // An own entry brings the extra data kept with it, which the boxes show
    // and the site and layout follow (its NOCT of 44 °C: an ambient of 40 °C
    // heats the cells to the main window's 70 °C; its 3 trackers all used);
    // a built-in entry chosen after it starts empty again.
    void ownEntriesBringTheirExtraData() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        OwnStore store(folder.path());
        store.Load();
        const CatalogueView builtIn = BuiltInCatalogue();
        InverterRecord inverter = builtIn.inverters[0];
        std::snprintf(inverter.model, sizeof inverter.model, "%s", "Prueba tres seguidores");
        ModuleRecord module = builtIn.modules[0];
        std::snprintf(module.model, sizeof module.model, "%s", "Prueba bifacial");
        QString error;
        QVERIFY2(store.Add(inverter, InverterExtras{3.0, 13.0, 20.0}, &error), qPrintable(error));
        QVERIFY2(store.Add(module, ModuleExtras{44.0, 20.0, true}, &error), qPrintable(error));
        TFPrincipal window(store);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* inverters = window.findChild<QComboBox*>("CBInversor");
        auto* modules = window.findChild<QComboBox*>("CBModulo");
        inverters->setCurrentIndex(inverters->findText(OwnListText(ListText(inverter))));
        modules->setCurrentIndex(modules->findText(OwnListText(ListText(module))));
        QVERIFY(inverters->currentText().endsWith("(propio)") && modules->currentText().endsWith("(propio)"));
        QTest::keyClick(&window, Qt::Key_F3);
        TFInstallationCheck* check = window.findChild<TFInstallationCheck*>();
        QVERIFY(check);
        const std::pair<const char*, QString> boxes[] = {
            {"Seguidores", "3"}, {"CorrienteSeguidor", "13"}, {"IscSeguidor", "20"}, {"Noct", "44"},
            {"Fusible", "20"},   {"SeguidoresUsados", "3"},   {"TambMax", "40"}};
        for (const auto& [name, text] : boxes) QCOMPARE(BoxOf(*check, name)->text(), text);
        QVERIFY(check->findChild<QCheckBox*>("Bifacial")->isChecked());
        QCOMPARE(NoteOf(*check, "IscSeguidor")->text(), "del componente propio");
        QCOMPARE(check->Report().cellMaxC, 70.0);
        QVERIFY(!check->Report().noctAssumed);
        QCOMPARE(VerdictOf(*check, CheckId::Trackers), Verdict::Correct);

        inverters->setCurrentIndex(0);
        modules->setCurrentIndex(0);
        for (const char* name : {"Seguidores", "CorrienteSeguidor", "IscSeguidor", "Noct", "Fusible"})
            QCOMPARE(BoxOf(*check, name)->text(), QString());
        QVERIFY(!check->findChild<QCheckBox*>("Bifacial")->isChecked());
        QCOMPARE(VerdictOf(*check, CheckId::IscTracker), Verdict::NoData);
    }

    // A change of verdicts is spoken once a burst of keys ends, the latest
    // only: "15" typed in a burst went from sin dato through incorrecto (1 A)
    // to correcto, and only correcto is said.
    void verdictChangesAreSpokenOncePerBurst() {
        MainWindow w;
        QVERIFY(w.main.Show());
        TFInstallationCheck* check = w.OpenCheck();
        QVERIFY(check);
        QVERIFY(QTest::qWaitForWindowActive(check));
        auto* announcement = check->findChild<QWidget*>("Anuncio");
        QVERIFY(announcement);
        ShowCounter counter;
        announcement->installEventFilter(&counter);
        QLineEdit* box = BoxOf(*check, "IscSeguidor");
        box->setFocus();
        QTest::keyClicks(box, "15");
        QTRY_COMPARE_WITH_TIMEOUT(counter.shown, 1, 5000);
        QCOMPARE(announcement->accessibleName(), Title(CheckId::IscTracker) + ": correcto.");
        QTest::qWait(2 * QApplication::keyboardInputInterval());
        QCOMPARE(counter.shown, 1);
    }

    // Each field is reached by its accelerator; every box, the bifacial
    // box, the list and the buttons by Tab from the first box.
    void everyFieldIsReachedByTheKeyboard_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("widget");
        const std::pair<const char*, const char*> accelerators[] = {
            {"Alt+N", "TambMin"},           {"Alt+X", "TambMax"},          {"Alt+O", "Noct"},
            {"Alt+S", "Serie"},             {"Alt+R", "Ramales"},          {"Alt+U", "SeguidoresUsados"},
            {"Alt+K", "Ki"},                {"Alt+M", "Seguidores"},       {"Alt+E", "CorrienteSeguidor"},
            {"Alt+T", "IscSeguidor"},       {"Alt+F", "Fusible"},          {"Alt+L", "Comprobaciones"}};
        for (const auto& [keys, widget] : accelerators)
            QTest::newRow(keys) << QString::fromLatin1(keys) << QString::fromLatin1(widget);
    }
    void everyFieldIsReachedByTheKeyboard() {
        QFETCH(QString, keys);
        QFETCH(QString, widget);
        MainWindow w;
        QVERIFY(w.main.Show());
        TFInstallationCheck* check = w.OpenCheck();
        QVERIFY(check);
        QVERIFY(QTest::qWaitForWindowActive(check));
        check->findChild<QPushButton*>("Cerrar")->setFocus();
        QTest::keySequence(check, QKeySequence(keys));
        QCOMPARE(QApplication::focusWidget()->objectName(), widget);
    }
    void tabReachesEveryControl() {
        MainWindow w;
        QVERIFY(w.main.Show());
        TFInstallationCheck* check = w.OpenCheck();
        QVERIFY(check);
        QVERIFY(QTest::qWaitForWindowActive(check));
        BoxOf(*check, "TambMin")->setFocus();
        QStringList chain;
        for (int i = 0; i < 17; ++i) {
            chain << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(chain, (QStringList{"TambMin", "TambMax", "Noct", "Serie", "Ramales", "SeguidoresUsados", "Ki",
                                     "Seguidores", "CorrienteSeguidor", "IscSeguidor", "Fusible", "Bifacial",
                                     "Comprobaciones", "Copiar", "Imprimir", "GuardarPdf", "Cerrar"}));
        QCOMPARE(QApplication::focusWidget()->objectName(), "TambMin");  // round again
    }

    // "Copiar" puts the whole check on the clipboard: the text of the core's
    // check of what the boxes hold, here in the separator of a Spanish
    // desktop, which the boxes are read and written in.
    void copiesTheCheckInTheUsersSeparator() {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        MainWindow w;
        QVERIFY(w.main.Show());
        TFInstallationCheck* check = w.OpenCheck();
        QVERIFY(check);
        QCOMPARE(BoxOf(*check, "TambMax")->text(), "38,75");
        QCOMPARE(BoxOf(*check, "Ki")->text(), "1,25");
        TypeInto(BoxOf(*check, "Ki"), "1,5");
        TypeInto(BoxOf(*check, "IscSeguidor"), "20,5");
        check->findChild<QCheckBox*>("Bifacial")->setChecked(true);
        QCOMPARE(check->Report().ki, 1.5);
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(check->findChild<QPushButton*>("Copiar"), Qt::LeftButton);
        const QString copied = QGuiApplication::clipboard()->text();
        QCOMPARE(copied, ExpectedText(*check, w.main, ','));
        QCOMPARE(copied, check->Text());
        QVERIFY(copied.contains("Inversor: " + w.main.Find<QComboBox>("CBInversor")->currentText()));
        QVERIFY(copied.contains("KI: 1,5"));
    }

    // "Guardar PDF…" asks for a file in the Spanish dialog and writes a PDF
    // there (".pdf" added when the name has no extension) whose text reads
    // back as the check's, line for line. A file that cannot be written is
    // said so.
    void savesThePdf() {
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        QVERIFY2(!pdftotext.isEmpty(), "pdftotext (poppler-utils, scripts/install-deps test) is missing");
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        MainWindow w;
        QVERIFY(w.main.Show());
        TFInstallationCheck* check = w.OpenCheck();
        QVERIFY(check);
        TypeInto(BoxOf(*check, "SeguidoresUsados"), "3");  // an incorrecto among them

        QString caption;
        QTimer answer;
        answer.setInterval(5);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                caption = dialog->windowTitle();
                dialog->setDirectory(folder.path());
                dialog->selectFile(QStringLiteral("comprobación"));
                static_cast<QDialog*>(dialog)->accept();
            }
        });
        answer.start();
        QTest::mouseClick(check->findChild<QPushButton*>("GuardarPdf"), Qt::LeftButton);
        answer.stop();
        QCOMPARE(caption, "Guardar la comprobación en PDF");
        const QString path = folder.filePath(QStringLiteral("comprobación.pdf"));
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));

        QProcess reader;
        reader.start(pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
        QVERIFY(reader.waitForFinished(30000));
        QCOMPARE(reader.exitCode(), 0);
        const QString pdfText = Words(QString::fromUtf8(reader.readAllStandardOutput()));
        const QStringList lines = check->Text().split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(lines.size() > kCheckCount);
        for (const QString& line : lines) QVERIFY2(pdfText.contains(Words(line)), qPrintable(line));
        QVERIFY(pdfText.contains(Word(Verdict::Wrong)));

        ErrorDisplayWatcher errors;
        const std::optional<QString> refused = check->WritePdf(folder.filePath("no-existe/comprobación.pdf"));
        QVERIFY(refused.has_value());
        QVERIFY2(refused->startsWith("No se puede escribir"), qPrintable(*refused));
    }

    // "Imprimir" goes through the report's printing module: without a print
    // service it shows the same error display, and the window stays open.
    void printsThroughThePrintingModule() {
        MainWindow w;
        QVERIFY(w.main.Show());
        TFInstallationCheck* check = w.OpenCheck();
        QVERIFY(check);
        ErrorDisplayWatcher errors;
        QTest::mouseClick(check->findChild<QPushButton*>("Imprimir"), Qt::LeftButton);
        QTRY_COMPARE(errors.shown.size(), std::size_t{1});
        QCOMPARE(errors.shown[0].text, kNoPrintService);
        QVERIFY(check->isVisible());
    }
};

TESVANA_UI_TEST_MAIN(InstallationCheckTest)
#include "installation_check_test.moc"
