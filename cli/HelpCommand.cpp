/*
 * Builds the Spanish text of --help and prints it on the standard output. ShowHelp gets the whole
 * text from UsageText, which fills in two places at run time: the folder of the own components and
 * the block about --comprobar. That block comes from InstallationUsage, so those options are
 * described next to the code that reads them. Neither step opens the own components' files, so the
 * help does not depend on their state.
 */
#include "cli/HelpCommand.h"

#include <QDir>
#include <QLocale>
#include <QStandardPaths>

#include "cli/ExitCodes.h"
#include "cli/InstallationCheckCommand.h"
#include "cli/Terminal.h"
#include "own/DisplayText.h"

namespace tesvana {

namespace {

// The application's name must already be set when this runs, because Qt derives AppDataLocation
// from it and the folder shown would otherwise be another one.
QString UsageText() {
    // The default QLocale decides how the --comprobar block writes its default factor, for example
    // 1,25 under a locale with a decimal comma.
    const char separator = DecimalSeparatorFor(QLocale());
    // Both values go into one arg() call, which replaces the places in a single pass, so a "%2"
    // inside the folder's path stays as it is. The numbers pick the argument, not the order in the
    // text: %2 comes first here. InstallationUsage ends its block with a line break, which is why
    // no "\n" follows %2.
    return QStringLiteral(
               "Uso: tesvana [OPCIÓN...]\n"
               "Calcula cuántos módulos fotovoltaicos admite un inversor de conexión a red,\n"
               "en serie y en paralelo. Sin opciones abre la ventana del programa.\n"
               "\n"
               "  --importar ARCHIVO...   añade a los componentes propios, sin abrir la\n"
               "                          ventana, los módulos (.PAN) e inversores (.OND) de\n"
               "                          PVsyst y las tablas (.tsv) dados\n"
               "  --campo NOMBRE=VALOR    con --importar: el valor de un campo que falta en un\n"
               "                          archivo PVsyst, con el nombre de la cabecera de las\n"
               "                          tablas (--campo startVoltageV=150; un número con\n"
               "                          punto o con la coma decimal del sistema), también\n"
               "                          los datos para comprobar la instalación (trackers,\n"
               "                          maxCurrentPerTrackerA, maxShortCircuitPerTrackerA,\n"
               "                          noctC, maxSeriesFuseA, bifacial=1); se puede\n"
               "                          repetir\n"
               "  --descartar-filas-dañadas\n"
               "                          quita de los archivos de componentes propios las\n"
               "                          filas que no se pueden leer (se guarda antes una\n"
               "                          copia del archivo tal como estaba); con --importar,\n"
               "                          al guardar lo importado\n"
               "  --componentes inversores|modulos\n"
               "                          escribe los componentes propios de esa clase como\n"
               "                          tabla (.tsv) en la salida estándar\n"
               "%2"
               "  --help                  muestra esta ayuda\n"
               "  --version               muestra la versión\n"
               "\n"
               "En la ventana, Ctrl+Mayús+C abre los componentes propios; el menú contextual\n"
               "de las listas añade e importa, y los archivos soltados sobre la ventana se\n"
               "importan.\n"
               "Los componentes propios se guardan en %1.\n"
               "\n"
               "Estado de salida: 0 si todo se hizo; 1 si algún archivo o componente no se\n"
               "importó, o con --comprobar si alguna comprobación es incorrecta; 2 si las\n"
               "opciones no son válidas o, con --comprobar, si una cifra no se puede leer.")
        .arg(Quoted(QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))),
             InstallationUsage(separator));
}

}  // namespace

int ShowHelp() {
    Out(UsageText());
    return kExitDone;
}

}  // namespace tesvana
