// The file dialogs of the own components' window. Where the desktop offers
// no dialog of its own, the toolkit's shows its list of files in Spanish
// whatever the user's locale (Qt's Spanish texts leave out a file's type,
// and the size units and dates follow the locale's language), and opens
// large enough that no column is cut.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace tesvana {

// The existing files chosen; empty if cancelled.
QStringList ChooseFilesToOpen(QWidget* parent, const QString& caption, const QString& filter);

// The file to write, `suggested` (a whole path) offered; empty if cancelled.
QString ChooseFileToSave(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter);

}  // namespace tesvana
