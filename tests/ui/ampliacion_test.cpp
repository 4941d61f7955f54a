// The report window: what "Más información" shows (the worked example's tree,
// expanded, bold roots, scrolled to the top), its modal life from the click
// to its destruction, its layout, the keyboard (Enter, Escape, accelerators),
// copying, and printing without a printer or without the printing module.
//
// The main window runs on the worked example's inverter and module at -10
// and 70 °C. CTest points libcups at a scheduler that does not exist and
// clears PRINTER and LPDEST, so there is never a default printer here;
// printing itself is tested through CUPS by print_cups.sh.
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QKeySequence>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryFile>
#include <QToolButton>
#include <QTreeWidget>
#include <QStyle>
#include <functional>
#include <set>
#include <tuple>

#include "own/DisplayText.h"
#include "sizing/sizing_display.h"
#include "tests/support/harness.h"
#include "tests/support/report_fixture.h"
#include "ui/Ampliacion.h"
#include "ui/Look.h"

using namespace tesvana;
using tesvana::testing::ErrorDisplayWatcher;
using tesvana::testing::WindowUnderTest;

namespace {

const InverterRecord kInverters[] = {report_testing::DefaultInverter()};
const ModuleRecord kModules[] = {report_testing::DefaultModule()};
CatalogueView WorkedExample() { return CatalogueView{kInverters, kModules}; }

// CUPS_SERVER names a socket nobody listens on (CMakeLists.txt).
const QString kNoPrintService = QStringLiteral(
    "No se puede imprimir el informe: el servicio de impresión no está en marcha o no responde. "
    "Compruebe que el servicio de impresión (CUPS) está activo, o pida ayuda a quien administre el equipo.");

// One line of the tree as the user sees it.
struct Line {
    QString text;
    int depth;
    bool bold;
    bool expanded;
    bool operator==(const Line&) const = default;
};

std::vector<Line> Snapshot(const QTreeWidget* tree) {
    std::vector<Line> lines;
    const std::function<void(QTreeWidgetItem*, int)> add = [&](QTreeWidgetItem* item, int depth) {
        lines.push_back({item->text(0), depth, item->font(0).bold(), item->childCount() > 0 && item->isExpanded()});
        for (int i = 0; i < item->childCount(); ++i) add(item->child(i), depth + 1);
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i) add(tree->topLevelItem(i), 0);
    return lines;
}

// The worked example's tree: roots bold and expanded, details regular.
std::vector<Line> ExpectedTree() {
    using namespace report_testing;
    std::vector<Line> lines;
    const std::pair<const char*, const std::vector<std::string>*> sections[] = {
        {"Inversor", &kDefaultInverterLines}, {"Módulo"_w1252, &kDefaultModuleLines}, {"Conjunto", &kDefaultArrayLines}};
    for (const auto& [title, details] : sections) {
        lines.push_back({FromWindows1252(title), 0, true, true});
        for (const std::string& detail : *details) lines.push_back({FromWindows1252(detail), 1, false, false});
    }
    return lines;
}

// The clipboard text of a tree: an empty line before each root, two spaces
// before each detail line, every line ended by CR LF.
QString ExpectedCopy(const std::vector<Line>& tree) {
    QString text;
    for (const Line& line : tree)
        text += (line.depth == 0 ? QStringLiteral("\r\n") : QStringLiteral("  ")) + line.text + QStringLiteral("\r\n");
    return text;
}

QString Dump(const std::vector<Line>& lines) {
    QStringList rows;
    for (const Line& line : lines)
        rows << QStringLiteral("%1%2%3%4")
                    .arg(QString(line.depth * 2, ' '), line.text, line.bold ? " [bold]" : "",
                         line.expanded ? " [expanded]" : "");
    return rows.join('\n');
}

// The widest report line of all the built-in pairs at -10 and 70 °C, in
// the tree's font, and a pair whose report holds it. The inverter's lines
// depend on the inverter alone, the module's on the module and the two
// temperatures, "Conjunto" on the results and the module's nominal power:
// so every line of every pair is built once, without building 266,445 trees.
struct WidestLine {
    QString text;
    int width = -1;
    std::size_t inverter = 0, module = 0;
};
WidestLine FindWidestLine(const QFontMetrics& metrics) {
    const CatalogueView catalogue = BuiltInCatalogue();
    WidestLine widest;
    SizingResult result;
    const auto run = [&](std::size_t inverter, std::size_t module) {
        SizingInputs inputs;
        inputs.inverterIndex = static_cast<std::int32_t>(inverter);
        inputs.moduleIndex = static_cast<std::int32_t>(module);
        inputs.tMinText = "-10";
        inputs.tMaxText = "70";
        return CalculateSizing(inputs, result, catalogue, '.').moreInfoEnabled;
    };
    const auto note = [&](const ReportSection& section, std::size_t inverter, std::size_t module) {
        for (const std::string& line : section.lines) {
            const QString text = FromWindows1252(line);
            if (const int width = metrics.horizontalAdvance(text); width > widest.width) widest = {text, width, inverter, module};
        }
    };
    const auto report = [&](std::size_t inverter, std::size_t module) {
        return BuildReportTree(catalogue.inverters[inverter], catalogue.modules[module], result);
    };
    std::set<std::tuple<double, double, double, double, double>> arrays;
    for (std::size_t i = 0; i < catalogue.inverters.size(); ++i) {
        for (std::size_t m = 0; m < catalogue.modules.size(); ++m) {
            if (!run(i, m)) continue;
            if (m == 0 || !run(i, 0)) { run(i, m); note(report(i, m).inverter, i, m); }
            if (arrays.emplace(result.seriesMin, result.seriesMax, result.parallelMax, result.panelsMax,
                               catalogue.modules[m].nominalPowerW).second)
                note(report(i, m).array, i, m);
        }
    }
    // The module's lines with one inverter that takes every usable module.
    const std::size_t inverter = widest.inverter;
    for (std::size_t m = 0; m < catalogue.modules.size(); ++m)
        if (run(inverter, m)) note(report(inverter, m).module, inverter, m);
    return widest;
}

// Clicks "Más información" and runs `whileOpen` once the report window is
// shown, active and modal, inside its modal loop. The window is closed
// afterwards if `whileOpen` left it open. Returns whether it ever opened.
bool WhileReportOpen(WindowUnderTest& w, const std::function<void(TFAmpliacion&)>& whileOpen) {
    bool opened = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (opened || FAmpliacion == nullptr || QApplication::activeModalWidget() != FAmpliacion) return;
        opened = true;
        poll.stop();
        if (!QTest::qWaitFor([] { return QApplication::activeWindow() == FAmpliacion; }))
            qWarning("the report window did not become active");
        whileOpen(*FAmpliacion);
        if (FAmpliacion->isVisible()) FAmpliacion->close();
    });
    // A window that never opens, or never closes, must not hang the test.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    guard.start(20000);
    poll.start();
    w.Find<QToolButton>("SpeedButton1")->click();  // returns when the window has closed
    return opened;
}

