/*
 * Loads a table file together with a verdict on whether it may be written, and replaces a file
 * whole. ReadStoredFile goes from cheap checks to the read itself: existence, link, kind, size,
 * bytes. Every early return leaves `read` false. WriteWholeFile repeats none of these checks, so
 * `untouchable` has to be looked at before calling it.
 */
#include "own/StoredFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "own/FileTrouble.h"
#include "own/TableSize.h"

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace tesvana {

namespace {

QString Quoted(const QString& path) { return u'«' + QDir::toNativeSeparators(path) + u'»'; }

bool OwnedByUser(const QFileInfo& info) {
#ifdef Q_OS_UNIX
    return info.ownerId() == ::getuid();
#else
    // Without Unix user ids, every link target passes as the user's own.
    Q_UNUSED(info);
    return true;
#endif
}

}  // namespace

StoredFile ReadStoredFile(const QString& path) {
    StoredFile file;
    file.path = path;
    file.writePath = path;
    QFileInfo info(path);
    file.link = info.isSymLink();
    // exists() follows links and is false for a dangling one; the link test keeps that from
    // passing as a missing file.
    if (!info.exists() && !file.link) return file;
    file.exists = true;
    auto refuse = [&file](const QString& problem, const QString& untouchable) {
        file.problem = RowProblem{0, "", problem.toStdString()};
        file.untouchable = untouchable;
        return file;
    };

    if (file.link) {
        const QString target = info.canonicalFilePath();
        if (target.isEmpty())
            return refuse(QStringLiteral("es un enlace que no lleva a ningún archivo"),
                          QStringLiteral("es un enlace que no lleva a ningún archivo; no se cambiará"));
        // From here the checks judge the target, not the link.
        info = QFileInfo(target);
        file.writePath = target;
        // No return here: another user's table is still read, only saving to it is barred.
        if (info.isFile() && !OwnedByUser(info))
            file.untouchable = QStringLiteral("es un enlace a %1, que es de otro usuario; no se cambiará").arg(Quoted(target));
    }
    if (info.isDir()) {
        const QString problem = QStringLiteral("es una carpeta, no un archivo");
        return refuse(problem, problem + QStringLiteral("; no se cambiará"));
    }
    if (!info.isFile()) {
        const QString problem = QStringLiteral("no es un archivo normal");
        return refuse(problem, problem + QStringLiteral("; no se cambiará"));
    }
    // Too large to read, but a regular file: it can still be copied aside.
    if (info.size() > kLargestTableBytes) {
        file.problem = RowProblem{0, "", TooLargeTableText().toStdString()};
        return file;
    }
    QFile disk(file.writePath);
    QByteArray bytes;
    // One byte past the limit is enough to tell a file that has grown too large, without reading
    // the rest.
    if (disk.open(QIODevice::ReadOnly)) bytes = disk.read(kLargestTableBytes + 1);
    if (!disk.isOpen() || disk.error() != QFileDevice::NoError) {
        const QString problem = QStringLiteral("no se puede leer: ") + WhyNotRead(file.writePath);
        return refuse(problem, problem + QStringLiteral("; no se cambiará hasta que se pueda leer"));
    }
    // It may have grown since it was looked at.
    if (bytes.size() > kLargestTableBytes) {
        file.problem = RowProblem{0, "", TooLargeTableText().toStdString()};
        return file;
    }
    file.read = true;
    file.bytes.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return file;
}

bool WriteWholeFile(const QString& path, std::string_view bytes, QString* why) {
    const auto size = static_cast<qint64>(bytes.size());
    QSaveFile saved(path);
    // Unbuffered: Qt 6.4's QSaveFile commits a file whose buffered bytes
    // could not be written (a full disk gave an empty table and no error),
    // so every byte is written, and its failure seen, before the commit.
    if (saved.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && saved.write(bytes.data(), size) == size &&
        saved.error() == QFileDevice::NoError && saved.commit())
        return true;
    saved.cancelWriting();
    // The folder is examined, not the file, because QSaveFile first writes a temporary file beside
    // the target.
    if (why) *why = WhyNotWritten(QFileInfo(path).absolutePath(), size);
    return false;
}

}  // namespace tesvana
