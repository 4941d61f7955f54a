// Why a file could not be read or written, in the user's words. Qt says only
// that an open or a write failed, with the system's English text, and errno
// is gone by then; so the cause is found by looking at the file and its
// folder once the call has failed.
#pragma once

#include <QString>
#include <QtGlobal>

namespace tesvana {

enum class FileTrouble { NoPermission, ReadOnlyDisk, DiskFull, NoFolder, NoFile, TooManyOpenFiles, DeviceError, Unknown };

// What is seen of a folder about to be written in, or of a file about to be
// read. The tests fill it by hand for the causes they cannot bring about.
struct PlaceLook {
    bool exists = true;
    bool permitted = true;  // writable folder, readable file
    bool readOnlyDisk = false;
    qint64 bytesAvailable = -1;  // -1: unknown
    bool tooManyOpenFiles = false;
};

PlaceLook LookAtFolder(const QString& folder);
PlaceLook LookAtFile(const QString& path);

// The likeliest cause once writing `bytes` into a folder, or reading a file,
// has failed.
FileTrouble WriteTroubleOf(const PlaceLook& folder, qint64 bytes);
FileTrouble ReadTroubleOf(const PlaceLook& file);

// A system error number, for the calls that give one.
FileTrouble TroubleOfErrno(int error);

// The clause that follows "no se puede escribir: " or "no se puede leer: ":
// "la carpeta «/home/ana/datos» no se puede escribir", "el disco está lleno".
QString WriteTroubleText(FileTrouble trouble, const QString& folder);
QString ReadTroubleText(FileTrouble trouble);

// Both steps at once: why writing `bytes` into `folder`, or reading `path`, failed.
QString WhyNotWritten(const QString& folder, qint64 bytes);
QString WhyNotRead(const QString& path);

}  // namespace tesvana
