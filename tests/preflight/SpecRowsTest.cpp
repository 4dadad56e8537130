// The spec file's steps: the line count the build asks for, the first spectral field, the rows
// the build copies and what is wrong with them.

#include "StepTestSupport.h"
#include "doc/SpectralBands.h"
#include "preflight/checks/Steps.h"

using preflight::Severity;
using steptest::Expected;

namespace {

// The file description handed to each step as it would be in the build; the expected texts quote
// it after "of", and as "The optimized file" where a finding opens with it.
const QString kFile = QStringLiteral("the optimized file \"opt.txt\"");
// The names line for the data format: SAMPLE_ID, then the spectral field names joined by single
// spaces. This puts the first spectral field at index 1, which is why the cases that find one
// expect first == 1.
const QString kNames = QStringLiteral("SAMPLE_ID ") + SpectralFieldNames().join(u' ');

// Builds a data row from the id and `bands` copies of value, each after one space, so row("A1",
// 0.5, 2) gives "A1 0.5 0.5". The default count fills the cases' 37-field format; FewerBands
// passes 35 for a 36-field row.
QString row(const QString& id, double value, int bands = kSpectralBandCount) {
    QString text = id;
    for (int i = 0; i < bands; ++i)
        text += QStringLiteral(" %1").arg(value);
    return text;
}

struct SpecCase {
    const char* name;
    QStringList lines;
    // The same value findSpecColumn must return.
    int first; // the first spectral field, -1 for none
    std::vector<Expected> findings;
    QList<int> rowLines;        // the lines of the report's rows
    // Indices into report.rows, not line numbers: FewerBands lists 0 for its first row.
    QList<int> colourless = {}; // rows without a colour computed from their values
};

class SpecRowsStep : public ::testing::TestWithParam<SpecCase> {};

TEST_P(SpecRowsStep, Finds) {
    const SpecCase& c = GetParam();
    const LineList optimized = steptest::Document(c.lines);
    // The table is read once from the same lines and passed to readSpecRows together with the raw
    // document.
    const preflight::CgatsTable table = preflight::ReadCgatsTable(optimized);
    preflight::PreflightReport report;
    report.condition = colour::AllConditions().front();
    // The steps run in build order: without a spectral field the rows are never read, so
    // NoSpecField expects one stopping error and no rows.
    const int first = preflight::findSpecColumn(report, optimized, kFile);
    EXPECT_EQ(first, c.first);
    if (first >= 0)
        preflight::checkSpecRows(report, preflight::readSpecRows(report, optimized, table, first), kFile);
    steptest::ExpectFindings(report, c.findings);
    QList<int> lines;
    for (const preflight::PreflightRow& r : report.rows)
        lines.append(r.spectralLine);
    EXPECT_EQ(lines, c.rowLines);
    // A row counts as colourless when its labSpectra tests false. NotNumbers ("0,5") and
    // FewerBands (35 values) each give one such row.
    QList<int> colourless;
    for (int i = 0; i < report.rows.size(); ++i)
        if (!report.rows.at(i).labSpectra)
            colourless.append(i);
    EXPECT_EQ(colourless, c.colourless);
}

// BEGIN_DATA is line 6, so the rows start at line 7.
const SpecCase kSpecCases[] = {
    {"Clean", steptest::Cgats(kNames, {row("A1", 0.5), row("A2", 0.25)}, 2), 1, {}, {7, 8}},
    {"PercentScale", steptest::Cgats(kNames, {row("A1", 50), row("A2", 150)}, 2), 1, {}, {7, 8}},
    {"NoSpecField",
     steptest::Cgats(QStringLiteral("SAMPLE_ID LAB_L LAB_A LAB_B"), {"A1 50 0 0"}, 1),
     -1,
     {{Severity::Error,
       "spec_column",
       "The optimized file \"opt.txt\" has no field name starting with SPEC on the line below "
       "BEGIN_DATA_FORMAT: the "
       "build would stop.",
       {},
       true}},
     {}},
    // Without a format line the build reads the names from line 0.
    {"NamesOnLineZero", QStringList{kNames, "BEGIN_DATA", row("A1", 0.5), "END_DATA"}, 1, {}, {2}},
    {"FieldCountDiffers",
     steptest::Cgats(kNames, {row("A1", 0.5), row("A2", 0.5) + " 0.5", row("A3", 0.5) + " 1"}, 3),
     1,
     {{Severity::Error,
       "spec_rows",
       "A field count other than the data format's 37 in 2 rows of the optimized file \"opt.txt\" (line 8 "
       "first).",
       {1, 2}}},
     {7, 8, 9}},
    {"NotNumbers",
     steptest::Cgats(kNames, {row("A1", 0.5), row("A2", 0.5).replace(" 0.5", " 0,5")}, 2),
     1,
     {{Severity::Warning,
       "unreadable_values",
       "Spectral values that are not numbers in 1 row of the optimized file \"opt.txt\" (line 8 "
       "first).",
       {1}}},
     {7, 8},
     {1}},
    {"FewerBands",
     steptest::Cgats(kNames, {row("A1", 0.5, 35), row("A2", 0.5)}, 2),
     1,
     {{Severity::Error,
       "spec_rows",
       "A field count other than the data format's 37 in 1 row of the optimized file \"opt.txt\" (line 7 "
       "first).",
       {0}},
      {Severity::Info,
       "spec_rows",
       "Fewer than 36 spectral values (380 to 730 nm) in 1 row of the optimized file \"opt.txt\": no colour "
       "for them.",
       {0}}},
     {7, 8},
     {0}},
    // A row without the first spectral field is the build's own failure: it is left out, unnumbered.
    {"RowWithoutSpectralFields", steptest::Cgats(kNames, {"A1", row("A2", 0.5)}, 2), 1, {}, {8}},
    {"OutOfRange",
     steptest::Cgats(kNames, {row("A1", 0.5), row("A2", 1.6), row("A3", -0.1), row("A4", 151)}, 4),
     1,
     {{Severity::Warning,
       "value_range",
       "Spectral values outside 0–1.5 (0–150 %) in 3 rows of the optimized file \"opt.txt\": rows 2, 3, 4.",
       {1, 2, 3}}},
     {7, 8, 9, 10}},
};

// Each instantiation is named after its case, as in Spec/SpecRowsStep.Finds/Clean, so every name
// must be a valid test-name identifier.
INSTANTIATE_TEST_SUITE_P(Spec, SpecRowsStep, ::testing::ValuesIn(kSpecCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The four counts straddle the limit: 100 lines is too few and 101 is enough. The counts 0 and 1
// also check the plural and singular wording.
TEST(SpecLineCount, TheBuildNeedsMoreThan100Lines) {
    for (const int count : {0, 1, 100, 101}) {
        SCOPED_TRACE(count);
        // count lines of "x"; only their number matters to this step.
        const LineList optimized = steptest::Document(QStringList(count, QStringLiteral("x")));
        preflight::PreflightReport report;
        const bool enough = preflight::checkSpecLineCount(report, optimized, kFile);
        EXPECT_EQ(enough, count > 100);
        std::vector<Expected> expected;
        // A passing count adds no finding. A failing one adds a stopping error without rows, such
        // as "has only 100 lines;" or "has only 1 line;".
        if (!enough)
            expected.push_back(
                {Severity::Error,
                 "line_count",
                 QStringLiteral(
                     "The optimized file \"opt.txt\" has only %1; the spec build needs more than 100.")
                     .arg(count == 1 ? QStringLiteral("1 line") : QStringLiteral("%1 lines").arg(count)),
                 {},
                 true});
        steptest::ExpectFindings(report, expected);
    }
}

// The range finding as both preflights word it: the rows, five at the most, in file order.
TEST(SpectralRangeFinding, NamesTheRows) {
    // Each case gives 0-based row indices and the text expected for them; the empty case expects
    // no finding at all.
    const struct {
        QList<int> rows;
        QString text;
    } cases[] = {
        {{}, {}},
        {{0}, "Spectral values outside 0–1.5 (0–150 %) in 1 row of the spectral file: row 1."},
        {{0, 2, 3, 4, 5, 6, 7},
         "Spectral values outside 0–1.5 (0–150 %) in 7 rows of the spectral file: rows 1, 3, 4, 5, 6 and 2 "
         "more."},
    };
    for (const auto& c : cases) {
        preflight::PreflightReport report;
        // Eight rows numbered 1 to 8, so each row number is its index plus one, as the texts rely
        // on.
        for (int i = 0; i < 8; ++i) {
            preflight::PreflightRow row;
            row.row = i + 1;
            report.rows.append(row);
        }
        preflight::warnOnSpectralRange(report, c.rows, QStringLiteral("the spectral file"));
        std::vector<Expected> expected;
        if (!c.rows.isEmpty())
            expected.push_back({Severity::Warning, "value_range", c.text, c.rows});
        steptest::ExpectFindings(report, expected);
        // Every row named in the warning has its worst severity raised to Warning.
        for (int i : c.rows)
            EXPECT_EQ(report.rows.at(i).worst, Severity::Warning);
    }
}

} // namespace
