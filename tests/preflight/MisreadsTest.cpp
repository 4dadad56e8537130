// The misread check on a Quick chart read with a real instrument's noise (tests/data/misread,
// from tools/make_misread_charts.py): the clean chart gives no finding, and each kind of fault a
// technician meets gives its own finding, with the rows and their CMYK named.

#include "StepTestSupport.h"
#include "preflight/MisreadCheck.h"
#include "preflight/checks/Steps.h"

#include <QFile>

#include <cmath>
#include <functional>
#include <limits>

using preflight::PreflightReport;
using preflight::Severity;
using preflight::Verdict;

namespace {

// The chart as the preflight pairs it: row n (1-based) is swatch patch n - 1.
PreflightReport quickChart(const char* noise = "instrument") {
    // The noise argument picks the chart file. "instrument", "reference" and "none" are used
    // below, each naming quick_<noise>.txt in the misread folder.
    QFile file(QStringLiteral(LUMETRA_TEST_DATA "/misread/quick_%1.txt").arg(QLatin1String(noise)));
    // EXPECT rather than ASSERT, because ASSERT cannot return from a function that returns a
    // value. If the open fails, readAll gives nothing and the report comes back with no rows.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    PreflightReport report;
    // Blank lines and '#' lines are skipped. Every other line must hold seven space-separated
    // numbers, four CMYK values on the 0-255 scale followed by L*, a* and b*, or v[6] would be
    // read past its end.
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> v = line.split(' ');
        preflight::PreflightRow row;
        // Row numbers count from 1 in file order, and patch is always one less, so the row at
        // index i is row i + 1 and patch i.
        row.row = static_cast<int>(report.rows.size()) + 1;
        row.patch = row.row - 1;
        // Converts 0-255 to percent. For example, 128 becomes 50.196, shown as "Y 50.2" in the
        // ramp finding, and 102 becomes 40.
        row.cmyk = std::array<double, 4>{v[0].toDouble() * 100 / 255, v[1].toDouble() * 100 / 255,
                                         v[2].toDouble() * 100 / 255, v[3].toDouble() * 100 / 255};
        row.labFile = colour::Lab{v[4].toDouble(), v[5].toDouble(), v[6].toDouble()};
        report.rows.append(row);
    }
    return report;
}

// The 0-based index of the row with this CMYK (0-255).
int rowOf(const PreflightReport& report, int c, int m, int y, int k) {
    // Returns the first matching row. The cmyk optional is dereferenced without a check, which
    // holds for rows built by quickChart.
    for (int i = 0; i < report.rows.size(); ++i) {
        const auto& p = *report.rows.at(i).cmyk;
        // Reverses the percent scaling. For example, 50.196 × 2.55 = 128.0, which rounds back to
        // 128, so a chart value is found again exactly.
        if (std::lround(p[0] * 2.55) == c && std::lround(p[1] * 2.55) == m && std::lround(p[2] * 2.55) == y &&
            std::lround(p[3] * 2.55) == k)
            return i;
    }
    // On no match, the test is marked failed but goes on, using row 0.
    ADD_FAILURE() << "no patch " << c << " " << m << " " << y << " " << k;
    return 0;
}

// Row indices here are 0-based report indices. For example, {150} names the row the text calls
// "row 151".
struct Expected {
    QString kind;
    QString text;
    QList<int> rows;
    // A chart the check cannot judge is said, not warned of: nothing is wrong with its files.
    Severity severity = Severity::Warning;
};

// noise selects the chart file; fault changes the report after reading and before checkMisreads
// runs.
struct Case {
    const char* name;
    const char* noise;
    std::function<void(PreflightReport&)> fault;
    std::vector<Expected> findings;
};

// Assumes the row has a file L*a*b*; quickChart gives every row one.
void lighten(PreflightReport& r, int i, double dL) {
    r.rows[i].labFile->L += dL;
}

} // namespace