// A click through the window system, which holds it back from a window
// that a modal one blocks (a click on the widget itself would not be).
void ClickAsTheDesktopDoes(QWidget* widget) {
    QWidget* window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, widget->rect().center()));
}

template <typename Widget>
Widget* Child(QWidget& window, const char* name) {
    return window.findChild<Widget*>(QString::fromLatin1(name));
}

// Whether a picture is drawn in greys only (and is not empty).
bool OnlyGrey(const QImage& image) {
    bool drawn = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() == 0) continue;
            drawn = true;
            if (c.red() != c.green() || c.green() != c.blue()) return false;
        }
    }
    return drawn;
}

}  // namespace

class AmpliacionTest : public QObject {
    Q_OBJECT

private slots:
    // On a dark desktop theme the report keeps its own white page with black
    // text; the rest of the window follows the desktop.
    void darkDesktop() {
        const QPalette desktop = QApplication::palette();
        const auto restore = qScopeGuard([&] { QApplication::setPalette(desktop); });
        QPalette dark = desktop;
        for (const auto& [role, colour] : {std::pair{QPalette::Window, QColor(48, 48, 48)}, {QPalette::Base, QColor(30, 30, 30)},
                                           {QPalette::WindowText, QColor(230, 230, 230)}, {QPalette::Text, QColor(230, 230, 230)},
                                           {QPalette::Button, QColor(60, 60, 60)}})
            dark.setColor(role, colour);
        QApplication::setPalette(dark);

        TFAmpliacion window;
        window.SetReport(BuildReportTree(kInverters[0], kModules[0], SizingResult{}));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTreeWidget* tree = window.TreeView1();
        QCOMPARE(tree->palette().color(QPalette::Text), QColor(Qt::black));
        QCOMPARE(window.palette().color(QPalette::Window), QColor(48, 48, 48));
        // The tree's empty corner, as drawn: white.
        const QImage drawn = tree->viewport()->grab().toImage();
        QCOMPARE(QColor(drawn.pixel(drawn.width() - 3, drawn.height() - 3)), QColor(Qt::white));
    }

