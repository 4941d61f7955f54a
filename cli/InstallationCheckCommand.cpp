/*
 * Checks one inverter and module layout from the command line and turns the result into printed
 * text and an exit code. RunInstallationCheck first refuses bad options, then loads the own
 * components, finds both entries by name, gathers the figures and hands them to CheckInstallation.
 * kFigureOptions drives the registration of the figure options, the test for required ones and the
 * reading of values, so these stay in step. The help text is written by hand in InstallationUsage
 * and has to be changed along with the table.
 */
#include "cli/InstallationCheckCommand.h"

#include <QDir>
#include <QLocale>
#include <QStringList>
#include <array>
#include <cstdio>
#include <string>

#include "cli/ExitCodes.h"
#include "cli/NamedEntry.h"
#include "cli/Terminal.h"
#include "installation/check_text.h"
#include "installation/installation_check.h"
#include "installation/installation_input.h"
#include "numeric/user_figure.h"
#include "own/DisplayText.h"
#include "own/OwnStore.h"

namespace tesvana {

namespace {

// The options whose value is a figure, each read into the check's field it
// fills.
struct FigureOption {
    // Without the leading dashes, as QCommandLineOption takes it; Option() adds them for messages.
    // A plain char16_t pointer lets the table be constexpr, and each use converts it to a QString.
    const char16_t* name;
    const char16_t* valueName;
    InputField field;
    // A required option given with an empty value is refused just like an absent one.
    bool required;
};
// The order of the rows is the order in which missing options are named and
// InstallationOptionGiven searches. A new figure needs its row here and its lines in
// InstallationUsage; a field that own entries also keep needs a keep() call in
// RunInstallationCheck.
constexpr FigureOption kFigureOptions[] = {
    {u"serie", u"N", InputField::ModulesPerString, true},
    {u"ramales", u"N", InputField::StringsPerTracker, true},
    {u"seguidores", u"N", InputField::TrackersUsed, false},
    {u"tamb-min", u"T", InputField::AmbientMin, true},
    {u"tamb-max", u"T", InputField::AmbientMax, true},
    {u"noct", u"T", InputField::Noct, false},
    {u"ki", u"K", InputField::Ki, false},
    {u"seguidores-inversor", u"N", InputField::Trackers, false},
    {u"imax-seguidor", u"A", InputField::CurrentPerTracker, false},
    {u"isc-seguidor", u"A", InputField::ShortCircuitPerTracker, false},
    {u"fusible", u"A", InputField::SeriesFuse, false},
};

const QString kInverter = QStringLiteral("inversor");
const QString kModule = QStringLiteral("modulo");
const QString kFormat = QStringLiteral("formato");
const QString kBifacial = QStringLiteral("bifacial");

QString Option(const QString& name) { return QStringLiteral("--") + name; }

// The names of every option that takes a value, in the order the help
// gives them.
QStringList ValueOptionNames() {
    // kBifacial is left out because it takes no value, so repeating it changes nothing and needs
    // no refusal.
    QStringList names{kInverter, kModule};
    for (const FigureOption& option : kFigureOptions) names << QString::fromUtf16(option.name);
    names << kFormat;
    return names;
}

// Three items a, b and c give "a, b o c", and two give "a o b". A single item comes back as it is
// and an empty list gives an empty text, which also keeps back() from being called on an empty
// list.
QString JoinedAsList(const QStringList& items) {
    if (items.size() < 2) return items.join(QString());
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" o ") + items.back();
}

// The error of an entry no list has, with the texts that come closest.
int NotListed(const QString& what, const QString& option, const QString& given, const QStringList& near,
              const OwnStore& store, OwnKind kind) {
    // One arg() call fills all three places, so a "%1" typed by the user inside the name is not
    // replaced in turn.
    QString why = QStringLiteral("%1: ningún %2 de las listas se llama %3.").arg(Option(option), what, Quoted(given));
    if (!near.isEmpty()) why += QStringLiteral("\n¿Quiso decir %1?").arg(JoinedAsList(near));
    // An entry whose line could not be read is not in the lists, so the user may have typed its
    // name correctly. Naming the file points to that cause.
    if (!store.Problems(kind).empty())
        why += QStringLiteral("\nEl archivo de componentes propios %1 tiene líneas que no se pueden leer.")
                   .arg(Quoted(QDir::toNativeSeparators(store.FilePath(kind))));
    return UsageError(why);
}

}  // namespace

