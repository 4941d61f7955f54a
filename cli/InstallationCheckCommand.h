// --comprobar: the installation check without a window. A layout of strings
// on an inverter and a module of the lists, built-in or own, checked at the
// site's temperatures; each check printed as a line of text or, with
// --formato tsv, as a row for scripts.
//
// The entries are named by their list texts, as the lists show them (an own
// entry with or without its " (propio)"); letters in another case are
// accepted when they name one entry only. Numbers take a full stop or the
// user's decimal separator, as --campo does; an option given empty is one
// not given. For an own entry, the figures it keeps beside its record
// (trackers, currents per tracker, NOCT, fuse rating, bifacial) stand where
// an option is not given.
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <optional>

namespace tesvana {

// --comprobar itself and the options that go with it.
QCommandLineOption CheckingOption();
QList<QCommandLineOption> InstallationOptions();

// The first option of --comprobar given on the command line ("--serie"),
// for the error of one given without --comprobar.
std::optional<QString> InstallationOptionGiven(const QCommandLineParser& parser);

// The lines of --help that describe them; `decimalSeparator` writes the
// defaults as the user types them.
QString InstallationUsage(char decimalSeparator);

// Runs the check the parsed options ask for; the exit code (ExitCodes.h).
int RunInstallationCheck(const QCommandLineParser& parser);

}  // namespace tesvana
