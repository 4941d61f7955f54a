// The program's start-up exactly as main.cpp runs it (application, main
// window, shown), ended after the window's first frame, for startup.sh.
#include "bench/first_frame.h"
#include "ui/Application.h"
#include "ui/Principal.h"

int main(int argc, char** argv) {
    tesvana::TesvanaApplication application(argc, argv);
    tesvana::EndOnSessionSignals(application);
    return tesvana::RunGuarded([] {
        TFPrincipal window;
        tesvana::bench::QuitAfterFirstFrame quit(&window);
        window.show();
        return QApplication::exec();
    });
}