QCommandLineOption CheckingOption() { return QCommandLineOption(QStringLiteral("comprobar")); }

QList<QCommandLineOption> InstallationOptions() {
    QList<QCommandLineOption> options{QCommandLineOption(kInverter, QString(), QStringLiteral("TEXTO")),
                                      QCommandLineOption(kModule, QString(), QStringLiteral("TEXTO"))};
    // The value name does more than label the option: Qt expects a value after an option only when
    // its value name is not empty.
    for (const FigureOption& option : kFigureOptions)
        options << QCommandLineOption(QString::fromUtf16(option.name), QString(), QString::fromUtf16(option.valueName));
    options << QCommandLineOption(kBifacial) << QCommandLineOption(kFormat, QString(), QStringLiteral("FORMATO"));
    return options;
}

// The search follows the order of InstallationOptions, not that of the command line: "--fusible 15
// --serie 10" gives "--serie".
std::optional<QString> InstallationOptionGiven(const QCommandLineParser& parser) {
    for (const QCommandLineOption& option : InstallationOptions())
        if (parser.isSet(option)) return Option(option.names().front());
    return std::nullopt;
}

QString InstallationUsage(char decimalSeparator) {
    const QString separator = QChar::fromLatin1(decimalSeparator);
    // The last line ends in a line break because the help text continues straight after this
    // block.
    return QStringLiteral(
               "  --comprobar             comprueba, sin abrir la ventana, una instalación de\n"
               "                          ramales en un inversor y un módulo de las listas\n"
               "                          con todos sus límites a las temperaturas del lugar,\n"
               "                          y escribe cada comprobación con su cifra, su límite\n"
               "                          y su veredicto:\n"
               "    --inversor TEXTO      el inversor, con su texto de la lista\n"
               "    --modulo TEXTO        el módulo, con su texto de la lista\n"
               "    --serie N             módulos en serie en cada ramal (Ns)\n"
               "    --ramales N           ramales en paralelo en cada seguidor MPP (Np)\n"
               "    --seguidores N        seguidores MPP usados (Nt); si no se da, todos\n"
               "    --tamb-min T          temperatura ambiente mínima del lugar, en °C\n"
               "    --tamb-max T          temperatura ambiente máxima del lugar, en °C\n"
               "    --noct T              NOCT del módulo, en °C (si no se da, 45)\n"
               "    --ki K                factor de seguridad sobre la corriente de\n"
               "                          cortocircuito, de 1 a 2 (si no se da, %1)\n"
               "    --seguidores-inversor N\n"
               "                          seguidores MPP del inversor (si no se da, uno por\n"
               "                          entrada)\n"
               "    --imax-seguidor A     corriente de entrada máxima de cada seguidor (si no\n"
               "                          se da, la del inversor repartida, una estimación)\n"
               "    --isc-seguidor A      corriente de cortocircuito máxima de cada seguidor\n"
               "    --fusible A           fusible de serie máximo del módulo\n"
               "    --bifacial            el módulo es bifacial\n"
               "    --formato texto|tsv   tsv: una cabecera y una fila por comprobación, con\n"
               "                          tabuladores, para programas\n"
               "                          Las cifras, con punto o con la coma decimal del\n"
               "                          sistema. Un componente propio pone los datos que\n"
               "                          guarda donde no se da la opción.\n")
        .arg(QStringLiteral("1") + separator + QStringLiteral("25"));
}

