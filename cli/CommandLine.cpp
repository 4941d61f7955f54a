/*
 * Takes the raw arguments through a chain of early returns, so each stage can count on the earlier
 * ones having passed. Parsing faults are answered first, then --help and --version, then
 * --comprobar, and last the commands on the user's own components. Misuse ends in UsageError,
 * whose result becomes the exit code, before any command has run. When a command line has several
 * faults, the order of the checks decides which message the user sees.
 */
#include "cli/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <string>
#include <string_view>

#include "cli/ComponentsCommand.h"
#include "cli/DiscardRowsCommand.h"
#include "cli/HelpCommand.h"
#include "cli/ImportCommand.h"
#include "cli/InstallationCheckCommand.h"
#include "cli/Terminal.h"
#include "cli/VersionCommand.h"
#include "own/ApplicationName.h"

namespace tesvana {

// The scan reads argv before any Qt object is built: Qt allows one application object at a time,
// so an empty result must leave none behind for the window's start. The commands run inside this
// function, while the application object still exists.
std::optional<int> RunCommandLine(int argc, char** argv) {
    bool ours = false;
    for (int i = 1; i < argc; ++i) ours = ours || std::string_view(argv[i]).starts_with("--");
    if (!ours) return std::nullopt;
    UseStartingConsole();

    // No display: a core application, named as the window's so that the
    // data folder is the same.
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QString::fromUtf16(kApplicationTitle));

    QCommandLineParser parser;
    // "-platform" is one unknown option, not seven letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringLiteral("help"));
    const QCommandLineOption version(QStringLiteral("version"));
    const QCommandLineOption importing(QStringLiteral("importar"));
    // The third argument, the value name, is what makes an option take a value; an option without
    // one is a flag.
    const QCommandLineOption field(QStringLiteral("campo"), QString(), QStringLiteral("NOMBRE=VALOR"));
    const QCommandLineOption listing(QStringLiteral("componentes"), QString(), QStringLiteral("CLASE"));
    const QCommandLineOption discarding(QStringLiteral("descartar-filas-dañadas"));
    const QCommandLineOption checking = CheckingOption();
    parser.addOptions({help, version, importing, field, listing, discarding, checking});
    parser.addOptions(InstallationOptions());
    // parse() only reports failure, where process() would print Qt's own text and exit the
    // program.
    if (!parser.parse(QCoreApplication::arguments())) {
        if (!parser.unknownOptionNames().isEmpty()) {
            const QString name = parser.unknownOptionNames().front();
            return UsageError(QStringLiteral("opción desconocida %1.").arg(Quoted(QStringLiteral("--") + name)));
        }
        // The other faults: a value given to an option that takes none, or
        // an option that takes a value came last.
        QList<QCommandLineOption> flags{help, version, importing, discarding, checking};
        for (const QCommandLineOption& option : InstallationOptions())
            if (option.valueName().isEmpty()) flags << option;
        // Looks for a flag written with "=": "--help=1" gives the name "--help", which differs
        // from the whole argument, and "help" matches a flag. An argument without "=" equals its
        // own name and is skipped.
        for (const QString& argument : QCoreApplication::arguments()) {
            const QString name = argument.section(u'=', 0, 0);
            if (!argument.startsWith(QStringLiteral("--")) || name == argument) continue;
            for (const QCommandLineOption& flag : flags)
                if (name.mid(2) == flag.names().front()) return UsageError(QStringLiteral("%1 no lleva valor.").arg(name));
        }
        // No flag had a value, so the last argument is taken as the option left without one, as in
        // "--importar a --campo".
        const QString last = QCoreApplication::arguments().back();
        if (last.startsWith(QStringLiteral("--campo"))) return UsageError(QStringLiteral("a --campo le falta NOMBRE=VALOR."));
        if (last.startsWith(QStringLiteral("--componentes")))
            return UsageError(QStringLiteral("--componentes va seguido de «inversores» o «modulos»."));
        return UsageError(QStringLiteral("a %1 le falta su valor.").arg(last.section(u'=', 0, 0)));
    }
    // These win over the conflicts checked below, so --help with --comprobar shows the help; an
    // unknown option has already been refused.
    if (parser.isSet(help)) return ShowHelp();
    if (parser.isSet(version)) return ShowVersion();

    if (parser.isSet(checking)) {
        for (const QCommandLineOption* other : {&importing, &field, &listing, &discarding})
            if (parser.isSet(*other))
                return UsageError(
                    QStringLiteral("--comprobar y --%1 no van juntas.").arg(other->names().front()));
        return RunInstallationCheck(parser);
    }
    // --comprobar has returned by now, so an installation option found here has nothing to act on.
    if (const std::optional<QString> given = InstallationOptionGiven(parser))
        return UsageError(QStringLiteral("%1 solo va con --comprobar.").arg(*given));

    Fields fields;
    // values() gives every --campo, in the order typed. A malformed one is reported before a
    // missing --importar is.
    if (const std::optional<int> fault = ReadFields(parser.values(field), fields)) return *fault;
    std::optional<OwnKind> listKind;
    if (parser.isSet(listing)) {
        // value() gives the last one when --componentes is repeated.
        listKind = ComponentsKind(parser.value(listing));
        if (!listKind) return UsageError(QStringLiteral("--componentes va seguido de «inversores» o «modulos»."));
    }
    const bool import = parser.isSet(importing);
    const QStringList files = parser.positionalArguments();
    if (!import && !files.isEmpty()) return UsageError(QStringLiteral("argumento inesperado %1.").arg(Quoted(files.front())));
    if (import && listKind) return UsageError(QStringLiteral("--importar y --componentes no van juntas."));
    if (!fields.empty() && !import) return UsageError(QStringLiteral("--campo solo va con --importar."));
    if (parser.isSet(discarding) && listKind)
        return UsageError(QStringLiteral("--descartar-filas-dañadas y --componentes no van juntas."));
    if (listKind) return WriteComponents(*listKind);
    if (!import) return DiscardFaultyRows();
    if (files.isEmpty()) return UsageError(QStringLiteral("--importar necesita al menos un archivo."));
    // Discarding may accompany an import, so it is passed on as a flag instead of being refused.
    return RunImport(files, fields, parser.isSet(discarding));
}

}  // namespace tesvana
