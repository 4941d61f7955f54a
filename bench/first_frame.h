// Ends a program's event loop once its window has painted its first frame:
// the start-up, as a user sees it, is over. Prints the process's CPU time
// (user and system) up to then, in milliseconds, on standard output.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

namespace tesvana::bench {

class QuitAfterFirstFrame : public QObject {
public:
    explicit QuitAfterFirstFrame(QObject* window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            // Queued: runs once this paint and its flush are done.
            QTimer::singleShot(0, [] {
                rusage usage{};
                getrusage(RUSAGE_SELF, &usage);
                const double ms = (static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3) +
                                  (static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-3);
                std::printf("cpu_ms %.3f\n", ms);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool painted_ = false;
};

}  // namespace tesvana::bench
