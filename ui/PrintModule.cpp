#include "ui/PrintModule.h"

#include <dlfcn.h>

#include "ui/print/PrintEntry.h"

namespace tesvana {
namespace {

const char* moduleFile = TESVANA_PRINT_MODULE;
PrintEntry entry = nullptr;  // resolved on the first print that loads the module

// The entry point, loading the module if need be. dlopen is called from
// here, in the executable, so that the executable's RUNPATH is searched.
// A failure is not kept: the next print tries again.
PrintEntry Entry(QString& error) {
    if (entry != nullptr) return entry;
    void* module = dlopen(moduleFile, RTLD_NOW | RTLD_LOCAL);  // never closed: Qt's printing keeps state
    if (module != nullptr) entry = reinterpret_cast<PrintEntry>(dlsym(module, kPrintEntryName));
    if (entry != nullptr) return entry;
    const char* reason = dlerror();
    error = QStringLiteral("No se puede imprimir el informe: falta el módulo de impresión (%1).")
                .arg(QString::fromLocal8Bit(reason != nullptr ? reason : moduleFile));
    if (module != nullptr) dlclose(module);
    return nullptr;
}

}  // namespace

std::optional<QString> PrintReportLines(std::span<const TreeLine> lines) {
    QString error;
    const PrintEntry print = Entry(error);
    if (print == nullptr) return error;
    const std::vector<PrintedLine> laidOut = PrintLayout(lines);
    if (print(laidOut.data(), laidOut.size(), &error)) return std::nullopt;
    return error;
}

namespace testing {

void UsePrintModule(const char* file) {
    moduleFile = file != nullptr ? file : TESVANA_PRINT_MODULE;
    entry = nullptr;
}

}  // namespace testing
}  // namespace tesvana
