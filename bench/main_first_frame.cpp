// The program's start-up exactly as main.cpp runs it (application, main
// window shown, the own components read after its first frame), ended after
// the window's first frame, for startup.sh. The own components are those of
// the user's data folder: startup.sh points XDG_DATA_HOME at an empty one or
// a full one.
#include "bench/first_frame.h"
#include "own/OwnStore.h"
#include "ui/Application.h"
#include "ui/FirstFrame.h"
#include "ui/OwnProblemsQuestion.h"
#include "ui/Principal.h"

int main(int argc, char** argv) {
    tesvana::TesvanaApplication application(argc, argv);
    tesvana::EndOnSessionSignals(application);
    return tesvana::RunGuarded([] {
        tesvana::OwnStore store;
        TFPrincipal window(store);
        window.show();
        tesvana::AfterFirstFrame(window, [&store, &window] {
            store.Load();
            tesvana::AskAboutOwnProblems(store, &window);
        });
        // Installed last, so it sees the first frame first: the start-up
        // ends there, as the user sees it.
        tesvana::bench::QuitAfterFirstFrame quit(&window);
        return QApplication::exec();
    });
}
