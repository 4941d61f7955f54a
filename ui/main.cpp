// Tesvana: how many PV modules a grid-tie inverter accepts, in series and in
// parallel. The start-up sequence: the application (titled), the main window
// (which fills its lists, selects the defaults and calculates once), shown
// centred; then the event loop until the window is closed, or the session
// ends the program with a signal.
#include "ui/Application.h"
#include "ui/Principal.h"

int main(int argc, char** argv) {
    tesvana::TesvanaApplication application(argc, argv);
    tesvana::EndOnSessionSignals(application);
    return tesvana::RunGuarded([] {
        TFPrincipal window;
        window.show();
        return QApplication::exec();
    });
}
