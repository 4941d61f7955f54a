// The end of a desktop session, which asks the program to close its windows.
#include "ui/Application.h"

#ifdef Q_OS_WIN

namespace tesvana {

// Windows ends a session with its own messages, which Qt already answers by
// closing every window.
void EndOnSessionSignals(QApplication&) {}

}  // namespace tesvana

#else

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace tesvana {

namespace {

// Read end and write end; -1 until EndOnSessionSignals.
int sessionSignalPipe[2] = {-1, -1};

// Async-signal-safe: one byte into the pipe, errno as it was. A full pipe
// already holds a byte that wakes the loop, so a failed write loses nothing.
void OnSessionSignal(int) {
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(sessionSignalPipe[1], &byte, 1);
    errno = savedErrno;
}

}  // namespace

void EndOnSessionSignals(QApplication& application) {
    if (sessionSignalPipe[0] != -1) return;
    // Without the pipe the signals keep their default action: the end at once.
    if (pipe2(sessionSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(sessionSignalPipe[0], QSocketNotifier::Read, &application);
    QObject::connect(notifier, &QSocketNotifier::activated, &application, [] {
        char bytes[64];
        while (read(sessionSignalPipe[0], bytes, sizeof bytes) > 0) {
        }
        QApplication::closeAllWindows();
        // Every running loop, a modal window's too, returns; a window that
        // refused to close does not keep the session waiting.
        QCoreApplication::exit(0);
    });
    struct sigaction action {};
    action.sa_handler = OnSessionSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        // One ignored when we start stays so: nohup's SIGHUP, SIGINT of a
        // program started in the background by a script.
        struct sigaction inherited {};
        if (sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

}  // namespace tesvana

#endif
