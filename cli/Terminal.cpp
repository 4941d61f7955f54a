#include "cli/Terminal.h"

#include <QByteArray>
#include <cstdio>

namespace tesvana {

namespace {

void Write(std::FILE* stream, const QString& line) {
    const QByteArray bytes = (line + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

}  // namespace

void Out(const QString& line) { Write(stdout, line); }
void Err(const QString& line) { Write(stderr, line); }

QString Quoted(const QString& text) { return u'«' + text + u'»'; }

int UsageError(const QString& why) {
    Err(QStringLiteral("tesvana: ") + why);
    Err(QStringLiteral("Pruebe «tesvana --help» para ver las opciones."));
    return kExitUsage;
}

}  // namespace tesvana
