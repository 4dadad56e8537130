#pragma once

// The misread check's core: judges each patch's L*a*b* against what the patches nearest to it in
// CMYK predict, on plain arrays, so that the preflight step, the benchmarks, the measurement
// program and the fuzz target all run the same code.

#include "preflight/PreflightReport.h"

#include <array>
#include <vector>

namespace preflight::misread {

// One patch: C M Y K in percent; L*a*b*, or NaN in each when the row has none.
struct Patch {
    std::array<double, 4> cmyk{};
    std::array<double, 3> lab{};
};

struct Judgement {
    bool judged = false; // false: no L*a*b*, unusable values, or too few neighbours near it
    double residual = 0; // ΔE00 between the measured and the predicted L*a*b*
    std::array<double, 3> predicted{};
    Verdict verdict = Verdict::Ok;
};

enum class Kind {
    Misread,    // rows far from what their neighbours predict
    StripShift, // a run of rows that fits its neighbours' places one or two rows away
    Duplicate,  // rows of the same CMYK whose L*a*b* disagree
    Ramp,       // a single-ink ramp whose lightness rises with the ink
    Unusable,   // values that are not numbers or lie outside any colour (not judged)
    Sparse,     // rows with too few patches near them in CMYK to judge
    TooFew,     // a chart too small for the check
};

struct Result {
    Kind kind = Kind::Misread;
    std::vector<int> rows;    // indices into the input, in the order the text names them
    int shift = 0;            // StripShift: the row offset whose neighbours' predictions they fit
    double low = 0, high = 0; // Misread: the range of residuals; Duplicate: of the distances; Ramp: the rise
    int ink = 0;              // Ramp: 0 C, 1 M, 2 Y, 3 K
    bool quiet = false;       // Sparse: a few rows in a corner, not worth a finding
};

struct Outcome {
    std::vector<Judgement> rows; // one per input patch
    std::vector<Result> results;
    double scale = 0; // the chart's own noise: 1.4826 × the median residual
    int judged = 0;
};

// Rows fewer than this are not judged at all (TooFew).
inline constexpr int kMinPatches = 60;

// Judges every patch. Patches are in the row order of the chart (strip shifts are looked for
// along it).
Outcome CheckMisreads(const std::vector<Patch>& patches);

} // namespace preflight::misread
