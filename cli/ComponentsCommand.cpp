/*
 * Reads the user's own components through OwnStore and writes one kind out, keeping the table and
 * the messages about its faults on separate streams.
 */
#include "cli/ComponentsCommand.h"

#include <QDir>
#include <cstdio>
#include <string>

#include "cli/ExitCodes.h"
#include "cli/Terminal.h"

namespace tesvana {

std::optional<OwnKind> ComponentsKind(const QString& given) {
    if (given == u"inversores") return OwnKind::Inverters;
    if (given == u"modulos" || given == u"módulos") return OwnKind::Modules;
    return std::nullopt;
}

int WriteComponents(OwnKind kind) {
    OwnStore store;
    store.Load();
    const std::string table = store.TableText(kind);
    std::fwrite(table.data(), 1, table.size(), stdout);
    const QString file = Quoted(QDir::toNativeSeparators(store.FilePath(kind)));
    for (const RowProblem& problem : store.Problems(kind)) Err(file + QStringLiteral(": ") + OwnProblemText(problem));
    // The table has been written even when this is kExitRefused, so a caller must check the code,
    // not just the output.
    return store.Problems(kind).empty() ? kExitDone : kExitRefused;
}

}  // namespace tesvana
