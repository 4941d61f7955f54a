// The standard error display: an error escaping a handler is shown in a
// modal message box captioned with the application title, and the program
// carries on; one escaping the start-up is shown the same way and the
// program ends with a failure code.
#include <QCheckBox>
#include <QMessageBox>

#include "tests/support/harness.h"
#include "text/windows1252.h"

// A failing action as a column of the data-driven test; declared before any
// use so that every build sees the same meta type.
Q_DECLARE_METATYPE(std::function<void()>)

using namespace tesvana;
using tesvana::testing::ErrorDisplayWatcher;
using tesvana::testing::WindowUnderTest;

namespace {

const QString kTitle = QString::fromUtf16(kApplicationTitle);

// An object whose own event handler fails, outside any guarded slot.
class FailingObject : public QObject {
public:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) throw std::runtime_error("Fallo en un evento");
        return QObject::event(event);
    }
};

struct NotAStdException {};

}  // namespace

class ErrorDisplayTest : public QObject {
    Q_OBJECT

private slots:
    void errorInAHandler() {
        ErrorDisplayWatcher watcher;
        WindowUnderTest w(tesvana::testing::FixtureCatalogue(), /*throwOnRun=*/4);
        QVERIFY(w.Show());
        auto* nominal = w.Find<QCheckBox>("CBPnom");
        const QStringList before = w.Results();

        nominal->click();  // the fourth run throws
        QCOMPARE(watcher.shown.size(), std::size_t{1});
        QCOMPARE(watcher.shown[0].caption, kTitle);
        QCOMPARE(watcher.shown[0].text, "Fallo de prueba");
        QCOMPARE(watcher.shown[0].icon, QMessageBox::Critical);
        QVERIFY(w.window.isVisible());
        QCOMPARE(w.Results(), before);
        QCOMPARE(FPrincipal, &w.window);

        nominal->click();  // the program carries on
        QCOMPARE(w.runs.size(), std::size_t{5});
        QCOMPARE(w.Results(), before);
        nominal->click();
        QCOMPARE(w.Results(), (QStringList{"6", "11", "2", "12"}));
        QCOMPARE(watcher.shown.size(), std::size_t{1});
    }

    // The backstop for a handler that does not guard itself.
    void errorReachingTheApplication() {
        ErrorDisplayWatcher watcher;
        FailingObject failing;
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&failing, &event);
        QCOMPARE(watcher.shown.size(), std::size_t{1});
        QCOMPARE(watcher.shown[0].caption, kTitle);
        QCOMPARE(watcher.shown[0].text, "Fallo en un evento");
        QCOMPARE(watcher.shown[0].icon, QMessageBox::Critical);
    }

    // Runs 1 and 2 come from setting "-10" and "70" (inside the boxes'
    // change handler), run 3 is the start-up's own calculation.
    void errorInTheStartUp_data() {
        QTest::addColumn<int>("throwOnRun");
        QTest::newRow("in the change raised by setting Emin") << 1;
        QTest::newRow("in the change raised by setting Emax") << 2;
        QTest::newRow("in the start-up's own calculation") << 3;
    }
    void errorInTheStartUp() {
        QFETCH(int, throwOnRun);
        ErrorDisplayWatcher watcher;
        std::size_t runs = 0;
        bool loopReached = false;
        const int exitCode = RunGuarded([&] {
            TFPrincipal window(tesvana::testing::FixtureCatalogue(),
                               [&](const SizingInputs& inputs, SizingResult& result, const CatalogueView& tables,
                                   char decimalSeparator) {
                                   if (++runs == std::size_t(throwOnRun)) throw std::runtime_error("Fallo de prueba");
                                   return CalculateSizing(inputs, result, tables, decimalSeparator);
                               });
            loopReached = true;
            return 0;
        });
        QVERIFY(exitCode != 0);
        QVERIFY(!loopReached);
        QCOMPARE(watcher.shown.size(), std::size_t{1});
        QCOMPARE(watcher.shown[0].caption, kTitle);
        QCOMPARE(watcher.shown[0].text, "Fallo de prueba");
        QCOMPARE(FPrincipal, nullptr);
        QCOMPARE(runs, std::size_t(throwOnRun));  // nothing ran after the error
    }

    void errorTexts_data() {
        QTest::addColumn<std::function<void()>>("fail");
        QTest::addColumn<QString>("text");
        QTest::newRow("std::exception") << std::function<void()>([] { throw std::runtime_error("Sin memoria"); })
                                        << "Sin memoria";
        QTest::newRow("Windows-1252 text")
            << std::function<void()>([] { throw std::runtime_error("Tensión fuera de rango"_w1252); })
            << "Tensión fuera de rango";
        // A window's own words are shown as they are, those Windows-1252 lacks too.
        QTest::newRow("a window's error")
            << std::function<void()>([] { Fail(QStringLiteral("La impresora «事務所 1» no responde.")); })
            << QStringLiteral("La impresora «事務所 1» no responde.");
        QTest::newRow("anything else") << std::function<void()>([] { throw NotAStdException{}; })
                                       << "Error desconocido.";
    }
    void errorTexts() {
        QFETCH(std::function<void()>, fail);
        QFETCH(QString, text);
        ErrorDisplayWatcher watcher;
        QVERIFY(RunGuarded([&] {
                    fail();
                    return 0;
                }) != 0);
        QCOMPARE(watcher.shown.size(), std::size_t{1});
        QCOMPARE(watcher.shown[0].text, text);
    }

    void noErrorKeepsTheLoopsExitCode() {
        ErrorDisplayWatcher watcher;
        QCOMPARE(RunGuarded([] { return 0; }), 0);
        QCOMPARE(RunGuarded([] { return 3; }), 3);
        QVERIFY(watcher.shown.empty());
    }
};


TESVANA_UI_TEST_MAIN(ErrorDisplayTest)
#include "error_display_test.moc"
