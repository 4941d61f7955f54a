// The exit codes of every option of the command line, as --help and the
// manual pages tell them.
#pragma once

namespace tesvana {

// Everything asked for was done: --help and --version; every file and
// entry imported; the table written or the faulty rows dropped from a file
// that had no other trouble.
inline constexpr int kExitDone = 0;
// A file or an entry was not imported, a row of the own components does not
// read, or a file could not be written.
inline constexpr int kExitRefused = 1;
// --comprobar: no check incorrecto; one incorrecto.
inline constexpr int kExitCheckPassed = 0;
inline constexpr int kExitCheckWrong = 1;
// Options that are not valid; with --comprobar, a figure that does not read
// (the checks it touches are then printed without a verdict).
inline constexpr int kExitUsage = 2;

}  // namespace tesvana
