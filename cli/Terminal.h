// What the command line writes: lines on the standard output and error in
// UTF-8, quoted names, and the usage error every option shares.
#pragma once

#include <QString>

namespace tesvana {

// Where the program is a windowed one (Windows), its options still answer in
// the console it was started from, in UTF-8; elsewhere nothing to do. Once,
// before the first line.
void UseStartingConsole();

void Out(const QString& line);
void Err(const QString& line);

// «text»
QString Quoted(const QString& text);

// "tesvana: <why>" and where to look for the options; kExitUsage (ExitCodes.h).
int UsageError(const QString& why);

}  // namespace tesvana
