// Swatch fit: the swatch the build chooses, rows it does not cover, patch lines it cannot use, and
// whether the other swatch order explains the measured lightness better.

#include "StepTestSupport.h"
#include "TestFiles.h"
#include "preflight/checks/Steps.h"

using preflight::Severity;
using steptest::Expected;

namespace {

// A swatch file of these patch lines ("C M Y K", 0-255).
QByteArray swatchFile(const QStringList& patches) {
    // The patch lines go inside square brackets, each followed by a comma, with CRLF line ends.
    // For example, swatchFile({"0 0 0 0"}) gives "Swatch {\r\n   Patches {\r\n    [0 0 0 0],\r\n
    // }\r\n}\r\n".
    QByteArray bytes = "Swatch {\r\n   Patches {\r\n";
    for (const QString& patch : patches)
        bytes += "    [" + patch.toLatin1() + "],\r\n";
    return bytes + "   }\r\n}\r\n";
}

// Patches of growing black: the lightness falls along the scrambled order.
QStringList blackRamp(int count) {
    // blackRamp(3) gives "0 0 0 0", "0 0 0 10" and "0 0 0 20". With 24 patches the black ends at
    // 230, still inside 0–255.
    QStringList patches;
    for (int i = 0; i < count; ++i)
        patches.append(QStringLiteral("0 0 0 %1").arg(i * 10));
    return patches;
}

// The expected findings quote swatch paths in the form fullPath gives for the relative path the
// build uses.
QString swatchPath(const QString& chart) {
    return preflight::fullPath(QStringLiteral("./CMYK/%1.IccSwa").arg(chart));
}

// Each test gets its own scratch current directory holding CMYK/Quick.IccSwa with three patches.
// No QuickU file exists unless a test writes one.
class SwatchFitStep : public ::testing::Test {
protected:
    SwatchFitStep() {
        // The CMYK folder is made before the first write into it.
        QDir().mkpath(cwd.filePath(QStringLiteral("CMYK")));
        write(QStringLiteral("Quick"), blackRamp(3));
    }

    void write(const QString& chart, const QStringList& patches) {
        // ASSERT_TRUE inside this void helper ends only the helper, not the calling test.
        ASSERT_TRUE(
            WriteBytes(cwd.filePath(QStringLiteral("CMYK/%1.IccSwa").arg(chart)), swatchFile(patches)));
    }

