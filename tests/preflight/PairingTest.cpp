// Pairing and IDs: the rows as the smoothing builder pairs them, line by line, and what the step
// says when the two files do not line up.

#include "StepTestSupport.h"
#include "doc/SpectralBands.h"
#include "preflight/checks/Steps.h"

using preflight::Severity;
using steptest::Expected;

namespace {

// Makes an L*a*b* data row: the ID, then three values, by default "50 0 0".
QString labRow(int id, const QString& values = QStringLiteral("50 0 0")) {
    return QStringLiteral("%1 %2").arg(id).arg(values);
}

// Makes a spectral data row: the ID, then the same value once per band. A smaller bands gives a
// short spectrum, and an empty ID leaves a leading space, which OneSideWithoutIds trims.
QString spectralRow(const QString& id, double value, int bands = kSpectralBandCount) {
    QString row = id;
    for (int i = 0; i < bands; ++i)
        row += QStringLiteral(" %1").arg(value);
    return row;
}

// The declared NUMBER_OF_SETS always equals the number of rows passed in.
QStringList labFile(const QStringList& rows) {
    return steptest::Cgats(QStringLiteral("SAMPLE_ID LAB_L LAB_A LAB_B"), rows,
                           static_cast<int>(rows.size()));
}

QStringList spectralFile(const QStringList& rows) {
    // The header lists SAMPLE_ID followed by every spectral field name, separated by single
    // spaces.
    return steptest::Cgats(QStringLiteral("SAMPLE_ID ") + SpectralFieldNames().join(u' '), rows,
                           static_cast<int>(rows.size()));
}

// Three rows with IDs 1 to 3 in both files, paired line by line, give the Clean case's empty
// findings.
const QStringList kLab = labFile({labRow(1), labRow(2), labRow(3)});
const QStringList kSpectral =
    spectralFile({spectralRow("1", 0.5), spectralRow("2", 0.5), spectralRow("3", 0.5)});

// Line 7 holds the first row in both files (BEGIN_DATA is line 6).
struct PairingCase {
    const char* name;
    QStringList lab;
    QStringList spectral;
    std::vector<Expected> findings;
    // The number of report.rows that pairRows must produce for this case.
    qsizetype rows; // report rows
};

// Takes the list by value and replaces one line, so shared constants such as kLab stay unchanged.
QStringList with(QStringList lines, int line, const QString& text) {
    lines[line] = text;
    return lines;
}

class PairingStep : public ::testing::TestWithParam<PairingCase> {};

TEST_P(PairingStep, Finds) {
    const PairingCase& c = GetParam();
    const LineList spectral = steptest::Document(c.spectral);
    const LineList lab = steptest::Document(c.lab);
    // Both declared counts are "3", so the counts themselves raise nothing and only pairing faults
    // show.
    const preflight::SmoothingInput in{spectral, lab,   "spectral.txt", "lab.txt", "3",
                                       "3",      10000, true,           {},        {}};
    const preflight::SmoothingFiles files(in);
    // Three all-zero patches give each of the three rows a patch, so the swatch adds no finding.
    preflight::SwatchChoice swatch;
    swatch.read = true;
    swatch.patches = steptest::Document({"0 0 0 0", "0 0 0 0", "0 0 0 0"});
    preflight::PreflightReport report;
    // The order matters: pairRows fills report.rows and returns what checkPairing reads, so the
    // pairing check must come after it.
    preflight::checkDataStart(report, files);
    const preflight::PairedRows paired = preflight::pairRows(report, files, swatch);
    preflight::checkPairing(report, files, paired);
    steptest::ExpectFindings(report, c.findings);
    EXPECT_EQ(report.rows.size(), c.rows);
}

const PairingCase kPairingCases[] = {
    {"Clean", kLab, kSpectral, {}, 3},
    {"IdsInAnotherOrder",
     labFile({labRow(2), labRow(1), labRow(4), labRow(3), labRow(5)}),
     spectralFile({spectralRow("1", 0.5), spectralRow("2", 0.5), spectralRow("3", 0.5), spectralRow("4", 0.5),
                   spectralRow("5", 0.5)}),
     {{Severity::Error,
       "sample_ids",
       "Different SAMPLE_IDs of the L*a*b* file \"lab.txt\" and the spectral file \"spectral.txt\" are "
       "paired in 4 "
       "rows: row 1 (line 7): \"2\" and \"1\"; row 2 (line 8): \"1\" and \"2\"; row 3 (line 9): \"4\" and "
       "\"3\"; "
       "and 1 more.",
       {0, 1, 2, 3}}},
     5},
    {"SpectralHeaderOneLineLonger",
     kLab,
     [] {
         // Inserting a header line moves the spectral BEGIN_DATA down one line. Paired by line,
         // row 1 then takes the BEGIN_DATA line as its spectrum, which is why the sample_ids text
         // quotes "BEGIN_DATA".
         QStringList lines = kSpectral;
         lines.insert(1, "KEYWORD \"extra\"");
         return lines;
     }(),
     {{Severity::Error, "pairing",
       "The data of the spectral file \"spectral.txt\" start below line 7, those of the L*a*b* file "
       "\"lab.txt\" below line 6: rows are paired by line, so every spectrum would go with the "
       "patch 1 row away."},
      {Severity::Error,
       "pairing",
       "1 row would take lines of the spectral file \"spectral.txt\" outside its data as spectra "
       "(line 7 first).",
       {0}},
      {Severity::Error,
       "sample_ids",
       "Different SAMPLE_IDs of the L*a*b* file \"lab.txt\" and the spectral file \"spectral.txt\" are "
       "paired in 3 "
       "rows: row 1 (line 7): \"1\" and \"BEGIN_DATA\"; row 2 (line 8): \"2\" and \"1\"; row 3 (line 9): "
       "\"3\" and "
       "\"2\".",
       {0, 1, 2}}},
     3},
    {"SpectralFileEndsEarly",
     kLab,
     kSpectral.mid(0, 9),
     {{Severity::Error,
       "row_count",
       "The spectral file \"spectral.txt\" ends before line 9 of the L*a*b* file \"lab.txt\": the build "
       "would stop "
       "there.",
       {},
       true}},
     2},
    {"LabValueNotANumber",
     with(kLab, 8, labRow(2, "5O 0 0")),
     kSpectral,
     {{Severity::Error,
       "unreadable_values",
       "L*a*b* values that are not numbers in 1 row of the L*a*b* file \"lab.txt\" (line 8 first).",
       {1}}},
     3},
    {"LabValueMissing",
     with(with(kLab, 8, "2 50 0"), 9, "3 nan 0 0"),
     kSpectral,
     {{Severity::Error,
       "unreadable_values",
       "L*a*b* values that are not numbers in 2 rows of the L*a*b* file \"lab.txt\" (line 8 first).",
       {1, 2}}},
     3},
    {"SpectrumShort",
     kLab,
     with(kSpectral, 9, spectralRow("3", 0.5, 35)),
     {{Severity::Error,
       "unreadable_values",
       "Spectral values missing or not numbers in 1 row of the spectral file \"spectral.txt\" (line 9 "
       "first).",
       {2}}},
     3},
    {"SpectrumWithAComma",
     kLab,
     with(kSpectral, 7, spectralRow("1", 0.5).replace(" 0.5", " 0,5")),
     {{Severity::Error,
       "unreadable_values",
       "Spectral values missing or not numbers in 1 row of the spectral file \"spectral.txt\" (line 7 "
       "first).",
       {0}}},
     3},
    {"OneSideWithoutIds",
     labFile({"1 50 0 0", "2 50 0 0", "3 50 0 0"}),
     steptest::Cgats(
         SpectralFieldNames().join(u' '),
         {spectralRow("", 0.5).trimmed(), spectralRow("", 0.5).trimmed(), spectralRow("", 0.5).trimmed()}, 3),
     {},
     3},
};

// The case names become gtest test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Pairing, PairingStep, ::testing::ValuesIn(kPairingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The rows hold what the builder writes and reads: numbers, lines, IDs, patch, CMYK percent, the
// file's L*a*b* and the spectrum on the 0-1 scale; a patch line that cannot be read leaves its row
// out and, tried again for each row after it, those rows too.
TEST(PairedRows, RowsCarryWhatTheBuilderWrites) {
    // Row 1 gets L*a*b* 51 2 -3 so the test can check that the file's values reach the row
    // unchanged.
    const LineList lab = steptest::Document(labFile({labRow(1, "51 2 -3"), labRow(2), labRow(3), labRow(4)}));
    // Spectra are given in percent. The 50s of row 1 must arrive as 0.5, and row 2's 1.8 lies
    // outside the 0-1.5 range.
    const LineList spectral = steptest::Document(spectralFile(
        {spectralRow("1", 50), spectralRow("2", 1.8), spectralRow("3", 0.5), spectralRow("4", 0.5)}));
    const preflight::SmoothingInput in{spectral, lab, "s", "l", "4", "4", 10000, true, {}, {}};
    const preflight::SmoothingFiles files(in);
    preflight::SwatchChoice swatch;
    swatch.read = true;
    // "255 51 0 102" becomes 100 20 0 40 percent. "1,5 0 0 0" cannot be read because of the comma,
    // so patch 1 fails.
    swatch.patches = steptest::Document({"255 51 0 102", "1,5 0 0 0", "0 0 0 0"});
    preflight::PreflightReport report;
    const preflight::PairedRows paired = preflight::pairRows(report, files, swatch);

    // Only row 1 remains; the unreadable patch line takes rows 2 to 4 with it.
    ASSERT_EQ(report.rows.size(), 1);
    const preflight::PreflightRow& first = report.rows.at(0);
    EXPECT_EQ(first.row, 1);
    EXPECT_EQ(first.labLine, 7);
    EXPECT_EQ(first.spectralLine, 7);
    EXPECT_EQ(first.labId, "1");
    EXPECT_EQ(first.spectralId, "1");
    EXPECT_EQ(first.patch, 0);
    EXPECT_EQ(*first.cmyk, (std::array<double, 4>{100, 20, 0, 40}));
    EXPECT_EQ(first.labFile->L, 51);
    EXPECT_EQ(first.labFile->a, 2);
    EXPECT_EQ(first.labFile->b, -3);
    EXPECT_DOUBLE_EQ((*first.reflectance)[0], 0.5) << "percent taken to 0-1";
    EXPECT_FALSE(first.labSpectra.has_value()) << "computed once the condition is chosen";

    // failedRows holds 1-based row numbers. failedPatch holds the index of the unreadable patch
    // line, counted from 0 as the swatch patches are.
    EXPECT_EQ(paired.failedRows, (QList<int>{2, 3, 4}));
    EXPECT_EQ(paired.failedPatch, 1);
    EXPECT_TRUE(paired.noPatch.isEmpty());
    // spectraOutOfRange holds only rows that were kept, so row 2's 1.8 is not reported here.
    EXPECT_TRUE(paired.spectraOutOfRange.isEmpty()) << "row 2, at 1.8, is left out";
}

TEST(PairedRows, RowsPastTheSwatchGetNoPatch) {
    const LineList lab = steptest::Document(kLab);
    const LineList spectral = steptest::Document(with(kSpectral, 8, spectralRow("2", 1.8)));
    const preflight::SmoothingInput in{spectral, lab, "s", "l", "3", "3", 10000, true, {}, {}};
    const preflight::SmoothingFiles files(in);
    preflight::SwatchChoice swatch;
    // One patch for three rows; swatch.read is left as it was built.
    swatch.patches = steptest::Document({"0 0 0 0"});
    preflight::PreflightReport report;
    const preflight::PairedRows paired = preflight::pairRows(report, files, swatch);
    // Unlike failedRows above, noPatch holds 0-based report indices: {1, 2} are rows 2 and 3, and
    // index 2 has patch -1.
    EXPECT_EQ(paired.noPatch, (QList<int>{1, 2}));
    EXPECT_EQ(report.rows.at(2).patch, -1);
    // A row past the swatch's end still gets CMYK, all zero, alongside patch -1.
    EXPECT_EQ(*report.rows.at(2).cmyk, (std::array<double, 4>{0, 0, 0, 0}));
    // Index 1 is the row given 1.8; it stays in the report, so its range fault is listed.
    EXPECT_EQ(paired.spectraOutOfRange, QList<int>{1});
}

} // namespace
