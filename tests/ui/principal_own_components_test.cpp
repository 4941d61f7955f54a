// The main window with the user's own entries: the lists (built-in entries,
// a separator, the own ones marked), the positions handed to the
// calculation and the report, the lists following the store's changes, the
// start-up's message about a file with faults, and the ways to the own
// components: the lists' context menu, Ctrl+Shift+C and files dropped on
// the window. Every store lives in a temporary folder.
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstring>
#include <optional>

#include "own/DisplayText.h"
#include "own/OwnStore.h"
#include "sizing/sizing_display.h"
#include "tests/support/harness.h"
#include "ui/ComponentForm.h"
#include "ui/Componentes.h"
#include "ui/FirstFrame.h"
#include "ui/OwnProblemsQuestion.h"

using namespace tesvana;

namespace {

// The built-in default pair under other names: own entries that must size
// exactly as the defaults do.
InverterRecord DefaultInverterAs(const char* model) {
    InverterRecord record = InverterCatalogue[148];
    FillText(record.maker, "Talesun");
    FillText(record.model, model);
    return record;
}
ModuleRecord DefaultModuleAs(const char* model) {
    ModuleRecord record = ModuleCatalogue[689];
    FillText(record.maker, "Talesun");
    FillText(record.model, model);
    return record;
}

bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

const QStringList kDefaultResults{"6", "10", "2", "10"};

// The program's window on a store, its calculation the real one, observed.
struct StoreWindow {
    explicit StoreWindow(const QString& folder) : store(folder) { store.Load(); }
    struct Run {
        SizingInputs inputs;
        CatalogueView tables;
    };
    OwnStore store;
    std::vector<Run> runs;
    TFPrincipal window{store, [this](const SizingInputs& inputs, SizingResult& result, const CatalogueView& tables,
                                     char separator) {
                           runs.push_back({inputs, tables});
                           return CalculateSizing(inputs, result, tables, separator);
                       }};
    bool Show() {
        window.show();
        return QTest::qWaitForWindowActive(&window);
    }
    QComboBox* Inverters() { return window.findChild<QComboBox*>("CBInversor"); }
    QComboBox* Modules() { return window.findChild<QComboBox*>("CBModulo"); }
    QStringList Results() {
        QStringList texts;
        for (const char* name : {"LMinimo", "LMaximo", "LRamas", "LPaneles"})
            texts << window.findChild<QLabel*>(name)->text();
        return texts;
    }
};

bool IsSeparator(const QComboBox* list, int index) {
    return list->itemData(index, Qt::AccessibleDescriptionRole).toString() == "separator";
}

const QString kTable = QStringLiteral(TESVANA_OWN_FIXTURES "/inversores.tsv");
const QString kLastOfTheTable = "Ondulería Sur OS 3K «mono» (propio)";

// Answers the menus and modal windows that open while it lives, and writes
// down each one it saw: "menu", or the window's class and object name.
class Answerer {
public:
    std::function<void(QMenu&)> onMenu = [](QMenu& menu) { menu.close(); };
    std::function<void(QWidget&)> onModal = [](QWidget& window) { window.close(); };
    QStringList seen;

    Answerer() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                if (menu == menu_) return;
                menu_ = menu;
                seen << "menu";
                onMenu(*menu);
            } else if (QWidget* modal = QApplication::activeModalWidget()) {
                if (modal == modal_) return;
                modal_ = modal;
                seen << QString::fromLatin1(modal->metaObject()->className()) + ":" + modal->objectName();
                onModal(*modal);
            }
        });
        timer_.start();
    }

private:
    QTimer timer_;
    QPointer<QMenu> menu_;
    QPointer<QWidget> modal_;
};

// Chooses the menu's entry at `row` as the keyboard does.
void Choose(QMenu& menu, int row) {
    menu.setActiveAction(menu.actions().at(row));
    QTest::keyClick(&menu, Qt::Key_Return);
}

void OpenContextMenu(QWidget* widget) {
    const QPoint at(5, 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
}

// Types a new inverter into the entry form and saves it.
void FillAndSave(TFComponentForm& form) {
    const std::vector<std::pair<std::string, QString>> values{
        {"maker", "Talesun"},        {"model", "TS-5000"},        {"maxDcPowerW", "5500"},
        {"nominalAcPowerW", "5000"}, {"auxFigure", "0"},          {"euroEfficiencyPct", "97.2"},
        {"mpptMinV", "90"},          {"mpptMaxV", "580"},         {"startVoltageV", "120"},
        {"maxDcVoltageV", "600"},    {"maxDcCurrentA", "22"},     {"inputCount", "2"}};
    for (const auto& [field, value] : values) {
        if (auto* box = qobject_cast<QLineEdit*>(form.Editor(field))) box->setText(value);
    }
    form.GuardarClick();
}

}  // namespace