    ScratchCurrentDir cwd;
    preflight::PreflightReport report;
};

TEST_F(SwatchFitStep, LoadsTheChartTheCountAndBoxChoose) {
    // A directory named like a swatch file: the path exists but cannot be read, so the finding
    // gives the reason "Is a directory".
    QDir().mkpath(cwd.filePath(QStringLiteral("CMYK/Standard.IccSwa")));
    const LineList none;
    const struct {
        const char* count;
        bool scrambled;
        QString path;
        bool read;
        std::vector<Expected> findings;
    } cases[] = {
        {"3", true, "./CMYK/Quick.IccSwa", true, {}},
        {"x", true, "", false, {}},
        {"3",
         false,
         "./CMYK/QuickU.IccSwa",
         false,
         {{Severity::Error,
           "swatch",
           QStringLiteral("The swatch file \"%1\" cannot be read (%2): the build would stop.")
               .arg(swatchPath("QuickU"), OpenFailureReason(swatchPath("QuickU"))),
           {},
           true}}},
        {"1617",
         true,
         "./CMYK/Standard.IccSwa",
         false,
         {{Severity::Error,
           "swatch",
           QStringLiteral("The swatch file \"%1\" cannot be read (Is a directory): the build would stop.")
               .arg(swatchPath("Standard")),
           {},
           true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.count) + (c.scrambled ? " scrambled" : ""));
        // Only the count text and the scrambled flag vary; the other members stay the same for
        // every case.
        const preflight::SmoothingInput in{none,    none,  "s",         "l", c.count,
                                           c.count, 10000, c.scrambled, {},  {}};
        // Each case gets a fresh report, so findings from earlier cases are not carried over.
        preflight::PreflightReport loaded;
        const preflight::SwatchChoice swatch = preflight::loadSwatch(loaded, in);
        EXPECT_EQ(swatch.path, c.path);
        EXPECT_EQ(swatch.read, c.read);
        steptest::ExpectFindings(loaded, c.findings);
    }
}

// Rows 1-3 use patches 0-2; the rest are past the swatch's end.
TEST_F(SwatchFitStep, PatchFindings) {
    struct Case {
        const char* name;
        QStringList patches;
        // Rows past the patch list's end are given no patch; instead their indices go into
        // paired.noPatch.
        int rows; // report rows, patch i for row i while the swatch lasts
        QList<int> failedRows;
        // The patch line at which pairing is taken to have failed, or -1 for none. failedRows
        // holds the rows that this leaves out.
        int failedPatch;
        std::vector<Expected> findings;
    };
    const QString quick = swatchPath("Quick");
    // RowsPastTheEnd: rows 3 and 4 have no patch. ValuesOutside0To255: patches 1 and 2 hold 256
    // and -1. PatchLineUnreadable: one row is reported and two are left out, so the finding
    // carries no rows. MorePatchesThanRows: 4 patches against 2 rows.
    const Case cases[] = {
        {"Covered", {"0 0 0 0", "255 0 0 0", "0 0 0 255"}, 3, {}, -1, {}},
        {"RowsPastTheEnd",
         {"0 0 0 0", "255 0 0 0", "0 0 0 255"},
         5,
         {},
         -1,
         {{Severity::Error,
           "swatch",
           QStringLiteral(
               "No swatch patch for 2 rows (CMYK written as 0 0 0 0): the swatch file \"%1\" has 3 patches.")
               .arg(quick),
           {3, 4}}}},
        {"ValuesOutside0To255",
         {"0 0 0 0", "256 0 0 0", "0 -1 0 0"},
         3,
         {},
         -1,
         {{Severity::Warning,
           "swatch",
           QStringLiteral("Swatch values outside 0–255 from \"%1\" in 2 rows (patch 1 first).").arg(quick),
           {1, 2}}}},
        {"PatchLineUnreadable",
         {"0 0 0 0", "1,5 0 0 0", "0 0 0 0"},
         1,
         {2, 3},
         1,
         {{Severity::Warning, "swatch",
           QStringLiteral(
               "2 rows will be left out: patch line 1 of the swatch file \"%1\" (\"1,5 0 0 0\") cannot be "
               "read.")
               .arg(quick)}}},
        {"MorePatchesThanRows",
         {"0 0 0 0", "0 0 0 0", "0 0 0 0", "0 0 0 0"},
         2,
         {},
         -1,
         {{Severity::Warning, "swatch",
           QStringLiteral("The swatch file \"%1\" lists 4 patches; the files hold 2 rows.").arg(quick)}}},
        // Rows left out count as held: no word of unused patches.
        {"LeftOutRowsCountAsHeld",
         {"0 0 0 0", "x 0 0 0", "0 0 0 0"},
         1,
         {2, 3},
         1,
         {{Severity::Warning, "swatch",
           QStringLiteral(
               "2 rows will be left out: patch line 1 of the swatch file \"%1\" (\"x 0 0 0\") cannot be "
               "read.")
               .arg(quick)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The choice is built by hand rather than by loadSwatch, so only its path, read flag and
        // patch lines are set.
        preflight::SwatchChoice swatch;
        swatch.path = QStringLiteral("./CMYK/Quick.IccSwa");
        swatch.read = true;
        swatch.patches = steptest::Document(c.patches);
        preflight::PairedRows paired;
        paired.failedRows = c.failedRows;
        paired.failedPatch = c.failedPatch;
        preflight::PreflightReport found;
        for (int i = 0; i < c.rows; ++i) {
            preflight::PreflightRow row;
            row.row = i + 1;
            if (i < c.patches.size())
                row.patch = i;
            else
                paired.noPatch.append(i);
            found.rows.append(row);
        }
        // The three checks run in this fixed order, and ExpectFindings compares findings in order,
        // so their findings must appear in that order.
        preflight::checkMissingPatches(found, swatch, paired);
        preflight::warnOnSwatchPatches(found, swatch, paired);
        preflight::warnOnUnusedPatches(found, swatch, paired);
        steptest::ExpectFindings(found, c.findings);
    }
}

// 24 patches of growing black in the scrambled file, the same reversed in the unscrambled one.
TEST_F(SwatchFitStep, OtherOrderExplainingTheLightnessBetterIsAnError) {
    QStringList reversed = blackRamp(24);
    std::reverse(reversed.begin(), reversed.end());
    // Quick, the scrambled file, has black rising with the patch index; QuickU lists the same
    // patches reversed.
    write(QStringLiteral("Quick"), blackRamp(24));
    write(QStringLiteral("QuickU"), reversed);
    const struct {
        const char* name;
        bool measuredReversed; // lightness measured along the unscrambled order
        int rows;
        // Expected rank correlations for the chosen (scrambled) and the other order, as the error
        // text prints them.
        double chosen;
        double other;
        std::vector<Expected> findings;
    } cases[] = {
        {"ChosenOrderFits", false, 24, 1, -1, {}},
        {"OtherOrderFits",
         true,
         24,
         -1,
         1,
         {{Severity::Error, "swatch_order",
           QStringLiteral("The swatch order looks wrong: the unscrambled swatch \"%1\" explains the "
                          "measured lightness much better (rank correlation 1.00) than the scrambled "
                          "one chosen (-1.00); check \"Scrambled Swatch\".")
               .arg(swatchPath("QuickU"))}}},
        {"TooFewRowsToTell", true, 19, -1, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        preflight::SwatchChoice swatch;
        // patchCount is set by hand because loadSwatch is not run here.
        swatch.patchCount = 24;
        swatch.path = QStringLiteral("./CMYK/Quick.IccSwa");
        swatch.read = true;
        swatch.patches = steptest::Document(blackRamp(24));
        preflight::PreflightReport found;
        for (int i = 0; i < c.rows; ++i) {
            preflight::PreflightRow row;
            row.row = i + 1;
            row.patch = i;
            // Falling lightness (90, 87, … 21 over 24 rows) follows the rising black of the
            // scrambled file, giving chosen 1 and other -1. Rising lightness (10 … 79) follows the
            // reversed file instead.
            row.labFile = colour::Lab{c.measuredReversed ? 10.0 + 3 * i : 90.0 - 3 * i, 0, 0};
            found.rows.append(row);
        }
        preflight::checkSwatchOrder(found, swatch, true, preflight::ConditionFit{true, 0, 0});
        // orderFit is filled in every case, even when no finding is added.
        ASSERT_TRUE(found.orderFit.has_value());
        EXPECT_DOUBLE_EQ(found.orderFit->chosen, c.chosen);
        EXPECT_DOUBLE_EQ(found.orderFit->other, c.other);
        // TooFewRowsToTell gives the same correlations as OtherOrderFits but no error, so 19 rows
        // are too few for the step to report.
        steptest::ExpectFindings(found, c.findings);
    }
}

} // namespace
