#include "ui/PrintModule.h"

#include <dlfcn.h>

#include "ui/print/PrintEntry.h"

namespace tesvana {
namespace {

const char* moduleFile = TESVANA_PRINT_MODULE;
PrintEntry entry = nullptr;  // resolved on the first print that loads the module

// The entry point, loading the module if need be. The loader searches the
// RUNPATH of the object that calls it, which must be the executable, so
// the call is made here; and through dlmopen into the program's own
// namespace, which is what dlopen does too, because the sanitizers wrap
// dlopen and so become its caller. A failure is not kept: the next print
// tries again.
PrintEntry Entry(QString& error) {
    if (entry != nullptr) return entry;
    void* module = dlmopen(LM_ID_BASE, moduleFile, RTLD_NOW | RTLD_LOCAL);  // never closed: Qt keeps state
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
