#include "ui/PrintModule.h"

#include <dlfcn.h>

#include "ui/print/PrintEntry.h"

namespace tesvana {
namespace {

PrintEntry programEntry = nullptr;  // the program's module, resolved on its first print

// The entry point of the module in `file`, loading it. The loader searches
// the RUNPATH of the object that calls it, which must be the executable, so
// the call is made here; and through dlmopen into the program's own
// namespace, which is what dlopen does too, because the sanitizers wrap
// dlopen and so become its caller.
PrintEntry Load(const char* file, QString& error) {
    void* module = dlmopen(LM_ID_BASE, file, RTLD_NOW | RTLD_LOCAL);  // never closed: Qt keeps state
    PrintEntry entry = nullptr;
    if (module != nullptr) entry = reinterpret_cast<PrintEntry>(dlsym(module, kPrintEntryName));
    if (entry != nullptr) return entry;
    const char* reason = dlerror();
    error = QStringLiteral("No se puede imprimir el informe: falta el módulo de impresión (%1).")
                .arg(QString::fromLocal8Bit(reason != nullptr ? reason : file));
    if (module != nullptr) dlclose(module);
    return nullptr;
}

}  // namespace

std::optional<QString> PrintReportLines(std::span<const TreeLine> lines, const char* moduleFile) {
    QString error;
    // A failure is not kept: the next print tries again.
    if (moduleFile == nullptr && programEntry == nullptr) programEntry = Load(TESVANA_PRINT_MODULE, error);
    const PrintEntry print = moduleFile == nullptr ? programEntry : Load(moduleFile, error);
    if (print == nullptr) return error;
    const std::vector<PrintedLine> laidOut = PrintLayout(lines);
    if (print(laidOut.data(), laidOut.size(), &error)) return std::nullopt;
    return error;
}

}  // namespace tesvana