class PrincipalOwnComponentsTest : public QObject {
    Q_OBJECT

    QTemporaryDir temp_;
    int folders_ = 0;
    QString NewFolder() { return temp_.filePath(QString::number(++folders_)); }

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(temp_.isValid());
    }

    // A store without own entries: the lists are the built-in ones, as
    // without a store.
    void withoutOwnEntriesTheListsAreAsBefore() {
        StoreWindow w(NewFolder());
        TFPrincipal plain;
        for (auto [own, builtIn] : {std::pair{w.Inverters(), plain.findChild<QComboBox*>("CBInversor")},
                                    std::pair{w.Modules(), plain.findChild<QComboBox*>("CBModulo")}}) {
            QCOMPARE(own->count(), builtIn->count());
            QCOMPARE(own->currentIndex(), builtIn->currentIndex());
            for (int i = 0; i < own->count(); i += 97) QCOMPARE(own->itemText(i), builtIn->itemText(i));
            QVERIFY(!IsSeparator(own, own->count() - 1));
        }
        QCOMPARE(w.Results(), kDefaultResults);
        QCOMPARE(w.window.Catalogue().inverters.data(), InverterCatalogue);
    }

    // As the program starts: the window shows with the built-in lists, and
    // the own entries join them once it has drawn its first frame, the
    // selection kept.
    void ownEntriesJoinAfterTheFirstFrame() {
        const QString folder = NewFolder();
        {
            OwnStore store(folder);
            store.Load();
            QString error;
            QVERIFY2(store.Add(DefaultModuleAs("M-330"), &error), qPrintable(error));
        }
        OwnStore store(folder);
        TFPrincipal window(store);
        auto* modules = window.findChild<QComboBox*>("CBModulo");
        const QString selected = modules->currentText();
        int loads = 0;
        AfterFirstFrame(window, [&] {
            ++loads;
            store.Load();
        });
        QTest::qWait(20);
        QCOMPARE(loads, 0);  // not before the window is shown
        QCOMPARE(modules->count(), int(kModuleCount));
        window.show();
        QTRY_COMPARE(loads, 1);
        QCOMPARE(modules->count(), int(kModuleCount) + 2);
        QCOMPARE(modules->currentText(), selected);
        window.update();
        QTest::qWait(1100);  // later frames and the fallback run nothing more
        QCOMPARE(loads, 1);
    }

    // Own entries follow a separator, marked, in file order; past the
    // separator the calculation and the report get the table position.
    void ownEntriesAreListedAndCalculated() {
        const QString folder = NewFolder();
        {
            OwnStore store(folder);
            store.Load();
            QString error;
            QVERIFY2(store.Add(DefaultInverterAs("Uno"), &error), qPrintable(error));
            QVERIFY2(store.Add(DefaultInverterAs("Dos"), &error), qPrintable(error));
            QVERIFY2(store.Add(DefaultModuleAs("M-330"), &error), qPrintable(error));
        }
        StoreWindow w(folder);
        QComboBox* inverters = w.Inverters();
        QComboBox* modules = w.Modules();
        QCOMPARE(inverters->count(), int(kInverterCount) + 3);
        QCOMPARE(modules->count(), int(kModuleCount) + 2);
        for (int i : {0, 148, int(kInverterCount) - 1})
            QCOMPARE(inverters->itemText(i), FromWindows1252(ListText(InverterCatalogue[i])));
        QVERIFY(IsSeparator(inverters, int(kInverterCount)));
        QVERIFY(IsSeparator(modules, int(kModuleCount)));
        QCOMPARE(inverters->itemText(int(kInverterCount) + 1), "Talesun Uno (propio)");
        QCOMPARE(inverters->itemText(int(kInverterCount) + 2), "Talesun Dos (propio)");
        QCOMPARE(modules->itemText(int(kModuleCount) + 1), "Talesun M-330 (propio)");
        QCOMPARE(inverters->currentIndex(), 148);
        QCOMPARE(modules->currentIndex(), 689);
        QCOMPARE(w.runs.back().inputs.inverterIndex, 148);

        // The built-in pair under own names sizes as the built-in pair does.
        inverters->setCurrentIndex(int(kInverterCount) + 2);
        modules->setCurrentIndex(int(kModuleCount) + 1);
        QCOMPARE(w.runs.back().inputs.inverterIndex, int(kInverterCount) + 1);
        QCOMPARE(w.runs.back().inputs.moduleIndex, int(kModuleCount));
        QCOMPARE(w.runs.back().tables.inverters.size(), kInverterCount + 2);
        QCOMPARE(w.Results(), kDefaultResults);
        QVERIFY(w.window.findChild<QToolButton*>("SpeedButton1")->isEnabled());
        QCOMPARE(w.window.Result().inverterIndex, int(kInverterCount) + 1);
        QCOMPARE(ListText(w.window.Catalogue().inverters[w.window.Result().inverterIndex]), "Talesun Dos");
        QCOMPARE(ListText(w.window.Catalogue().modules[w.window.Result().moduleIndex]), "Talesun M-330");
        // The last built-in entry is still its own position.
        inverters->setCurrentIndex(int(kInverterCount) - 1);
        QCOMPARE(w.runs.back().inputs.inverterIndex, int(kInverterCount) - 1);
    }

    // A change of the store fills the lists again: the selection stays on
    // its entry wherever that now stands, a removed one gives way to the
    // default, and each change is one recalculation.
    void listsFollowTheStore() {
        StoreWindow w(NewFolder());
        QString error;
        w.runs.clear();
        QVERIFY(w.store.Add(DefaultInverterAs("Uno"), &error));
        QCOMPARE(w.runs.size(), std::size_t{1});
        QCOMPARE(w.Inverters()->count(), int(kInverterCount) + 2);
        QCOMPARE(w.Inverters()->currentIndex(), 148);

        QVERIFY(w.store.Add(DefaultInverterAs("Dos"), &error));
        w.Inverters()->setCurrentIndex(int(kInverterCount) + 2);  // "Dos"
        w.runs.clear();
        QVERIFY(w.store.Remove(OwnKind::Inverters, "Talesun Uno", &error));
        QCOMPARE(w.runs.size(), std::size_t{1});
        QCOMPARE(w.Inverters()->currentText(), "Talesun Dos (propio)");
        QCOMPARE(w.Inverters()->currentIndex(), int(kInverterCount) + 1);
        QCOMPARE(w.runs.back().inputs.inverterIndex, int(kInverterCount));
        QCOMPARE(ListText(w.runs.back().tables.inverters[kInverterCount]), "Talesun Dos");

        // Its values changed under the same name: kept, and calculated anew.
        InverterRecord edited = DefaultInverterAs("Dos");
        edited.maxDcCurrentA *= 2;
        QVERIFY(w.store.Replace("Talesun Dos", edited, &error));
        QCOMPARE(w.Inverters()->currentText(), "Talesun Dos (propio)");
        QCOMPARE(w.runs.back().tables.inverters[kInverterCount].maxDcCurrentA, edited.maxDcCurrentA);
        SizingResult expected;
        const SizingDisplay display = CalculateSizing(w.runs.back().inputs, expected, w.store.View());
        QCOMPARE(w.Results()[2], QString::fromStdString(display.parallelMaxText));
        QVERIFY(w.Results()[2] != kDefaultResults[2]);

        // The last own entry gone: the default, and no separator left.
        w.runs.clear();
        QVERIFY(w.store.Remove(OwnKind::Inverters, "Talesun Dos", &error));
        QCOMPARE(w.runs.size(), std::size_t{1});
        QCOMPARE(w.Inverters()->count(), int(kInverterCount));
        QCOMPARE(w.Inverters()->currentIndex(), 148);
        QCOMPARE(w.Results(), kDefaultResults);
        QCOMPARE(w.window.Catalogue().inverters.data(), InverterCatalogue);
    }

    // After the start-up, one message names the faults of the own files and
    // asks whether the bad lines are kept (the default) or dropped.
    void theStartUpNamesFaultyFiles_data() {
        QTest::addColumn<int>("badRows");
        QTest::addColumn<bool>("drop");
        QTest::newRow("one, kept") << 1 << false;
        QTest::newRow("seven, dropped") << 7 << true;
    }
    void theStartUpNamesFaultyFiles() {
        QFETCH(int, badRows);
        QFETCH(bool, drop);
        const QString folder = NewFolder();
        QVERIFY(QDir().mkpath(folder));
        QByteArray table = QByteArray::fromStdString(WriteInverterTable(std::vector{DefaultInverterAs("Bueno")}));
        for (int i = 0; i < badRows; ++i) table += "Talesun\tMalo\n";
        QVERIFY(WriteAll(folder + "/inversores.tsv", table));
        StoreWindow w(folder);
        QCOMPARE(w.Inverters()->count(), int(kInverterCount) + 2);

        QString text;
        QString defaultButton;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            text = box->text();
            defaultButton = box->defaultButton()->text();
            for (QAbstractButton* button : box->buttons()) {
                if (button->text().remove('&').startsWith(drop ? "Descartar" : "Dejar")) button->click();
            }
        });
        AskAboutOwnProblems(w.store, &w.window);
        QVERIFY2(text.contains("«" + QDir::toNativeSeparators(folder) + "/inversores.tsv», línea 3"), qPrintable(text));
        QCOMPARE(text.count("», línea "), std::min(badRows, 5));
        QCOMPARE(text.contains("y 2 más"), badRows == 7);
        QCOMPARE(defaultButton, "&Dejarlas como están");
        QCOMPARE(w.store.Writable(OwnKind::Inverters), drop);
        QVERIFY(w.store.Writable(OwnKind::Modules));

        // Nothing to say: no message.
        StoreWindow good(NewFolder());
        bool shown = false;
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = true;
                box->reject();
            }
        });
        AskAboutOwnProblems(good.store, &good.window);
        QTest::qWait(10);
        QVERIFY(!shown);
    }

    // --- The ways to the own components -----------------------------------

    // Each list's context menu: the window on the list's kind, a new entry
    // of its kind (selected once saved), and importing files (the last one
    // imported selected).
    void contextMenu_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("row");
        QTest::newRow("inverters, the window") << "CBInversor" << 0;
        QTest::newRow("modules, the window") << "CBModulo" << 0;
        QTest::newRow("inverters, a new one") << "CBInversor" << 1;
        QTest::newRow("modules, a new one, cancelled") << "CBModulo" << 1;
        QTest::newRow("inverters, import") << "CBInversor" << 2;
    }
    void contextMenu() {
        QFETCH(QString, list);
        QFETCH(int, row);
        const bool inverters = list == "CBInversor";
        StoreWindow w(NewFolder());
        QVERIFY(w.Show());
        QStringList entries;
        std::optional<OwnKind> tab;
        QStringList filters;
        Answerer answerer;
        answerer.onMenu = [&](QMenu& menu) {
            for (const QAction* action : menu.actions()) entries << action->text();
            Choose(menu, row);
        };
        answerer.onModal = [&](QWidget& window) {
            if (auto* components = qobject_cast<TFComponentes*>(&window)) {
                tab = components->CurrentKind();
                components->reject();
            } else if (auto* form = qobject_cast<TFComponentForm*>(&window)) {
                if (inverters) {
                    FillAndSave(*form);
                } else {
                    form->reject();
                }
            } else if (auto* dialog = qobject_cast<QFileDialog*>(&window)) {
                filters = dialog->nameFilters();
                QVERIFY(dialog->fileMode() == QFileDialog::ExistingFiles);
                dialog->setDirectory(QFileInfo(kTable).path());
                dialog->selectFile(QFileInfo(kTable).fileName());
                static_cast<QDialog*>(dialog)->accept();  // what its Open button does
            } else if (auto* box = qobject_cast<QMessageBox*>(&window)) {
                box->accept();
            }
        };
        QComboBox* combo = list == "CBInversor" ? w.Inverters() : w.Modules();
        OpenContextMenu(combo);
        QCOMPARE(entries, (QStringList{"Componentes propios…\tCtrl+Mayús+C",
                                       inverters ? "Añadir inversor…" : "Añadir módulo…",
                                       "Importar archivo PVsyst…", "", "Comprobación de la instalación…\tF3"}));
        switch (row) {
            case 0:
                QCOMPARE(answerer.seen, (QStringList{"menu", "TFComponentes:FComponentes"}));
                QVERIFY(tab.has_value());
                QCOMPARE(*tab, inverters ? OwnKind::Inverters : OwnKind::Modules);
                break;
            case 1:
                QCOMPARE(answerer.seen.value(0), "menu");
                QVERIFY2(answerer.seen.value(1).startsWith("TFComponentForm:"), qPrintable(answerer.seen.join(", ")));
                if (inverters) {
                    QCOMPARE(w.store.Inverters().size(), std::size_t{1});
                    QCOMPARE(combo->currentText(), "Talesun TS-5000 (propio)");
                    QCOMPARE(w.runs.back().inputs.inverterIndex, int(kInverterCount));
                } else {
                    QVERIFY(w.store.Modules().empty());
                    QCOMPARE(combo->currentIndex(), 689);
                }
                break;
            default:
                QCOMPARE(filters, (QStringList{"Archivos PVsyst (*.PAN *.pan *.OND *.ond)", "Tablas (*.tsv)",
                                               "Todos (*)"}));
                QCOMPARE(answerer.seen.back(), "QMessageBox:ResumenImportacion");
                QCOMPARE(w.store.Inverters().size(), std::size_t{2});
                QCOMPARE(combo->currentText(), kLastOfTheTable);
                QCOMPARE(w.runs.back().inputs.inverterIndex, int(kInverterCount) + 1);
        }
    }

    // Ctrl+Shift+C opens the window on the kind of the list that has the
    // focus; the lists' accessible descriptions say so, and no tooltip
    // joins the window's six hints.
    void theShortcut() {
        StoreWindow w(NewFolder());
        QVERIFY(w.Show());
        for (QComboBox* list : {w.Inverters(), w.Modules()}) {
            QVERIFY(list->toolTip().isEmpty());
            QVERIFY2(list->accessibleDescription().endsWith(". Ctrl+Mayús+C: componentes propios"),
                     qPrintable(list->accessibleDescription()));
        }
        for (const auto& [list, kind] : {std::pair{w.Modules(), OwnKind::Modules},
                                         std::pair{w.Inverters(), OwnKind::Inverters}}) {
            // Active again after the window it opened before.
            w.window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w.window));
            list->setFocus();
            std::optional<OwnKind> tab;
            Answerer answerer;
            answerer.onModal = [&](QWidget& window) {
                if (auto* components = qobject_cast<TFComponentes*>(&window)) tab = components->CurrentKind();
                window.close();
            };
            QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(answerer.seen, QStringList{"TFComponentes:FComponentes"});
            QVERIFY(tab.has_value());
            QCOMPARE(*tab, kind);
        }
    }

    // Without a store (the tests' window on a fixture catalogue) there is no
    // menu, shortcut, tooltip or drop.
    void withoutAStoreNothingLeadsToThem() {
        tesvana::testing::WindowUnderTest w;
        QVERIFY(w.Show());
        Answerer answerer;
        QTest::keyClick(w.Find<QComboBox>("CBInversor"), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        OpenContextMenu(w.Find<QComboBox>("CBModulo"));
        QTest::qWait(50);
        QCOMPARE(answerer.seen, QStringList());
        QVERIFY(w.Find<QComboBox>("CBInversor")->toolTip().isEmpty());
        QVERIFY(!w.window.acceptDrops());
    }

    // Component files dropped on the window are imported, others left out;
    // the last entry imported is selected.
    void droppedFilesAreImported() {
        StoreWindow w(NewFolder());
        QVERIFY(w.Show());
        QVERIFY(w.window.acceptDrops());
        QTemporaryDir dir;
        const QString other = dir.filePath("notas.txt");
        QVERIFY(WriteAll(other, "x"));

        QMimeData onlyOther;
        onlyOther.setUrls({QUrl::fromLocalFile(other)});
        QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &onlyOther, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w.window, &refused);
        QVERIFY(!refused.isAccepted());

        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(other), QUrl::fromLocalFile(kTable)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w.window, &enter);
        QVERIFY(enter.isAccepted());
        QString summary;
        Answerer answerer;
        answerer.onModal = [&](QWidget& window) {
            if (auto* box = qobject_cast<QMessageBox*>(&window)) summary = box->text();
            window.close();
        };
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w.window, &drop);
        QVERIFY(drop.isAccepted());
        QTRY_COMPARE(answerer.seen, QStringList{"QMessageBox:ResumenImportacion"});
        QVERIFY2(summary.contains("inversores.tsv") && !summary.contains("notas.txt"), qPrintable(summary));
        QCOMPARE(w.store.Inverters().size(), std::size_t{2});
        QCOMPARE(w.Inverters()->currentText(), kLastOfTheTable);
        QCOMPARE(ListText(w.window.Catalogue().inverters[w.window.Result().inverterIndex]),
                 ToWindows1252(kLastOfTheTable.chopped(int(std::strlen(" (propio)")))));
    }
};

TESVANA_UI_TEST_MAIN(PrincipalOwnComponentsTest)
#include "principal_own_components_test.moc"
