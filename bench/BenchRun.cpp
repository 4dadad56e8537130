/*
 * Runs the benchmarks through Google Benchmark with a reporter that counts failed runs while it
 * forwards everything to the default display reporter. Any failed run, unknown option or empty
 * match then becomes exit status 1.
 */
#include "BenchRun.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>

namespace {

// The reporter the options choose, noting the runs that ended with an error on the way.
class ErrorNotingReporter : public benchmark::BenchmarkReporter {
public:
    // Takes ownership of the display reporter and deletes it when this reporter is destroyed.
    explicit ErrorNotingReporter(benchmark::BenchmarkReporter* shown) : m_shown(shown) {}

    bool ReportContext(const Context& context) override { return m_shown->ReportContext(context); }
    // Counts the failures first and only then forwards, so the display still shows every run.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.error_occurred)
                ++errors;
        m_shown->ReportRuns(runs);
    }
    void Finalize() override { m_shown->Finalize(); }

    int errors = 0;

private:
    std::unique_ptr<benchmark::BenchmarkReporter> m_shown;
};

} // namespace

int runBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ErrorNotingReporter reporter(benchmark::CreateDefaultDisplayReporter());
    // RunSpecifiedBenchmarks returns how many benchmarks ran, so zero means the filter matched
    // none.
    if (benchmark::RunSpecifiedBenchmarks(&reporter) == 0) {
        std::cerr << "no benchmark matches\n";
        return 1;
    }
    if (reporter.errors != 0) {
        std::cerr << reporter.errors << " benchmark run(s) failed\n";
        return 1;
    }
    return 0;
}
