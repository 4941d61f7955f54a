// The lock each change of a table file holds while it re-reads and writes
// it, so two running copies of the program never lose each other's changes.
// A lock left by a copy that died is taken over at once; when the lock
// cannot be had, the message says the true cause.
#pragma once

#include <QLockFile>
#include <QString>

namespace tesvana {

class StoreLock {
public:
    explicit StoreLock(const QString& lockPath);

    // False with `why` set (Spanish, a clause: "otra copia del programa lo
    // está cambiando; inténtelo de nuevo", "el disco está lleno").
    bool Take(QString* why);

private:
    void ClearDeadLock();

    QString path_;
    QLockFile lock_;
};

}  // namespace tesvana