int RunInstallationCheck(const QCommandLineParser& parser) {
    // QCommandLineParser::value() returns the last of several values, so without this test an
    // earlier --serie would be dropped in silence.
    for (const QString& name : ValueOptionNames())
        if (parser.values(name).size() > 1) return UsageError(QStringLiteral("%1 se da más de una vez.").arg(Option(name)));
    // Missing options are collected before any error is raised, so one message names them all.
    QStringList missing;
    for (const QString& name : {kInverter, kModule})
        if (parser.value(name).isEmpty()) missing << Option(name);
    for (const FigureOption& option : kFigureOptions)
        if (option.required && parser.value(QString::fromUtf16(option.name)).isEmpty())
            missing << Option(QString::fromUtf16(option.name));
    if (!missing.isEmpty())
        return UsageError(QStringLiteral("--comprobar necesita %1 %2.")
                              .arg(missing.size() == 1 ? QStringLiteral("la opción") : QStringLiteral("las opciones"),
                                   JoinedAsList(missing)));
    // An empty format passes and means text, since only "tsv" is tested for further down.
    const QString format = parser.value(kFormat);
    if (!format.isEmpty() && format != u"texto" && format != u"tsv")
        return UsageError(QStringLiteral("--formato va seguido de «texto» o «tsv»."));
    // A list text with spaces that was typed without quotes ends up here: its first word becomes
    // the option's value and the rest are positional arguments.
    if (!parser.positionalArguments().isEmpty())
        return UsageError(QStringLiteral("argumento inesperado %1.").arg(Quoted(parser.positionalArguments().front())));

    OwnStore store;
    store.Load();
    // The records found below are pointers into the entries of these lists, so the lists must live
    // until CheckInstallation has returned.
    const CombinedLists lists = ListsOf(store.View(), &store);
    // FindListed appends to this list. Sharing it is fine because a failed inverter search returns
    // at once, leaving it empty for the module search.
    QStringList near;
    const auto inverter = FindListed(lists.inverters, parser.value(kInverter), near);
    if (!inverter)
        return NotListed(QStringLiteral("inversor"), kInverter, parser.value(kInverter), near, store, OwnKind::Inverters);
    const auto module = FindListed(lists.modules, parser.value(kModule), near);
    if (!module) return NotListed(QStringLiteral("módulo"), kModule, parser.value(kModule), near, store, OwnKind::Modules);

    // Numbers in the locale's decimal separator or with a full stop, as
    // --campo takes them.
    const char separator = DecimalSeparatorFor(QLocale());
    InstallationFigures figures;
    // Indexed by InputField. It separates an option not given from one given with a figure that
    // does not read, because only the former may be filled from the own entry.
    std::array<bool, kInputFieldCount> omitted{};
    for (const FigureOption& option : kFigureOptions) {
        const QString given = parser.value(QString::fromUtf16(option.name));
        omitted[static_cast<std::size_t>(option.field)] = given.isEmpty();
        figures[option.field] = ReadUserFigure(given.toStdString(), separator, true);
    }
    figures.bifacial = parser.isSet(kBifacial);
    // An own entry's kept figures stand where their option is not given.
    const auto keep = [&](InputField field, const std::optional<double>& kept) {
        // With a kept NOCT of 47, "--noct 45" stays 45 and no --noct gives 47. An unreadable
        // "--noct abc" is not omitted either, so the kept value does not hide the fault.
        if (omitted[static_cast<std::size_t>(field)] && kept) figures[field] = UserFigure::Number(*kept);
    };
    // A built-in entry has no own position and so no kept figures. For an own one, the position
    // indexes the store's extras.
    if (inverter->own) {
        const InverterExtras& kept = store.OwnInverterExtras()[*inverter->own];
        keep(InputField::Trackers, kept.trackers);
        keep(InputField::CurrentPerTracker, kept.maxCurrentPerTrackerA);
        keep(InputField::ShortCircuitPerTracker, kept.maxShortCircuitPerTrackerA);
    }
    if (module->own) {
        const ModuleExtras& kept = store.OwnModuleExtras()[*module->own];
        keep(InputField::Noct, kept.noctC);
        keep(InputField::SeriesFuse, kept.maxSeriesFuseA);
        // The option can only add the property: a module kept as bifacial is checked as bifacial
        // even without --bifacial.
        figures.bifacial = figures.bifacial || kept.bifacial;
    }

    // Without --seguidores the check uses every tracker of the inverter.
    const InstallationReport report = CheckInstallation(*inverter->record, *module->record,
                                                        InstallationInputFrom(figures, separator), separator);
    const bool tsv = format == u"tsv";
    const std::string printed =
        tsv ? InstallationTsv(report)
            : InstallationText(report, inverter->text.toStdString(), module->text.toStdString(), separator);
    std::fwrite(printed.data(), 1, printed.size(), stdout);
    // The text names a figure that does not read among its lines; the
    // table has no place for it.
    if (tsv)
        for (const InputFault& fault : report.faults) Err(QStringLiteral("tesvana: ") + QString::fromStdString(fault.message));
    // Faults are tested before verdicts, so a report with both an unreadable figure and a wrong
    // check exits with 2, not 1.
    if (!report.faults.empty()) return kExitUsage;
    return AnyWrong(report) ? kExitCheckWrong : kExitCheckPassed;
}

}  // namespace tesvana
