// The program's own command-line options, handled before any window exists
// and without a display: importing own components (--importar, with
// --campo for the fields a PVsyst file lacks), writing them out as a table
// (--componentes), the installation check (--comprobar, see
// InstallationCheckCommand.h), --help and --version.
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
