#pragma once

// How a lumetra-cli run ended, as its exit status. Scripts test these numbers: never renumber one.
namespace cli {

enum class ExitCode : int {
    Ok = 0,
    // An input was rejected, the build stopped or the output could not be written.
    Failed = 1,
    // The command line was wrong; nothing was read.
    Usage = 2,
    // The file was written but rows were left out.
    RowsLeftOut = 3,
    // check: the preflight found warnings only.
    Warnings = 4,
    // The preflight found errors (smooth and spec then write nothing without --force).
    PreflightErrors = 5,
};

} // namespace cli
