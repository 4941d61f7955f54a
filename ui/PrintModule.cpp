#include "ui/PrintModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include "print/PrintEntry.h"

namespace tesvana {
namespace {

PrintEntry programEntry = nullptr;  // the program's module, resolved on its first print

// The entry point of the module in `file`, loading it; never unloaded once
// it prints, as Qt's print support keeps state.
PrintEntry Load(const QString& file, QString& error) {
    QLibrary module(file);
    if (const auto entry = reinterpret_cast<PrintEntry>(module.resolve(kPrintEntryName))) return entry;
    // Qt words a failed load, not a missing symbol: that one as the loader would.
    const QString reason = module.isLoaded() ? QStringLiteral("%1: undefined symbol: %2").arg(file, kPrintEntryName)
                                             : module.errorString();
    error = QStringLiteral("No se puede imprimir el informe: falta el módulo de impresión (%1).").arg(reason);
    module.unload();
    return nullptr;
}

}  // namespace

std::optional<QString> PrintReportLines(std::span<const TreeLine> lines, const char* moduleFile) {
    QString error;
    // A failure is not kept: the next print tries again.
    if (moduleFile == nullptr && programEntry == nullptr) {
        const QString own = QCoreApplication::applicationDirPath() + QStringLiteral(TESVANA_PRINT_MODULE);
        programEntry = Load(QDir::cleanPath(own), error);
    }
    const PrintEntry print = moduleFile == nullptr ? programEntry : Load(QString::fromLocal8Bit(moduleFile), error);
    if (print == nullptr) return error;
    const std::vector<PrintedLine> laidOut = PrintLayout(lines);
    if (print(laidOut.data(), laidOut.size(), &error)) return std::nullopt;
    return error;
}

}  // namespace tesvana
