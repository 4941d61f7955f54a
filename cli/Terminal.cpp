#include "cli/Terminal.h"

#include <QByteArray>
#include <cstdio>

#include "cli/ExitCodes.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace tesvana {

namespace {

void Write(std::FILE* stream, const QString& line) {
    const QByteArray bytes = (line + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

}  // namespace

void UseStartingConsole() {
#ifdef Q_OS_WIN
    // A windowed program has no console of its own. Output sent to a file or
    // a pipe already has its handle; only what would go to the screen needs
    // the console of the command prompt that started us.
    const auto unconnected = [](DWORD which) {
        const HANDLE handle = GetStdHandle(which);
        return handle == nullptr || handle == INVALID_HANDLE_VALUE;
    };
    const bool out = unconnected(STD_OUTPUT_HANDLE);
    const bool err = unconnected(STD_ERROR_HANDLE);
    if ((out || err) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (out) std::freopen("CONOUT$", "w", stdout);
        if (err) std::freopen("CONOUT$", "w", stderr);
        SetConsoleOutputCP(CP_UTF8);
    }
#endif
}

void Out(const QString& line) { Write(stdout, line); }
void Err(const QString& line) { Write(stderr, line); }

QString Quoted(const QString& text) { return u'«' + text + u'»'; }

int UsageError(const QString& why) {
    Err(QStringLiteral("tesvana: ") + why);
    Err(QStringLiteral("Pruebe «tesvana --help» para ver las opciones."));
    return kExitUsage;
}

}  // namespace tesvana
