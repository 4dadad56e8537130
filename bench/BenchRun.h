#pragma once

// Runs the benchmarks the command line selects (Google Benchmark's own options) and returns the
// program's exit status: 1 when an option is unknown, no benchmark matches or a benchmark reports
// an error, so a script (and the test suite's short run) sees a failure. The caller has set up its
// application and calls benchmark::Shutdown afterwards.
int runBenchmarks(int argc, char** argv);
