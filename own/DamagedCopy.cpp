#include "own/DamagedCopy.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "own/FileTrouble.h"

namespace tesvana {

namespace {

// Enough for copies made within one second, and a bound should the names
// be taken for another reason.
constexpr int kMostTries = 100;

bool WriteNew(const QString& path, const std::string& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(bytes.data(), size) == size && file.flush()) return true;
    file.close();
    file.remove();
    return false;
}

}  // namespace

QString KeepDamagedCopy(const QString& name, const QString& source, const std::string* bytes, QString* why) {
    const QString stem =
        name + QStringLiteral(".dañado-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int attempt = 1; attempt <= kMostTries; ++attempt) {
        const QString path = attempt == 1 ? stem : stem + QStringLiteral("-%1").arg(attempt);
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) continue;
        if (bytes ? WriteNew(path, *bytes) : QFile::copy(source, path)) return path;
        if (QFileInfo::exists(path)) continue;  // made by another copy of the program meanwhile
        break;
    }
    if (why) {
        const qint64 size = bytes ? static_cast<qint64>(bytes->size()) : QFileInfo(source).size();
        *why = WhyNotWritten(QFileInfo(name).absolutePath(), size);
    }
    return QString();
}

}  // namespace tesvana