TEST(MisreadStep, EachFaultGivesItsFinding) {
    const Case cases[] = {
        {"clean chart, instrument noise", "instrument", [](PreflightReport&) {}, {}},
        {"another patch's reading (row 151 holds row 401's)",
         "instrument",
         [](PreflightReport& r) { r.rows[150].labFile = r.rows[400].labFile; },
         {{"misread",
           "1 row looks misread: its L*a*b* lies 31.3 ΔE00 from what the patches nearest in CMYK predict. "
           "Measure again row 151 (C 3.5 M 98.4 Y 99.6 K 43.9).",
           {150}}}},
        {"three patches off by 4 to 8 L*",
         "instrument",
         [](PreflightReport& r) {
             // Rows 11, 251 and 501 change. The expected finding lists them as 251, 501, 11, and
             // rows are compared as ordered lists, so that order is part of the result.
             lighten(r, 10, 4);
             lighten(r, 250, -6);
             lighten(r, 500, 8);
         },
         {{"misread",
           "3 rows look misread: their L*a*b* lie 3.2 to 6.8 ΔE00 from what the patches nearest in CMYK "
           "predict. Measure again row 251 (C 50.2 M 38.8 Y 38.8 K 0), row 501 (C 40 M 40 Y 20 K 0) and "
           "row 11 (C 40 M 80 Y 100 K 0).",
           {250, 500, 10}}}},
        {"strip read one patch late (rows 301-306 hold rows 300-305)",
         "instrument",
         [](PreflightReport& r) {
             // Copies from the highest row down, so row 305 takes 304's reading, and so on down to
             // row 300, which takes 299's. Going upward would spread row 299's reading over all
             // six rows.
             for (int i = 305; i >= 300; --i)
                 r.rows[i].labFile = r.rows[i - 1].labFile;
         },
         {{"strip_shift",
           "Rows 301–306 look read one patch late: each reading fits the patch one row before it (row 301 "
           "is C 43.5 M 65.1 Y 80.4 K 40, row 306 is C 20 M 100 Y 20 K 0). Measure these rows again.",
           {300, 301, 302, 303, 304, 305}}}},
        {"a repeated paper white that disagrees",
         "instrument",
         [](PreflightReport& r) {
             // The paper white is found by CMYK 0 0 0 0; the expected texts show it at index 100
             // (row 101). Row index 599 then gets the same CMYK and that reading lowered by 8 L*.
             const int paper = rowOf(r, 0, 0, 0, 0);
             r.rows[599].cmyk = r.rows[paper].cmyk;
             r.rows[599].labFile = r.rows[paper].labFile;
             r.rows[599].labFile->L -= 8;
         },
         // The fit tells which of the two is wrong; the duplicate finding names both.
         {{"misread",
           "1 row looks misread: its L*a*b* lies 5.0 ΔE00 from what the patches nearest in CMYK predict. "
           "Measure again row 600 (C 0 M 0 Y 0 K 0).",
           {599}},
          {"duplicate",
           "2 rows repeat the same CMYK as other rows but L*a*b* 2.4 to 2.5 ΔE00 from their median: row 101 "
           "(C 0 M 0 Y 0 K 0) and row 600 (C 0 M 0 Y 0 K 0). Measure these patches again.",
           {100, 599}}}},
        {"clean chart, reference noise", "reference", [](PreflightReport&) {}, {}},
        // On a noisy chart the limit follows the noise and the fit finds such a step first; the ramp
        // rule shows on a quiet chart, where 3.6 L* fall within the fit's margin.
        {"a yellow ramp step that reads lighter than the step below it (no noise)",
         "none",
         [](PreflightReport& r) { lighten(r, rowOf(r, 0, 0, 128, 0), 3.6); },
         {{"ramp",
           "The yellow ramp grows lighter: row 30 (Y 50.2) reads L* 3.0 above row 50 (Y 40). One of the two "
           "is misread.",
           {49, 29}}}},
        {"values that are not a colour",
         "instrument",
         [](PreflightReport& r) {
             // Not a number, infinity and a value far outside any colour: each is a different way
             // to be unusable. All three rows (21, 22, 23) end up in one finding.
             r.rows[20].labFile->L = std::numeric_limits<double>::quiet_NaN();
             r.rows[21].labFile->a = std::numeric_limits<double>::infinity();
             r.rows[22].labFile->b = 1e9;
         },
         {{"misread_unchecked",
           "Rows 21, 22, 23 not checked for misreads: their CMYK or L*a*b* are not a usable colour (not a "
           "number, or outside any colour's range).",
           {20, 21, 22}}}},
        {"a chart too small to judge",
         "instrument",
         [](PreflightReport& r) { r.rows.resize(40); },
         {{"misread_unchecked",
           "Not checked for misreads: the check compares each patch with its neighbours in CMYK and needs "
           "at least 60 patches with L*a*b*; this pair has 40.",
           {},
           Severity::Info}}},
    };
    // Each case reads a fresh chart, so one case's fault never carries into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreflightReport report = quickChart(c.noise);
        c.fault(report);
        preflight::checkMisreads(report);
        EXPECT_EQ(report.findings.size(), static_cast<qsizetype>(c.findings.size()))
            << steptest::Describe(report.findings);
        // When the counts differ, the per-finding comparison is skipped; indexing report.findings
        // with c.findings' indices would then run out of range.
        if (report.findings.size() != static_cast<qsizetype>(c.findings.size()))
            continue;
        for (size_t i = 0; i < c.findings.size(); ++i) {
            const preflight::Finding& f = report.findings.at(static_cast<qsizetype>(i));
            EXPECT_EQ(f.kind, c.findings[i].kind);
            EXPECT_EQ(f.text, c.findings[i].text);
            EXPECT_EQ(f.rows, c.findings[i].rows);
            EXPECT_EQ(f.severity, c.findings[i].severity);
            // No finding from this check stops the build, not even the Info finding for a chart
            // that is too small.
            EXPECT_FALSE(f.stopsBuild);
            // Each row a finding names must carry that finding's severity as its worst.
            for (int row : f.rows)
                EXPECT_EQ(report.rows.at(row).worst, c.findings[i].severity);
        }
    }
}

