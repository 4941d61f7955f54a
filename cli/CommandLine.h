// The program's own command-line options, handled before any window exists
// and without a display. This is the dispatcher: it parses the options, says
// which do not go together, and hands each command to its own file:
// importing own components (--importar, with --campo for the fields a
// PVsyst file lacks: ImportCommand.h), dropping faulty rows
// (--descartar-filas-dañadas: DiscardRowsCommand.h), writing them out as a
// table (--componentes: ComponentsCommand.h), the installation check
// (--comprobar: InstallationCheckCommand.h), --help (HelpCommand.h) and
// --version (VersionCommand.h). The exit codes are in ExitCodes.h.
//
// Any argument starting with "--" is taken as one of ours, and one we do not
// know is an error (exit code 2). Without them the window starts as always,
// and Qt's own options, written with one dash (-platform xcb), are Qt's.
#pragma once

#include <optional>

namespace tesvana {

// The exit code when the command line asked for one of our options; nothing
// when the window is to start.
std::optional<int> RunCommandLine(int argc, char** argv);

}  // namespace tesvana
