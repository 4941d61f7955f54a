// The real windows on the built-in catalogues, printing: opens the report of
// the start-up selection at -10 and 70 °C (the worked example) and clicks
// "Imprimir" COUNT times, then "Cerrar". Used by print_cups.sh.
//
// Usage: print_report printed COUNT   every click prints: no error display
//        print_report error COUNT     every click shows the error display
// The report window must stay open through every click and be gone after
// "Cerrar". Each error display's text is written to the standard output.
// Exit code 0 when all of that holds, 1 otherwise.
#include <QPushButton>
#include <QTextStream>
#include <QToolButton>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/support/harness.h"
#include "ui/Ampliacion.h"

int main(int argc, char** argv) {
    tesvana::TesvanaApplication application(argc, argv);
    const bool expectPrinted = argc == 3 && std::strcmp(argv[1], "printed") == 0;
    const bool expectError = argc == 3 && std::strcmp(argv[1], "error") == 0;
    const int count = argc == 3 ? std::atoi(argv[2]) : 0;
    if ((!expectPrinted && !expectError) || count < 1) {
        std::fprintf(stderr, "usage: print_report printed|error COUNT\n");
        return 2;
    }
    QTextStream out(stdout);
    if (tesvana::ListText(tesvana::InverterCatalogue[148]) != tesvana::kDefaultInverterText) {
        out << "FAIL: the built-in catalogue tables are not generated\n";
        return 1;
    }

    TFPrincipal window;
    window.show();
    tesvana::testing::ErrorDisplayWatcher errors;
    bool clicked = false;
    bool stayedOpen = true;
    QTimer report;
    report.setInterval(10);
    QObject::connect(&report, &QTimer::timeout, [&] {
        if (clicked || FAmpliacion == nullptr || QApplication::activeModalWidget() != FAmpliacion) return;
        clicked = true;
        for (int i = 0; i < count; ++i) {
            FAmpliacion->findChild<QPushButton*>("BitBtn2")->click();
            stayedOpen = stayedOpen && FAmpliacion != nullptr && FAmpliacion->isVisible();
        }
        FAmpliacion->findChild<QPushButton*>("BitBtn1")->click();
    });
    report.start();
    QTimer::singleShot(60000, [] {
        std::fprintf(stderr, "FAIL: the report window did not close\n");
        std::exit(1);
    });
    window.findChild<QToolButton*>("SpeedButton1")->click();  // returns when the report window has closed

    for (const auto& error : errors.shown) out << "error display: " << error.text << "\n";
    bool ok = true;
    const auto check = [&](bool condition, const char* failure) {
        if (!condition) out << "FAIL: " << failure << "\n";
        ok = ok && condition;
    };
    check(clicked, "the report window did not open");
    check(stayedOpen, "the report window closed on printing");
    check(FAmpliacion == nullptr, "the report window was not destroyed after closing");
    if (expectPrinted) {
        check(errors.shown.empty(), "printing showed the error display");
    } else {
        check(static_cast<int>(errors.shown.size()) == count, "not every click showed the error display");
        for (const auto& error : errors.shown) {
            check(error.caption == QStringLiteral("Tesvana de módulos"), "error display without the program's title");
            check(error.icon == QMessageBox::Critical, "error display without the error icon");
        }
    }
    out << (ok ? "PASS\n" : "");
    return ok ? 0 : 1;
}
