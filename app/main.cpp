// Tesvana: how many PV modules a grid-tie inverter accepts, in series and in
// parallel. The start-up sequence: the program's own command-line options,
// handled without a window; else the application (titled), the main window
// (which fills its lists, selects the defaults and calculates once), shown
// centred; once it has drawn its first frame, the user's own components
// read into the lists and a word on any fault of their files; then the event
// loop until the window is closed, or the session ends the program with a
// signal.
#include "cli/CommandLine.h"
#include "own/OwnStore.h"
#include "ui/Application.h"
#include "ui/FirstFrame.h"
#include "ui/OwnProblemsQuestion.h"
#include "ui/Principal.h"

int main(int argc, char** argv) {
    if (const std::optional<int> exitCode = tesvana::RunCommandLine(argc, argv)) return *exitCode;
    tesvana::TesvanaApplication application(argc, argv);
    tesvana::EndOnSessionSignals(application);
    return tesvana::RunGuarded([] {
        tesvana::OwnStore store;
        TFPrincipal window(store);
        window.show();
        // Read after the first frame, the own components cost the window's
        // appearance nothing, however many there are; the lists take them
        // a moment later, keeping the selection.
        tesvana::AfterFirstFrame(window, [&store, &window] {
            store.Load();
            tesvana::AskAboutOwnProblems(store, &window);
        });
        return QApplication::exec();
    });
}
