#include "own/StoreLock.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "own/FileTrouble.h"

namespace tesvana {

namespace {

// A write holds the lock for milliseconds. A lock whose process is gone is
// taken over at once; one of another host's copy (a shared home) after this.
constexpr int kStaleLockMs = 10000;
constexpr int kLockWaitMs = 5000;
// What a lock file holds: a process id, a name and a host, one line each.
constexpr qint64 kLockBytes = 256;

}  // namespace

StoreLock::StoreLock(const QString& lockPath) : path_(lockPath), lock_(lockPath) {
    lock_.setStaleLockTime(kStaleLockMs);
}

// A live holder writes its process id right after creating the file and
// keeps the file locked while it lives, so an empty or unreadable lock file
// is one a copy left when it was killed; removeStaleLockFile() fails on a
// file its holder still has locked. A modification time in the future (a
// clock put back) would have Qt judge the lock by its age and complain on
// stderr: the time is set to now, and the process check decides.
void StoreLock::ClearDeadLock() {
    const QFileInfo info(path_);
    if (!info.isFile()) return;
    qint64 pid = 0;
    if (!lock_.getLockInfo(&pid, nullptr, nullptr)) {
        lock_.removeStaleLockFile();
        return;
    }
    const QDateTime now = QDateTime::currentDateTime();
    if (info.lastModified() > now) {
        QFile file(path_);
        if (file.open(QIODevice::ReadWrite)) file.setFileTime(now, QFileDevice::FileModificationTime);
    }
}

bool StoreLock::Take(QString* why) {
    const QFileInfo info(path_);
    if (info.exists() && !info.isFile()) {
        if (why) *why = QStringLiteral("«%1» no es un archivo de bloqueo; quítelo").arg(info.fileName());
        return false;
    }
    ClearDeadLock();
    if (lock_.tryLock(kLockWaitMs)) return true;
    if (!why) return false;
    if (lock_.error() == QLockFile::LockFailedError)
        *why = QStringLiteral("otra copia del programa lo está cambiando; inténtelo de nuevo");
    else
        *why = QStringLiteral("no se puede escribir: ") + WhyNotWritten(info.absolutePath(), kLockBytes);
    return false;
}

}  // namespace tesvana
