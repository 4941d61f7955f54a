/*
 * Works out, after a read or write has failed, what most likely caused it, and words it in
 * Spanish. LookAtFolder or LookAtFile gathers the facts, WriteTroubleOf or ReadTroubleOf picks one
 * cause from them, and WriteTroubleText or ReadTroubleText turns that into a clause; WhyNotWritten
 * and WhyNotRead run the three steps in a row. TroubleOfErrno is another way to a cause, for calls
 * that leave an error number. The look is taken later than the failure, so it gives a likely cause
 * rather than a proven one, and Unknown when nothing stands out.
 */
#include "own/FileTrouble.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tesvana {

namespace {

// A write needs room for the file and a block of the folder's entry.
constexpr qint64 kBlockBytes = 4096;

QString Quoted(const QString& path) { return u'«' + QDir::toNativeSeparators(path) + u'»'; }

// Whether the process has run out of file handles: it cannot open even
// /dev/null.
bool OutOfFileHandles() {
#ifdef Q_OS_UNIX
    const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    // The descriptor is only a probe: kept open, it would use up one more handle at each look.
    if (fd >= 0) {
        ::close(fd);
        return false;
    }
    // Any other failure to open says nothing about handles, so only EMFILE and ENFILE count.
    return TroubleOfErrno(errno) == FileTrouble::TooManyOpenFiles;
#else
    return false;
#endif
}

}  // namespace

PlaceLook LookAtFolder(const QString& folder) {
    const QFileInfo info(folder);
    PlaceLook look;
    look.exists = info.isDir();
    // The other fields keep their defaults here, which does no harm because WriteTroubleOf tests
    // `exists` before it reads them.
    if (!look.exists) return look;
    const QStorageInfo storage(folder);
    look.permitted = info.isWritable();
    look.readOnlyDisk = storage.isValid() && storage.isReadOnly();
    // A file system of the kernel's (/proc, /sys) has no size and no room to fill.
    look.bytesAvailable = storage.isValid() && storage.bytesTotal() > 0 ? storage.bytesAvailable() : -1;
    look.tooManyOpenFiles = OutOfFileHandles();
    return look;
}

PlaceLook LookAtFile(const QString& path) {
    const QFileInfo info(path);
    PlaceLook look;
    look.exists = info.exists();
    look.permitted = look.exists && info.isReadable();
    look.tooManyOpenFiles = OutOfFileHandles();
    return look;
}

FileTrouble WriteTroubleOf(const PlaceLook& folder, qint64 bytes) {
    if (!folder.exists) return FileTrouble::NoFolder;
    // Tested before the permission, because a folder on a read-only disk can also look unwritable
    // and would then be blamed on the user's rights.
    if (folder.readOnlyDisk) return FileTrouble::ReadOnlyDisk;
    if (!folder.permitted) return FileTrouble::NoPermission;
    // For 10000 bytes, 14095 free count as a full disk and 14096 do not. An unknown room of -1 has
    // to be ruled out first, or it would pass for a full disk.
    if (folder.bytesAvailable >= 0 && folder.bytesAvailable < bytes + kBlockBytes) return FileTrouble::DiskFull;
    if (folder.tooManyOpenFiles) return FileTrouble::TooManyOpenFiles;
    return FileTrouble::Unknown;
}

FileTrouble ReadTroubleOf(const PlaceLook& file) {
    if (!file.exists) return FileTrouble::NoFile;
    if (!file.permitted) return FileTrouble::NoPermission;
    if (file.tooManyOpenFiles) return FileTrouble::TooManyOpenFiles;
    return FileTrouble::Unknown;
}

FileTrouble TroubleOfErrno(int error) {
    switch (error) {
        case EACCES:
        case EPERM: return FileTrouble::NoPermission;
        case EROFS: return FileTrouble::ReadOnlyDisk;
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return FileTrouble::DiskFull;
        // Some part of the path is missing or is not a folder. ReadTroubleText words NoFolder as
        // it does NoFile, so the result serves for reading too.
        case ENOENT:
        case ENOTDIR: return FileTrouble::NoFolder;
        case EMFILE:
        case ENFILE: return FileTrouble::TooManyOpenFiles;
        case EIO: return FileTrouble::DeviceError;
        default: return FileTrouble::Unknown;
    }
}

QString WriteTroubleText(FileTrouble trouble, const QString& folder) {
    // There is no default label, so a compiler that warns of unhandled enumerators can point out a
    // cause added later.
    switch (trouble) {
        case FileTrouble::NoPermission:
            return QStringLiteral("la carpeta %1 no se puede escribir (no tiene permiso)").arg(Quoted(folder));
        case FileTrouble::ReadOnlyDisk:
            return QStringLiteral("la carpeta %1 está en un disco de solo lectura").arg(Quoted(folder));
        case FileTrouble::DiskFull: return QStringLiteral("el disco está lleno");
        case FileTrouble::NoFolder:
        case FileTrouble::NoFile: return QStringLiteral("la carpeta %1 no existe").arg(Quoted(folder));
        case FileTrouble::TooManyOpenFiles: return QStringLiteral("el programa tiene demasiados archivos abiertos");
        case FileTrouble::DeviceError: return QStringLiteral("error de lectura o escritura en el disco");
        case FileTrouble::Unknown: break;
    }
    return QStringLiteral("el sistema no ha dicho la causa");
}

QString ReadTroubleText(FileTrouble trouble) {
    switch (trouble) {
        case FileTrouble::NoPermission: return QStringLiteral("no tiene permiso para leerlo");
        case FileTrouble::NoFolder:
        case FileTrouble::NoFile: return QStringLiteral("no existe");
        // ReadTroubleOf never gives the first two; they are listed to keep the switch complete and
        // end in the general text.
        case FileTrouble::ReadOnlyDisk:
        case FileTrouble::DiskFull:
        case FileTrouble::Unknown: break;
        case FileTrouble::TooManyOpenFiles: return QStringLiteral("el programa tiene demasiados archivos abiertos");
        case FileTrouble::DeviceError: return QStringLiteral("error de lectura o escritura en el disco");
    }
    return QStringLiteral("el sistema no ha dicho la causa");
}

QString WhyNotWritten(const QString& folder, qint64 bytes) {
    return WriteTroubleText(WriteTroubleOf(LookAtFolder(folder), bytes), folder);
}

QString WhyNotRead(const QString& path) { return ReadTroubleText(ReadTroubleOf(LookAtFile(path))); }

}  // namespace tesvana
