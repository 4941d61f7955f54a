// The windows as the user meets them, on the offscreen platform:
//   - start-up: the main window created (lists filled, defaults selected,
//     first calculations) and shown until its first frame is painted,
//     against the bare window with the same two lists (the floor); also
//     with the user's own components read first, none or 1,100 of them;
//   - a keystroke: a digit or Backspace typed into Emax until the four
//     result labels have their new texts and are repainted; the median and
//     the 90th percentile of many keystrokes, without and with 1,100 own
//     components in the lists;
//   - the report: "Más información" clicked until the report window has
//     painted its first frame with the tree filled, against a bare dialog
//     with a tree of the same lines;
//   - "Componentes propios": the window opened until painted, and a switch
//     of its tabs until painted, on stores of 200 to 10,000 own entries.
#include <QApplication>
#include <QTemporaryDir>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "bench/bare_window.h"
#include "bench/own_tables.h"
#include "own/OwnStore.h"
#include "report/report.h"
#include "ui/Ampliacion.h"
#include "ui/Application.h"
#include "ui/Componentes.h"
#include "ui/Principal.h"

namespace tesvana::bench {
namespace {

// Shown, exposed, and every pending paint done.
void ShowAndPaint(QWidget& window) {
    window.show();
    while (!window.windowHandle() || !window.windowHandle()->isExposed()) QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

template <typename MakeWindow>
void StartUp(benchmark::State& state, MakeWindow make) {
    for (auto _ : state) {
        auto window = make();
        ShowAndPaint(*window);
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_StartUpBareWindow(benchmark::State& state) { StartUp(state, MakeBareWindow); }
BENCHMARK(BM_StartUpBareWindow)->Unit(benchmark::kMillisecond);

void BM_StartUpMainWindow(benchmark::State& state) {
    StartUp(state, [] { return std::make_unique<TFPrincipal>(); });
}
BENCHMARK(BM_StartUpMainWindow)->Unit(benchmark::kMillisecond);

// A folder of own components for the store.
struct OwnFolder {
    OwnFolder(int inverters, int modules) {
        if (inverters + modules > 0) WriteOwnTables(folder.path().toStdString(), inverters, modules);
    }
    QTemporaryDir folder;
};
// The main window's cases: none, the goal's 1,100, and 10,000 own modules.
struct OwnCase {
    int inverters, modules;
    const char* label;
};
constexpr OwnCase kMainWindowCases[] = {
    {0, 0, "no own components"},
    {kOwnInverters, kOwnModules, "100 own inverters, 1,000 own modules"},
    {0, 10000, "10,000 own modules"},
};

// As main.cpp starts: the store read, then the window on it. The store is
// made before the window and outlives it, as in main.cpp.
struct StoreHolder {
    std::unique_ptr<OwnStore> store;
};
struct WindowOnStore : StoreHolder, TFPrincipal {
    explicit WindowOnStore(std::unique_ptr<OwnStore> own) : StoreHolder{std::move(own)}, TFPrincipal(*store) {}
};
std::unique_ptr<OwnStore> LoadedStore(const OwnFolder& own) {
    auto store = std::make_unique<OwnStore>(own.folder.path());
    store->Load();
    return store;
}

void BM_StartUpMainWindowOwnEntries(benchmark::State& state) {
    const OwnCase& own = kMainWindowCases[state.range(0)];
    const OwnFolder folder(own.inverters, own.modules);
    StartUp(state, [&] { return std::make_unique<WindowOnStore>(LoadedStore(folder)); });
    state.SetLabel(own.label);
}
BENCHMARK(BM_StartUpMainWindowOwnEntries)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

double Seconds(const timespec& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9; }
double ThreadCpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return Seconds(t);
}

double Percentile(std::vector<double> values, double fraction) {
    const auto k = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
    return values[k];
}

// Emax holds "70"; Backspace and "0" by turns make it "7" and "70" again,
// and the results differ between the two (6 and 5 modules at the least).
void Keystrokes(benchmark::State& state, TFPrincipal& window) {
    ShowAndPaint(window);
    auto* emax = window.findChild<QLineEdit*>(QStringLiteral("Emax"));
    auto* seriesMin = window.findChild<QLabel*>(QStringLiteral("LMinimo"));
    emax->setFocus();
    emax->end(false);
    QCoreApplication::processEvents();

    std::vector<double> wall, cpu;
    bool erase = true;
    for (auto _ : state) {
        const QString before = seriesMin->text();
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuSeconds();
        if (erase) {
            QTest::keyClick(emax, Qt::Key_Backspace);
        } else {
            QTest::keyClick(emax, Qt::Key_0);
        }
        QCoreApplication::processEvents();  // the repaint
        cpu.push_back(ThreadCpuSeconds() - cpuStart);
        wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count());
        if (seriesMin->text() == before) {
            state.SkipWithError("the keystroke left the results as they were");
            break;
        }
        erase = !erase;
    }
    if (wall.empty()) return;
    state.counters["median_us"] = Percentile(wall, 0.5) * 1e6;
    state.counters["p90_us"] = Percentile(wall, 0.9) * 1e6;
    state.counters["cpu_median_us"] = Percentile(cpu, 0.5) * 1e6;
}
void BM_KeystrokeToResults(benchmark::State& state) {
    TFPrincipal window;
    Keystrokes(state, window);
}
BENCHMARK(BM_KeystrokeToResults)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_KeystrokeToResultsOwnEntries(benchmark::State& state) {
    const OwnCase& own = kMainWindowCases[state.range(0)];
    const OwnFolder folder(own.inverters, own.modules);
    WindowOnStore window(LoadedStore(folder));
    Keystrokes(state, window);
    state.SetLabel(own.label);
}
BENCHMARK(BM_KeystrokeToResultsOwnEntries)->DenseRange(1, 2)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// "Componentes propios" on the modules tab, on a store of range(0) own
// modules and range(1) own inverters.
std::unique_ptr<OwnStore> OwnComponentsStore(benchmark::State& state, const OwnFolder& folder) {
    auto store = LoadedStore(folder);
    if (store->Modules().size() != static_cast<std::size_t>(state.range(0)) ||
        store->Inverters().size() != static_cast<std::size_t>(state.range(1)))
        state.SkipWithError("the store did not read every own entry");
    state.SetLabel(QStringLiteral("%1 own modules, %2 own inverters").arg(state.range(0)).arg(state.range(1)).toStdString());
    return store;
}

// Opened until its first frame is painted.
void BM_OpenOwnComponents(benchmark::State& state) {
    const OwnFolder folder(static_cast<int>(state.range(1)), static_cast<int>(state.range(0)));
    const auto store = OwnComponentsStore(state, folder);
    StartUp(state, [&] {
        auto window = std::make_unique<TFComponentes>(*store);
        window->ShowKind(OwnKind::Modules);
        return window;
    });
}
BENCHMARK(BM_OpenOwnComponents)->Args({200, 0})->Args({1000, 0})->Args({10000, 0})->Args({5000, 5000})->Unit(benchmark::kMillisecond);

// One tab to the other, until painted.
void BM_SwitchOwnComponentsTab(benchmark::State& state) {
    const OwnFolder folder(static_cast<int>(state.range(1)), static_cast<int>(state.range(0)));
    const auto store = OwnComponentsStore(state, folder);
    TFComponentes window(*store);
    window.ShowKind(OwnKind::Modules);
    ShowAndPaint(window);
    for (auto _ : state) {
        window.ShowKind(window.CurrentKind() == OwnKind::Modules ? OwnKind::Inverters : OwnKind::Modules);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_SwitchOwnComponentsTab)->Args({200, 0})->Args({1000, 0})->Args({10000, 0})->Args({5000, 5000})->Unit(benchmark::kMillisecond);

// The floor of the report window: a dialog with a tree holding the same
// three sections, built from the same result, shown until painted.
void BM_ReportBareDialog(benchmark::State& state) {
    SizingResult result;
    CalculateSizing(SizingInputs{148, 689, "-10", "70", false}, result);
    for (auto _ : state) {
        auto dialog = std::make_unique<QDialog>();
        auto* tree = new QTreeWidget(dialog.get());
        (new QVBoxLayout(dialog.get()))->addWidget(tree);
        tree->setHeaderHidden(true);
        const ReportTree report = BuildReportTree(InverterCatalogue[148], ModuleCatalogue[689], result);
        for (const ReportSection* section : report.Sections()) {
            auto* root = new QTreeWidgetItem(tree, QStringList(QString::fromLatin1(section->title)));
            for (const std::string& line : section->lines) new QTreeWidgetItem(root, QStringList(QString::fromLatin1(line)));
        }
        tree->expandAll();
        ShowAndPaint(*dialog);
        state.PauseTiming();
        dialog.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReportBareDialog)->Unit(benchmark::kMillisecond);

// Watches for the report window's first frame; then notes the time and
// closes the window, which ends its modal showing.
class ReportFirstFrame : public QObject {
public:
    ReportFirstFrame() { qApp->installEventFilter(this); }
    ~ReportFirstFrame() override { qApp->removeEventFilter(this); }
    std::chrono::steady_clock::time_point painted;
    double paintedCpu = 0;
    bool seen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen && FAmpliacion && watched == FAmpliacion) {
            seen = true;
            QTimer::singleShot(0, [this] {
                painted = std::chrono::steady_clock::now();
                paintedCpu = ThreadCpuSeconds();
                if (FAmpliacion) FAmpliacion->done(QDialog::Accepted);
            });
        }
        return QObject::eventFilter(watched, event);
    }
};

void BM_OpenReport(benchmark::State& state) {
    TFPrincipal window;
    ShowAndPaint(window);
    auto* button = window.findChild<QToolButton*>(QStringLiteral("SpeedButton1"));
    std::vector<double> cpu;
    for (auto _ : state) {
        ReportFirstFrame watcher;
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuSeconds();
        button->click();  // returns when the modal showing has ended
        if (!watcher.seen) {
            state.SkipWithError("the report window was not shown");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(watcher.painted - start).count());
        cpu.push_back(watcher.paintedCpu - cpuStart);
    }
    if (!cpu.empty()) state.counters["cpu_median_ms"] = Percentile(cpu, 0.5) * 1e3;
}
BENCHMARK(BM_OpenReport)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace tesvana::bench

int main(int argc, char** argv) {
    // Benchmarks need no display; a platform given by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform says for every dialog that it cannot pass size
    // hints on to a window manager, which it does not have.
    static const QtMessageHandler toolkitHandler = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (!message.contains(QLatin1String("propagateSizeHints"))) toolkitHandler(type, context, message);
    });
    tesvana::TesvanaApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
