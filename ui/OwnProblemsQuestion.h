// The start-up question about the own components' files: asked once the
// store has been read after the main window's first frame.
#pragma once

class QWidget;

namespace tesvana {

class OwnStore;

// When a file of own entries had faults, one message box names them and
// asks whether the bad lines are kept as they are (the file is then not
// written; the default) or dropped at the next change. A file that cannot
// be read whole is only named: it is never written.
void AskAboutOwnProblems(OwnStore& store, QWidget* parent);

}  // namespace tesvana
