// The application object and the standard error display.
//
// Every handler of the windows catches what escapes it at its own boundary
// and shows it here, so no exception unwinds through the toolkit's frames
// (Qt's widget code is built without exception support). The application's
// notify() is the backstop for a handler that does not.
#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <functional>

#include "own/ApplicationName.h"

namespace tesvana {

// An error a window raises for the error display, in the words the user
// reads; Fail throws it.
struct WindowError {
    QString text;
};
[[noreturn]] inline void Fail(const QString& text) { throw WindowError{text}; }

// The error's text: a WindowError's own; what() of a std::exception, read
// as Windows-1252 as the program's literals are; a fixed text for anything
// else.
QString ErrorText(const std::exception_ptr& error);

// The standard error display: a modal message box with the text, the
// application title as caption, an error icon and an OK button.
void ShowError(const QString& text);

// Runs a window's handler, showing an error that escapes it with the error
// display; the window stays open.
template <typename Handler>
void Guarded(Handler&& handler) {
    try {
        handler();
    } catch (...) {
        ShowError(ErrorText(std::current_exception()));
    }
}

// Runs the start-up sequence and the event loop. An error escaping them is
// shown by the error display and the program ends with EXIT_FAILURE
// (a failed start is not a success); otherwise the loop's exit code.
int RunGuarded(const std::function<int()>& startUpAndEventLoop);

// Installs the toolkit's Spanish texts (Debian's qt6-translations-l10n).
void LoadToolkitTranslation(QCoreApplication& application);

// The launcher's name without ".desktop": the desktop matches the running
// windows to the launcher by it (the Wayland app_id), for their icon and
// dock entry.
inline constexpr char kDesktopFileName[] = "es.quirvel.Tesvana";

// The application, which the start-up creates first: the toolkit
// initialised, the title, the desktop file's name, the font and the
// application icon set.
class TesvanaApplication : public QApplication {
    Q_OBJECT
public:
    TesvanaApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// A desktop session ends its programs with SIGTERM (SIGHUP when the terminal
// goes, SIGINT for Ctrl+C): each of them closes every window, as their close
// boxes would, and the event loop returns 0, nested loops of modal windows
// included. The handler only writes to a pipe that the event loop watches.
// A signal that the program was started with ignored stays ignored.
// Once per process (main.cpp, after the application); later calls do
// nothing. Not part of the application object, so that the window tests keep
// the default actions, and Ctrl+C stops them.
void EndOnSessionSignals(QApplication& application);

}  // namespace tesvana
