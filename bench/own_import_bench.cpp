// Importing a table of own modules into an empty store: 1,000 and 10,000
// rows saved in one change (OwnStore::AddAll), as the import does, into a
// temporary folder on the disk the temporary files live on.
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <stdexcept>
#include <vector>

#include "bench/own_tables.h"
#include "catalogue/table_file.h"
#include "own/OwnStore.h"

namespace tesvana::bench {
namespace {

// `count` modules as the benchmarks' own tables hold them.
std::vector<ModuleRecord> Modules(int count) {
    QTemporaryDir dir;
    WriteOwnTables(dir.path().toStdString(), 0, count);
    QFile file(dir.filePath(QStringLiteral("modulos.tsv")));
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read the generated table");
    const QByteArray bytes = file.readAll();
    TableRead<ModuleRecord> read = ReadModuleTable(std::string_view(bytes.constData(), bytes.size()), {});
    if (!read.problems.empty()) throw std::runtime_error("the generated table has faults");
    return std::move(read.records);
}

void ImportIntoAnEmptyStore(benchmark::State& state) {
    const std::vector<ModuleRecord> modules = Modules(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        OwnStore store(dir.path());
        store.Load();
        std::vector<AddOutcome> outcomes;
        QString error;
        state.ResumeTiming();
        if (!store.AddAll(modules, &outcomes, &error)) state.SkipWithError(qPrintable(error));
        benchmark::DoNotOptimize(outcomes.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ImportIntoAnEmptyStore)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tesvana::bench

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
