// The three roads through the real window (offscreen): the import of a spectral file, the
// smoothing build and the spec build, each started by a click on its button, with the window's own
// event pumps, yields and redraws. Dialogs are answered by the tests' scripted toolkit (the saves
// are cancelled, as in the core benchmarks), so the figures compare with BM_ImportHandler,
// BM_SmoothingBuild and BM_SpecBuild. The window asks before saving a file its preflight finds
// errors in; where the generated files are such (above the patch box's 10000), "Save anyway" is
// answered, and the benchmark counts the questions and says so in its label.

#include "WindowBench.h"

#include "BenchData.h"
#include "ScriptedBench.h"
#include "TestFiles.h"
#include "builders/Build.h"
#include "preflight/Preflight.h"
#include "ui/unitUlvarTabbed.h"

#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QThread>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <stdexcept>

namespace {

struct BenchWindow {
    ScriptedToolkit toolkit = benchToolkit();
    TTabbedForm window{toolkit};

    BenchWindow() {
        // The window's own pumps and yields, as the Qt toolkit makes them.
        toolkit.everyPump = [] { QCoreApplication::processEvents(); };
        toolkit.everyYield = [] { QThread::yieldCurrentThread(); };
        window.show();
        QCoreApplication::processEvents();
    }
    void click(const char* name) {
        auto* button = window.findChild<QPushButton*>(QString::fromLatin1(name));
        if (!button)
            throw std::runtime_error(std::string("no button ") + name);
        button->click();
        // What the click asked to be drawn is drawn before the user sees the result.
        QCoreApplication::processEvents();
    }
    void open(const char* button, const QString& path) {
        toolkit.answerOpen(path);
        click(button);
    }
    void showTab(int index) {
        window.form().ActiveTab = index;
        window.syncFromState();
        QCoreApplication::processEvents();
    }
};

std::map<int, std::unique_ptr<BenchWindow>>& loadedWindows() {
    static std::map<int, std::unique_ptr<BenchWindow>> windows;
    return windows;
}

// A window with the three generated files of that size opened through its buttons.
BenchWindow& loadedWindow(int patches) {
    auto& w = loadedWindows()[patches];
    if (!w) {
        w = std::make_unique<BenchWindow>();
        const BenchFiles& files = benchFiles(patches);
        w->open("btnOpenSpecMeasurement", files.spectral);
        w->showTab(1);
        w->open("btnOpenLabMeasuremdent", files.lab);
        w->showTab(3);
        w->open("btnOpenOptimized", files.optimized);
        if (const std::string problem = benchProblem(w->toolkit); !problem.empty())
            throw std::runtime_error("the generated files were not accepted: " + problem);
    }
    return *w;
}

void BM_WindowImport(benchmark::State& state) {
    const QString path = benchFiles(static_cast<int>(state.range(0))).spectral;
    // One window for all rounds: each import replaces the document the last one left in the pane.
    BenchWindow w;
    for (auto _ : state) {
        w.open("btnOpenSpecMeasurement", path);
        benchmark::DoNotOptimize(w.window.form().memoInput.Lines.Count());
    }
    if (const std::string problem = benchProblem(w.toolkit); !problem.empty())
        state.SkipWithError(problem.c_str());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WindowImport)->Arg(1617)->Arg(16170)->Arg(161700)->Unit(benchmark::kMillisecond);

// One build per round through the button: the question the preflight's errors bring is answered
// "Save anyway" and the save dialog is cancelled.
void buildBench(benchmark::State& state, BenchWindow& w, const char* button, bool asks,
                const LineList& built) {
    const size_t questionsBefore = w.toolkit.questions().size();
    for (auto _ : state) {
        if (asks)
            w.toolkit.answerQuestion(true);
        w.toolkit.answerSave(std::nullopt);
        w.click(button);
        benchmark::DoNotOptimize(built.Count());
    }
    const size_t questions = w.toolkit.questions().size() - questionsBefore;
    if (const std::string problem = benchProblem(w.toolkit); !problem.empty())
        state.SkipWithError(problem.c_str());
    else if (questions != (asks ? size_t(state.iterations()) : 0))
        state.SkipWithError("the preflight did not ask as its errors said it would");
    state.counters["questions"] = benchmark::Counter(double(questions), benchmark::Counter::kAvgIterations);
    if (asks)
        state.SetLabel("preflight errors: saved anyway");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_WindowSmoothingBuild(benchmark::State& state) {
    BenchWindow& w = loadedWindow(static_cast<int>(state.range(0)));
    const CurrentDirGuard here(benchSwatchRoot()); // the builders read ./CMYK
    w.showTab(2);
    const bool asks = !preflight::Gate().smoothing(w.window.form()).isEmpty();
    buildBench(state, w, "btnWriteSmoothing", asks, w.window.form().MemoSmoothCGATS.Lines);
}
BENCHMARK(BM_WindowSmoothingBuild)->Arg(1617)->Arg(16170)->Arg(161700)->Unit(benchmark::kMillisecond);

void BM_WindowSpecBuild(benchmark::State& state) {
    BenchWindow& w = loadedWindow(static_cast<int>(state.range(0)));
    w.showTab(4);
    const FormState& form = w.window.form();
    const bool asks =
        !preflight::Gate().spec(form.memoOptimized.Lines, form.LabelOptimizedFileName.Text).isEmpty();
    buildBench(state, w, "btnWriteUlvar", asks, form.memoUlvarSpec.Lines);
}
BENCHMARK(BM_WindowSpecBuild)->Arg(1617)->Arg(16170)->Arg(161700)->Unit(benchmark::kMillisecond);

} // namespace

void releaseBenchWindows() {
    loadedWindows().clear();
}
