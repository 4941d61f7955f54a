/*
 * Goes through both kinds of own components, has the store drop the rows it could not read, and
 * sums up the outcome in one exit code.
 */
#include "cli/DiscardRowsCommand.h"

#include <QDir>

#include "cli/ExitCodes.h"
#include "cli/Terminal.h"
#include "own/OwnStore.h"

namespace tesvana {

int DiscardFaultyRows() {
    OwnStore store;
    store.Load();
    bool done = true;
    for (const OwnKind kind : {OwnKind::Inverters, OwnKind::Modules}) {
        if (store.Problems(kind).empty()) continue;
        QString error;
        if (store.DiscardBadRows(kind, &error)) {
            Out(QStringLiteral("%1: filas dañadas descartadas.").arg(Quoted(QDir::toNativeSeparators(store.FilePath(kind)))));
            if (!store.KeptCopyNote().isEmpty()) Out(store.KeptCopyNote());
        } else {
            Err(error);
            // The loop goes on, so one kind's failure does not keep the other from being handled.
            done = false;
        }
    }
    return done ? kExitDone : kExitRefused;
}

}  // namespace tesvana
