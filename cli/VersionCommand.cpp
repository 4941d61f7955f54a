#include "cli/VersionCommand.h"

#include <QString>

#include "app/Version.h"
#include "cli/ExitCodes.h"
#include "cli/Terminal.h"

namespace tesvana {

int ShowVersion() {
    // The version text is the status bar's, "V1.2.3".
    Out(QStringLiteral("tesvana ") + QString::fromLatin1(kVersionText + 1));
    return kExitDone;
}

}  // namespace tesvana
