// Tesvana: how many PV modules a grid-tie inverter accepts, in series and in
// parallel. The start-up sequence: the program's own command-line options,
// handled without a window; else the application (titled), the user's own
// components read, the main window (which fills its lists, selects the
// defaults and calculates once), shown centred, and a word on any fault of
// the own components' files; then the event loop until the window is
// closed, or the session ends the program with a signal.
#include "ui/Application.h"
#include "ui/CommandLine.h"
#include "ui/OwnStore.h"
#include "ui/Principal.h"

int main(int argc, char** argv) {
    if (const std::optional<int> exitCode = tesvana::RunCommandLine(argc, argv)) return *exitCode;
    tesvana::TesvanaApplication application(argc, argv);
    tesvana::EndOnSessionSignals(application);
    return tesvana::RunGuarded([] {
        tesvana::OwnStore store;
        store.Load();
        TFPrincipal window(store);
        window.show();
        tesvana::AskAboutOwnProblems(store, &window);
        // The session may have ended the program while the question was open.
        if (!window.isVisible()) return 0;
        return QApplication::exec();
    });
}
