// Building speed: the smoothing and the spec build without their dialogs (the save is cancelled),
// and the save of each document on its own.

#include "BenchData.h"
#include "ScriptedBench.h"
#include "TestFiles.h"
#include "builders/Build.h"
#include "builders/SaveDocument.h"
#include "form/FormState.h"
#include "import/Import.h"
#include "preflight/Preflight.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <stdexcept>

namespace {

// A window state with the three generated files of that size imported.
FormState& loadedForm(int patches) {
    // One window per patch count, shared by all benchmarks here. unique_ptr keeps each window at a
    // fixed address while the map grows.
    static std::map<int, std::unique_ptr<FormState>> forms;
    auto& form = forms[patches];
    if (!form) {
        form = std::make_unique<FormState>();
        form->FormCreate();
        const BenchFiles& files = benchFiles(patches);
        ScriptedToolkit toolkit = benchToolkit();
        // Tags 1, 2 and 3 send the spectral, L*a*b* and optimized files to their panes, in that
        // order.
        for (auto [tag, path] : {std::pair{1, files.spectral}, {2, files.lab}, {3, files.optimized}}) {
            toolkit.answerOpen(path);
            btnOpenCGATSFileClick(*form, toolkit, tag);
        }
        // Throws rather than timing builds on a window whose imports were refused.
        if (const std::string problem = benchProblem(toolkit); !problem.empty())
            throw std::runtime_error("the generated files were not accepted: " + problem);
    }
    return *form;
}

void BM_SmoothingBuild(benchmark::State& state) {
    FormState& form = loadedForm(static_cast<int>(state.range(0)));
    // Changes the current folder only for this function's scope and restores it when the guard is
    // destroyed.
    const CurrentDirGuard here(benchSwatchRoot()); // the builders read ./CMYK
    ScriptedToolkit toolkit = benchToolkit();
    for (auto _ : state) {
        // Set again before every round, so each build stops at its save dialog and no file is
        // written.
        toolkit.answerSave(std::nullopt); // the dialog is cancelled
        btnWriteSmoothingClick(form, toolkit);
        benchmark::DoNotOptimize(form.MemoSmoothCGATS.Lines.Count());
    }
    // Checked after the loop, so a problem reported in any round marks the whole run as failed.
    if (const std::string problem = benchProblem(toolkit); !problem.empty())
        state.SkipWithError(problem.c_str());
    // Counts patches, not rounds. For example, 10 rounds at 1617 patches report 16170 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SmoothingBuild)->Arg(1617)->Arg(16170)->Arg(161700)->Unit(benchmark::kMillisecond);

void BM_SpecBuild(benchmark::State& state) {
    FormState& form = loadedForm(static_cast<int>(state.range(0)));
    ScriptedToolkit toolkit = benchToolkit();
    for (auto _ : state) {
        toolkit.answerSave(std::nullopt); // the dialog is cancelled
        btnWriteUlvarClick(form, toolkit);
        benchmark::DoNotOptimize(form.memoUlvarSpec.Lines.Count());
    }
    if (const std::string problem = benchProblem(toolkit); !problem.empty())
        state.SkipWithError(problem.c_str());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SpecBuild)->Arg(1617)->Arg(16170)->Arg(161700)->Unit(benchmark::kMillisecond);

// The preflight the window runs when a pane changes and the build runs before its save dialog.
void BM_SmoothingPreflight(benchmark::State& state) {
    FormState& form = loadedForm(static_cast<int>(state.range(0)));
    const CurrentDirGuard here(benchSwatchRoot()); // the builders read ./CMYK
    for (auto _ : state)
        benchmark::DoNotOptimize(preflight::SmoothingPreflight(form).rows.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SmoothingPreflight)->Arg(1617)->Arg(16170)->Arg(161700)->Unit(benchmark::kMillisecond);

void BM_SpecPreflight(benchmark::State& state) {
    FormState& form = loadedForm(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(preflight::SpecPreflight(form).rows.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SpecPreflight)->Arg(1617)->Arg(16170)->Arg(161700)->Unit(benchmark::kMillisecond);

// Encoding and writing a built document, as the save step does after the dialog.
void saveBench(benchmark::State& state, Memo FormState::*pane, void (*build)(FormState&, Toolkit&)) {
    FormState& form = loadedForm(static_cast<int>(state.range(0)));
    {
        const CurrentDirGuard here(benchSwatchRoot()); // the builders read ./CMYK
        ScriptedToolkit toolkit = benchToolkit();
        toolkit.answerSave(std::nullopt);
        build(form, toolkit);
        if (const std::string problem = benchProblem(toolkit); !problem.empty())
            state.SkipWithError(problem.c_str());
    }
    // Every round overwrites the same file, and the folder is removed when the function returns.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved.txt"));
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray encoded = EncodeDocument((form.*pane).Lines);
        WriteDocumentFile(path, encoded);
        // Adds up the encoded size per round, so the throughput reflects the bytes actually
        // written.
        bytes += encoded.size();
    }
    state.SetBytesProcessed(bytes);
}

void BM_SaveSmoothing(benchmark::State& state) {
    saveBench(state, &FormState::MemoSmoothCGATS, &btnWriteSmoothingClick);
}
BENCHMARK(BM_SaveSmoothing)->Arg(1617)->Arg(16170)->Arg(161700)->Unit(benchmark::kMillisecond);

void BM_SaveSpec(benchmark::State& state) {
    saveBench(state, &FormState::memoUlvarSpec, &btnWriteUlvarClick);
}
BENCHMARK(BM_SaveSpec)->Arg(1617)->Arg(16170)->Arg(161700)->Unit(benchmark::kMillisecond);

} // namespace