TEST(MisreadStep, EveryJudgedRowCarriesItsPredictionAndVerdict) {
    PreflightReport report = quickChart();
    // Row 151 takes row 401's reading, so the test can check both the copy and its source.
    report.rows[150].labFile = report.rows[400].labFile;
    report.rows[5].cmyk.reset(); // no swatch patch: not judged
    report.rows[6].patch = -1;   // past the swatch's end (CMYK written as 0 0 0 0): not judged
    preflight::checkMisreads(report);
    int judged = 0;
    for (int i = 0; i < report.rows.size(); ++i) {
        const preflight::PreflightRow& row = report.rows.at(i);
        // The row without CMYK and the row past the swatch must both be left unjudged.
        if (i == 5 || i == 6) {
            EXPECT_FALSE(row.dENeighbours) << i;
            continue;
        }
        // Rows without a neighbour distance are skipped, so they count neither as judged nor as
        // failures.
        if (!row.dENeighbours)
            continue; // a corner no other patch comes near
        ++judged;
        ASSERT_TRUE(row.predicted);
        // The distance stored on a row must equal ΔE00 between its file L*a*b* and its stored
        // prediction, within 1e-9.
        EXPECT_NEAR(*row.dENeighbours, colour::DeltaE00(*row.labFile, *row.predicted), 1e-9);
    }
    // More than 580 rows must be judged, so only a small number of rows may go without neighbours.
    EXPECT_GT(judged, 580);
    // Only the copy is marked misread; the row it was copied from keeps Ok.
    EXPECT_EQ(report.rows.at(150).verdict, Verdict::Misread);
    EXPECT_EQ(report.rows.at(400).verdict, Verdict::Ok);
}

TEST(MisreadStep, TheSpectraServeWhenTheRowHasNoLabFile) {
    PreflightReport report = quickChart();
    // The swap moves each reading into labSpectra and whatever labSpectra held into labFile. The
    // check must therefore find its L*a*b* on the spectra side.
    for (preflight::PreflightRow& row : report.rows)
        std::swap(row.labFile, row.labSpectra);
    // The same fault as above, made on the spectra side; it must still yield exactly one finding,
    // at index 150.
    report.rows[150].labSpectra = report.rows[400].labSpectra;
    preflight::checkMisreads(report);
    ASSERT_EQ(report.findings.size(), 1) << steptest::Describe(report.findings);
    EXPECT_EQ(report.findings.front().rows, QList<int>{150});
}
