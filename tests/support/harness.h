// Helpers of the window tests: the main window on the fixture catalogue with
// a calculation that is the real one, observed, and a watcher that reads and
// closes the error display without blocking the test.
#pragma once

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <stdexcept>
#include <vector>

#include "tests/support/fixture_catalogue.h"
#include "ui/Ampliacion.h"
#include "ui/Application.h"
#include "ui/Principal.h"

namespace tesvana::testing {

// Receives the addresses that the desktop is asked to open.
class UrlReceiver : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

// The main window. Every run of its calculation is recorded; the run whose
// number is throwOnRun (1 is the first) throws instead of calculating.
class WindowUnderTest {
public:
    explicit WindowUnderTest(const CatalogueView& catalogue = FixtureCatalogue(), int throwOnRun = 0)
        : throwOnRun(throwOnRun),
          window(catalogue, [this](const SizingInputs& inputs, SizingResult& result, const CatalogueView& tables,
                                   char decimalSeparator) {
              runs.push_back({inputs, decimalSeparator});
              if (static_cast<int>(runs.size()) == this->throwOnRun) throw std::runtime_error("Fallo de prueba");
              return CalculateSizing(inputs, result, tables, decimalSeparator);
          }) {}

    struct Run {
        SizingInputs inputs;
        char decimalSeparator;
    };
    std::vector<Run> runs;
    int throwOnRun;
    TFPrincipal window;

    template <typename Widget>
    Widget* Find(const char* name) {
        return window.findChild<Widget*>(QString::fromLatin1(name));
    }
    // Shown and active, as a user's window is, so that shortcuts reach it.
    bool Show() {
        window.show();
        return QTest::qWaitForWindowActive(&window);
    }
    // The four result texts: LMinimo, LMaximo, LRamas, LPaneles.
    QStringList Results() {
        QStringList texts;
        for (const char* name : {"LMinimo", "LMaximo", "LRamas", "LPaneles"}) texts << Find<QLabel>(name)->text();
        return texts;
    }
};

// The main window and a report window over it, both shown.
struct BothWindows {
    WindowUnderTest main;
    TFAmpliacion report{&main.window};
    bool Show() {
        report.show();
        return main.Show() && QTest::qWaitForWindowExposed(&report);
    }
    QWidget* Get(bool inReport) { return inReport ? static_cast<QWidget*>(&report) : &main.window; }
};

// What the error display showed.
struct ShownError {
    QString caption;
    QString text;
    QMessageBox::Icon icon;
};

// Reads and accepts every error display while it lives. The display runs an
// event loop of its own, in which this watcher's timer keeps firing.
class ErrorDisplayWatcher {
public:
    ErrorDisplayWatcher() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown.push_back({box->windowTitle(), box->text(), box->icon()});
                box->accept();
            }
        });
        timer_.start();
    }
    std::vector<ShownError> shown;

private:
    QTimer timer_;
};

}  // namespace tesvana::testing

// A test program running in the program's own application object.
#define TESVANA_UI_TEST_MAIN(TestClass)                                 \
    int main(int argc, char** argv) {                                   \
        tesvana::TesvanaApplication application(argc, argv);            \
        TestClass test;                                                 \
        return QTest::qExec(&test, argc, argv);                         \
    }