    // No line is ever cut: the widest line of every built-in pair is whole
    // in the window at its designed size, reached by scrolling sideways,
    // and every line is its own tooltip.
    void everyLineWhole() {
        const WidestLine widest = FindWidestLine(QFontMetrics(WindowFont()));
        const CatalogueView catalogue = BuiltInCatalogue();
        qInfo("widest line: %s (%s with %s)", qPrintable(widest.text),
              qPrintable(FromWindows1252(ListText(catalogue.inverters[widest.inverter]))),
              qPrintable(FromWindows1252(ListText(catalogue.modules[widest.module]))));
        SizingResult result;
        SizingInputs inputs{static_cast<std::int32_t>(widest.inverter), static_cast<std::int32_t>(widest.module), "-10", "70", false};
        QVERIFY(CalculateSizing(inputs, result, catalogue, '.').moreInfoEnabled);

        TFAmpliacion window;
        const QSize designed = window.size();
        window.SetReport(BuildReportTree(catalogue.inverters[widest.inverter], catalogue.modules[widest.module], result));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.size(), designed);
        QTreeWidget* tree = window.TreeView1();
        QCOMPARE(tree->textElideMode(), Qt::ElideNone);

        QTreeWidgetItem* item = nullptr;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            QCOMPARE((*it)->toolTip(0), (*it)->text(0));
            if ((*it)->text(0) == widest.text) item = *it;
        }
        QVERIFY(item);
        // The item's cell holds the whole text within the style's margins
        // (the delegate cuts what does not fit).
        const int margin = tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1;
        const int textWidth = tree->fontMetrics().horizontalAdvance(widest.text);
        QVERIFY2(tree->visualItemRect(item).width() - 2 * margin >= textWidth,
                 qPrintable(QStringLiteral("cell %1, text %2").arg(tree->visualItemRect(item).width()).arg(textWidth)));
        // Wider than the tree: a scroll bar, at the left when it opens, whose
        // far end shows the line's end.
        QScrollBar* sideways = tree->horizontalScrollBar();
        QVERIFY(sideways->isVisible());
        QVERIFY(sideways->maximum() > 0);
        QCOMPARE(sideways->value(), 0);
        sideways->setValue(sideways->maximum());
        QVERIFY(tree->visualItemRect(item).right() <= tree->viewport()->width());
        // A short line's selection still spans the tree's width.
        QVERIFY(tree->header()->sectionSize(0) >= tree->viewport()->width());
    }

    void init() { QApplication::clipboard()->clear(); }

    // --- Showing the report -------------------------------------------------

    void theReportAfterAClick() {
        WindowUnderTest w(WorkedExample());
        QVERIFY(w.Show());
        QPointer<TFAmpliacion> shown;
        std::vector<Line> tree;
        bool modal = false, blocksMain = false, designated = false, ownedByMain = false, startsAtTop = false,
             detailsWithoutFont = true;
        QString caption;
        const bool opened = WhileReportOpen(w, [&](TFAmpliacion& window) {
            shown = &window;
            designated = FAmpliacion == &window;
            ownedByMain = window.parent() == &w.window;
            caption = window.windowTitle();
            modal = window.isModal() && QApplication::activeModalWidget() == &window;
            // The main window takes no input: a click on its check box, as the
            // desktop delivers it, does nothing.
            auto* nominal = w.Find<QCheckBox>("CBPnom");
            ClickAsTheDesktopDoes(nominal);
            blocksMain = !nominal->isChecked() && w.runs.size() == 3;
            QTreeWidget* view = window.TreeView1();
            tree = Snapshot(view);
            startsAtTop = view->verticalScrollBar()->value() == 0 &&
                          view->itemAt(QPoint(view->indentation() + 4, 2)) == view->topLevelItem(0);
            // The bold is each root's own: no detail line carries a font.
            for (int r = 0; r < view->topLevelItemCount(); ++r) {
                for (int i = 0; i < view->topLevelItem(r)->childCount(); ++i)
                    detailsWithoutFont = detailsWithoutFont && !view->topLevelItem(r)->child(i)->data(0, Qt::FontRole).isValid();
            }
        });
        QVERIFY(opened);
        QVERIFY(designated);
        QVERIFY(ownedByMain);
        QCOMPARE(caption, "Información ampliada");
        QVERIFY2(Dump(tree) == Dump(ExpectedTree()), qPrintable(Dump(tree)));
        QVERIFY(tree == ExpectedTree());
        QVERIFY(detailsWithoutFont);
        QVERIFY(startsAtTop);
        QVERIFY(modal);
        QVERIFY(blocksMain);
        // Destroyed after closing, and no longer designated.
        QVERIFY(shown.isNull());
        QCOMPARE(FAmpliacion, nullptr);
        QVERIFY(w.window.findChildren<TFAmpliacion*>().isEmpty());
        // The main window takes input again.
        ClickAsTheDesktopDoes(w.Find<QCheckBox>("CBPnom"));
        QVERIFY(w.Find<QCheckBox>("CBPnom")->isChecked());
    }

    // Nothing carries over from one report to the next: the same inputs give
    // the same tree, never one with the lines twice.
    void aSecondClickGivesTheSameTree() {
        WindowUnderTest w(WorkedExample());
        QVERIFY(w.Show());
        std::vector<std::vector<Line>> trees;
        for (int click = 0; click < 2; ++click)
            QVERIFY(WhileReportOpen(w, [&](TFAmpliacion& window) { trees.push_back(Snapshot(window.TreeView1())); }));
        QCOMPARE(trees.size(), std::size_t{2});
        QVERIFY(trees[0] == ExpectedTree());
        QVERIFY(trees[1] == trees[0]);
    }

    // The numbers follow the user's decimal separator.
    void aCommaLocale() {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        WindowUnderTest w(WorkedExample());
        QLocale::setDefault(QLocale::c());
        QVERIFY(w.Show());
        QStringList texts;
        QVERIFY(WhileReportOpen(w, [&](TFAmpliacion& window) {
            for (const Line& line : Snapshot(window.TreeView1())) texts << line.text;
        }));
        QVERIFY2(texts.contains("MPPT: 37,78 voltios, 8,74 amperios"), qPrintable(texts.join('\n')));
        QVERIFY(texts.contains("Potencia (-10º): 368,57 vatios (111,69%)"));
    }

    // --- The window ---------------------------------------------------------

    void layout() {
        TFAmpliacion window;
        QCOMPARE(window.windowTitle(), "Información ampliada");
        const Qt::WindowFlags flags = window.windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));

        // Created from its layout: the three roots and nothing under them.
        const std::vector<Line> roots{{"Inversor", 0, false, false}, {"Módulo", 0, false, false},
                                      {"Conjunto", 0, false, false}};
        QVERIFY(Snapshot(window.TreeView1()) == roots);

        QTreeWidget* tree = window.TreeView1();
        QCOMPARE(tree->objectName(), "TreeView1");
        QCOMPARE(tree->indentation(), 19);
        QVERIFY(tree->rootIsDecorated());
        QVERIFY(tree->isHeaderHidden());
        QCOMPARE(tree->editTriggers(), QAbstractItemView::NoEditTriggers);

        // Where the tree and the buttons stand is in layout_test.
        struct Button {
            const char* name;
            const char* text;
        };
        for (const Button& b : {Button{"BitBtn1", "&Cerrar"}, Button{"BitBtn2", "&Imprimir"},
                                Button{"BitBtn3", "Co&piar"}}) {
            auto* button = Child<QPushButton>(window, b.name);
            QVERIFY2(button, b.name);
            QCOMPARE(button->text(), b.text);
            QCOMPARE(button->iconSize(), QSize(16, 16));
            // A picture, and a greyed one of its own for the disabled state.
            const QIcon icon = button->icon();
            const QImage normal = icon.pixmap(QSize(16, 16), QIcon::Normal).toImage();
            const QImage disabled = icon.pixmap(QSize(16, 16), QIcon::Disabled).toImage();
            QVERIFY2(!OnlyGrey(normal), b.name);
            QVERIFY2(OnlyGrey(disabled), b.name);
        }
        QVERIFY(Child<QPushButton>(window, "BitBtn1")->isDefault());
        QVERIFY(!Child<QPushButton>(window, "BitBtn2")->isDefault());
        QVERIFY(!Child<QPushButton>(window, "BitBtn3")->isDefault());

        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const QPoint offCentre = window.frameGeometry().center() - window.screen()->availableGeometry().center();
        QVERIFY2(offCentre.manhattanLength() <= 6, "centred on the screen, but for the frame");
        // The tab order, starting from the tree.
        QCOMPARE(QApplication::focusWidget(), tree);
        QStringList order;
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(order, (QStringList{"BitBtn2", "BitBtn3", "BitBtn1", "TreeView1"}));
    }

    // The tree shows connecting lines: in a detail line, the indentation
    // left of its text is not blank.
    void connectingLines() {
        WindowUnderTest w(WorkedExample());
        QVERIFY(w.Show());
        QImage picture;
        QRect indentation;
        QVERIFY(WhileReportOpen(w, [&](TFAmpliacion& window) {
            QTreeWidget* tree = window.TreeView1();
            const QRect row = tree->visualItemRect(tree->topLevelItem(0)->child(1));
            indentation = QRect(0, row.top(), tree->indentation(), row.height());
            picture = tree->viewport()->grab().toImage();
        }));
        const QColor background = picture.pixelColor(picture.width() - 2, indentation.center().y());
        int drawn = 0;
        for (int y = indentation.top(); y <= indentation.bottom(); ++y) {
            for (int x = indentation.left(); x <= indentation.right(); ++x) drawn += picture.pixelColor(x, y) != background;
        }
        QVERIFY2(drawn > 0, "no connecting line beside a detail line");
    }

    // --- Keyboard -----------------------------------------------------------

    // Enter reaches the focused button, and BitBtn1 from anywhere else;
    // Escape reaches nothing. The error display stands for printing, which
    // has no printer here.
    void keyboard_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("copies");
        QTest::addColumn<bool>("prints");
        const QKeySequence enter(Qt::Key_Return), keypadEnter(Qt::Key_Enter), escape(Qt::Key_Escape);
        QTest::newRow("Enter in the tree closes") << "TreeView1" << enter << true << false << false;
        QTest::newRow("keypad Enter in the tree closes") << "TreeView1" << keypadEnter << true << false << false;
        QTest::newRow("Enter on Cerrar closes") << "BitBtn1" << enter << true << false << false;
        QTest::newRow("Enter on Copiar copies") << "BitBtn3" << enter << false << true << false;
        QTest::newRow("Enter on Imprimir prints") << "BitBtn2" << enter << false << false << true;
        QTest::newRow("Escape in the tree does nothing") << "TreeView1" << escape << false << false << false;
        QTest::newRow("Escape on Copiar does nothing") << "BitBtn3" << escape << false << false << false;
        QTest::newRow("Escape on Cerrar does nothing") << "BitBtn1" << escape << false << false << false;
        QTest::newRow("Alt+C closes") << "TreeView1" << QKeySequence("Alt+C") << true << false << false;
        QTest::newRow("Alt+P copies") << "TreeView1" << QKeySequence("Alt+P") << false << true << false;
        QTest::newRow("Alt+I prints") << "TreeView1" << QKeySequence("Alt+I") << false << false << true;
        QTest::newRow("Space on Copiar copies") << "BitBtn3" << QKeySequence(Qt::Key_Space) << false << true << false;
    }
    void keyboard() {
        QFETCH(QString, focus);
        QFETCH(QKeySequence, keys);
        QFETCH(bool, closes);
        QFETCH(bool, copies);
        QFETCH(bool, prints);
        ErrorDisplayWatcher errors;
        WindowUnderTest w(WorkedExample());
        QVERIFY(w.Show());
        bool initialFocusOnTree = false, stillOpen = false, stayedFocused = false;
        int result = -1;
        QVERIFY(WhileReportOpen(w, [&](TFAmpliacion& window) {
            initialFocusOnTree = QApplication::focusWidget() == window.TreeView1();
            QWidget* target = window.findChild<QWidget*>(focus);
            target->setFocus();
            stayedFocused = QApplication::focusWidget() == target;
            QTest::keySequence(target, keys);
            QTest::qWait(250);  // an accelerator clicks its button after a short animation
            stillOpen = window.isVisible();
            result = window.result();
        }));
        QVERIFY(initialFocusOnTree);
        QVERIFY(stayedFocused);
        QCOMPARE(!stillOpen, closes);
        if (closes) QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(!QApplication::clipboard()->text().isEmpty(), copies);
        QCOMPARE(errors.shown.size(), std::size_t{prints ? 1u : 0u});
        if (prints) QCOMPARE(errors.shown[0].text, kNoPrintService);
    }

    // The close box closes, as a cancel.
    void theCloseBoxCloses() {
        WindowUnderTest w(WorkedExample());
        QVERIFY(w.Show());
        bool closed = false;
        int result = -1;
        QVERIFY(WhileReportOpen(w, [&](TFAmpliacion& window) {
            QVERIFY(window.close());
            closed = !window.isVisible();
            result = window.result();
        }));
        QVERIFY(closed);
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(FAmpliacion, nullptr);
    }

    // --- Copying and printing -----------------------------------------------

    // "Copiar" puts the worked example on the clipboard as plain text: 34
    // lines, each ended by CR LF; the tree stays as it was, and copying
    // again gives the same text.
    void copyingTheReport() {
        WindowUnderTest w(WorkedExample());
        QVERIFY(w.Show());
        QStringList copied;
        bool plainOnly = false, unchanged = false;
        QVERIFY(WhileReportOpen(w, [&](TFAmpliacion& window) {
            const std::vector<Line> before = Snapshot(window.TreeView1());
            for (int i = 0; i < 2; ++i) {
                QApplication::clipboard()->setText(QStringLiteral("something else"));
                Child<QPushButton>(window, "BitBtn3")->click();
                copied << QApplication::clipboard()->text();
            }
            const QMimeData* data = QApplication::clipboard()->mimeData();
            plainOnly = data->hasText() && !data->hasHtml();
            unchanged = Snapshot(window.TreeView1()) == before && window.isVisible();
        }));
        const QString expected = ExpectedCopy(ExpectedTree());
        QCOMPARE(copied.value(0), expected);
        QCOMPARE(copied.value(1), expected);
        QVERIFY(plainOnly);
        QVERIFY(unchanged);

        const QStringList lines = expected.split("\r\n");
        QCOMPARE(lines.size(), 35);  // 34 lines, the last one ended too
        QCOMPARE(lines.last(), "");
        QCOMPARE(lines.mid(0, 3), (QStringList{"", "Inversor", "  Referencia: PowerOne/Quirvel TRV-3300-OUTD-ES"}));
        QCOMPARE(lines[12], "Módulo");
        QCOMPARE(lines[33], "  Paneles totales (máximo): 10 (3300 vatios)");
        QVERIFY(!expected.contains(QRegularExpression("[^\r]\n")));
    }

    // The window shows and copies the report it is given, in place of one
    // given before: each title a bold root, each section's lines under it,
    // its bytes read as Windows-1252.
    void showsAndCopiesTheReportItIsGiven_data() {
        QTest::addColumn<QByteArrayList>("lines");  // "section/line": 0 Inversor, 1 Módulo, 2 Conjunto
        QTest::addColumn<QString>("copied");
        QTest::newRow("titles only") << QByteArrayList{} << "\r\nInversor\r\n\r\nMódulo\r\n\r\nConjunto\r\n";
        QTest::newRow("a line under Módulo")
            << QByteArrayList{"1/Peso: 24 kg"} << "\r\nInversor\r\n\r\nMódulo\r\n  Peso: 24 kg\r\n\r\nConjunto\r\n";
        QTest::newRow("lines under the first and the last")
            << QByteArrayList{"0/a", "0/b", "2/c"} << "\r\nInversor\r\n  a\r\n  b\r\n\r\nMódulo\r\n\r\nConjunto\r\n  c\r\n";
        QTest::newRow("a Windows-1252 byte")
            << QByteArrayList{"1/Potencia (25º): 330.2 vatios"_w1252}
            << "\r\nInversor\r\n\r\nMódulo\r\n  Potencia (25º): 330.2 vatios\r\n\r\nConjunto\r\n";
    }
    void showsAndCopiesTheReportItIsGiven() {
        QFETCH(QByteArrayList, lines);
        QFETCH(QString, copied);
        ReportTree earlier;
        ReportTree report;
        std::vector<Line> expected;
        for (ReportTree* tree : {&earlier, &report}) {
            tree->inverter.title = "Inversor";
            tree->module.title = "Módulo"_w1252;
            tree->array.title = "Conjunto";
        }
        for (ReportSection* section : {&earlier.inverter, &earlier.module, &earlier.array})
            section->lines = {"from before"};
        ReportSection* const sections[] = {&report.inverter, &report.module, &report.array};
        for (const QByteArray& line : lines) sections[line.at(0) - '0']->lines.push_back(line.mid(2).toStdString());
        for (const ReportSection* section : sections) {
            expected.push_back({FromWindows1252(section->title), 0, true, !section->lines.empty()});
            for (const std::string& line : section->lines) expected.push_back({FromWindows1252(line), 1, false, false});
        }

        TFAmpliacion window;
        window.SetReport(earlier);
        window.SetReport(report);
        window.show();
        const std::vector<Line> tree = Snapshot(window.TreeView1());
        QVERIFY2(tree == expected, qPrintable(Dump(tree)));
        Child<QPushButton>(window, "BitBtn3")->click();
        QCOMPARE(QApplication::clipboard()->text(), copied);
    }

    // Without a print service "Imprimir" shows the error display, every
    // time, saying so (not "no default printer"); the window stays open
    // with its tree.
    void printingWithoutAPrinter() {
        ErrorDisplayWatcher errors;
        WindowUnderTest w(WorkedExample());
        QVERIFY(w.Show());
        bool stayedOpen = true, unchanged = false;
        QVERIFY(WhileReportOpen(w, [&](TFAmpliacion& window) {
            const std::vector<Line> before = Snapshot(window.TreeView1());
            for (int i = 0; i < 2; ++i) {
                Child<QPushButton>(window, "BitBtn2")->click();
                stayedOpen = stayedOpen && window.isVisible() && FAmpliacion == &window;
            }
            unchanged = Snapshot(window.TreeView1()) == before;
        }));
        QCOMPARE(errors.shown.size(), std::size_t{2});
        for (const auto& error : errors.shown) {
            QCOMPARE(error.text, kNoPrintService);
            QCOMPARE(error.caption, QString::fromUtf16(kApplicationTitle));
            QCOMPARE(error.icon, QMessageBox::Critical);
        }
        QVERIFY(stayedOpen);
        QVERIFY(unchanged);
    }

    // A printing module that cannot be loaded, or has no entry point, gives
    // the error display naming the loader's reason, every time; the window
    // stays open. A window with the program's own module prints afterwards.
    void printingWithoutTheModule_data() {
        QTest::addColumn<QString>("module");  // "@" stands for a file that is not a library
        QTest::addColumn<QString>("reason");  // part of the loader's reason
        QTest::newRow("missing") << "libtesvana_no_such_module.so"
                                 << "libtesvana_no_such_module.so: cannot open shared object file";
        QTest::newRow("not a library") << "@" << "@";
        QTest::newRow("no entry point") << "libm.so.6" << "undefined symbol: tesvana_print_lines";
    }
    void printingWithoutTheModule() {
        QFETCH(QString, module);
        QFETCH(QString, reason);
        QTemporaryFile text;
        QVERIFY(text.open());
        text.write(QByteArray(200, 'x'));
        text.close();
        module.replace('@', text.fileName());
        reason.replace('@', text.fileName());

        ErrorDisplayWatcher errors;
        TFAmpliacion window(nullptr, module.toLocal8Bit().toStdString());
        window.show();
        for (int i = 0; i < 2; ++i) Child<QPushButton>(window, "BitBtn2")->click();
        QVERIFY(window.isVisible());
        QCOMPARE(errors.shown.size(), std::size_t{2});
        for (const auto& error : errors.shown) {
            QVERIFY2(error.text.startsWith(
                         QStringLiteral("No se puede imprimir el informe: falta el módulo de impresión (")) &&
                         error.text.endsWith(QStringLiteral(").")) && error.text.contains(reason),
                     qPrintable(error.text));
            QCOMPARE(error.caption, QString::fromUtf16(kApplicationTitle));
            QCOMPARE(error.icon, QMessageBox::Critical);
        }

        TFAmpliacion ownModule;
        ownModule.show();
        Child<QPushButton>(ownModule, "BitBtn2")->click();
        QCOMPARE(errors.shown.size(), std::size_t{3});
        QCOMPARE(errors.shown[2].text, kNoPrintService);
    }
};

TESVANA_UI_TEST_MAIN(AmpliacionTest)
#include "ampliacion_test.moc"
