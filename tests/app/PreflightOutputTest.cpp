// check's csv and json on reports made by hand: the misread check's per-row result (filled here as
// that check fills it) and the findings' kinds, for rows the sample files cannot give.

#include "app/commands/PreflightOutput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <optional>

namespace {

using preflight::PreflightReport;
using preflight::PreflightRow;
using preflight::Severity;
using preflight::Verdict;

// Builds one smoothing row whose values all follow from its 1-based number, so each output line
// can be checked by hand: for number 3, both lines are 14, both ids "3", patch 2, C 30, L 53 from
// the file and 53.01 from the spectra. It sets no residual, prediction or verdict.
PreflightRow smoothingRow(int number) {
    PreflightRow row;
    row.row = number;
    row.labLine = 11 + number;
    row.spectralLine = 11 + number;
    row.labId = row.spectralId = QString::number(number);
    row.patch = number - 1;
    row.cmyk = std::array<double, 4>{10.0 * number, 0, 50, 0};
    row.labFile = colour::Lab{50.0 + number, -1.5, 2.25};
    row.labSpectra = colour::Lab{50.01 + number, -1.5, 2.25};
    row.dE00 = 0.0123;
    return row;
}

// Row 1 judged clean, row 2 judged a misread, row 3 not judged, row 4 flagged without a residual
// (a duplicate), row 5 judged suspect with a residual that rounds to zero.
PreflightReport judgedReport() {
    PreflightReport report;
    report.kind = PreflightReport::Kind::Smoothing;
    for (int i = 1; i <= 5; ++i)
        report.rows.append(smoothingRow(i));
    // Row 1 gets a residual but keeps its default verdict, and the expected output shows it as ok.
    // Row 3 gets neither and shows both columns empty. The residual 0.81234 prints as 0.8123,
    // rounded to four decimals.
    report.rows[0].dENeighbours = 0.81234;
    report.rows[0].predicted = colour::Lab{51.5, -1, 2};
    report.rows[1].dENeighbours = 7.3;
    report.rows[1].predicted = colour::Lab{47.03, 1.2, -3.9};
    report.rows[1].verdict = Verdict::Misread;
    // Row 4 is flagged with no residual, so its dE_neighbours cell stays empty while its verdict
    // still prints.
    report.rows[3].verdict = Verdict::Suspect;
    // 0.00001 rounds to 0.0000 in the csv, and the json test expects exactly 0.0 for this row, so
    // the json value is rounded as well.
    report.rows[4].dENeighbours = 0.00001;
    report.rows[4].predicted = colour::Lab{55, -1.5, 2.25};
    report.rows[4].verdict = Verdict::Suspect;
    // The finding names row index 1, which is 0-based; the json test expects it as row 2.
    preflight::Finding misread{Severity::Warning, QStringLiteral("Row 2 looks misread."), {1}};
    misread.kind = QStringLiteral("misread");
    report.findings.append(misread);
    return report;
}

// C, M, Y and K print with two decimals. The Lab values, dE00 and the residual print with four,
// and the judging pair closes each line.
TEST(PreflightOutput, CsvEndsWithTheMisreadChecksTwoColumns) {
    EXPECT_EQ(cli::FormatReport(judgedReport(), cli::ReportFormat::Csv),
              QByteArray("row,lab_line,spectral_line,lab_id,spectral_id,patch,C,M,Y,K,L_file,a_file,b_file,"
                         "L_spectra,a_spectra,b_spectra,dE00,dE_neighbours,verdict\n"
                         "1,12,12,1,1,0,10.00,0.00,50.00,0.00,51.0000,-1.5000,2.2500,51.0100,-1.5000,2.2500,"
                         "0.0123,0.8123,ok\n"
                         "2,13,13,2,2,1,20.00,0.00,50.00,0.00,52.0000,-1.5000,2.2500,52.0100,-1.5000,2.2500,"
                         "0.0123,7.3000,misread\n"
                         "3,14,14,3,3,2,30.00,0.00,50.00,0.00,53.0000,-1.5000,2.2500,53.0100,-1.5000,2.2500,"
                         "0.0123,,\n"
                         "4,15,15,4,4,3,40.00,0.00,50.00,0.00,54.0000,-1.5000,2.2500,54.0100,-1.5000,2.2500,"
                         "0.0123,,suspect\n"
                         "5,16,16,5,5,4,50.00,0.00,50.00,0.00,55.0000,-1.5000,2.2500,55.0100,-1.5000,2.2500,"
                         "0.0123,0.0000,suspect\n"));
}

// A spec report keeps only the spectral columns and the judging pair, which is empty on both rows.
// The second row, with its id cleared and its Lab reset, prints blank cells for those fields.
TEST(PreflightOutput, SpecRowsAreNeverJudged) {
    PreflightReport report;
    report.kind = PreflightReport::Kind::Spec;
    PreflightRow row;
    row.row = 1;
    row.spectralLine = 12;
    row.spectralId = QStringLiteral("A1");
    row.labSpectra = colour::Lab{95.5, 0.25, -2};
    report.rows.append(row);
    report.rows.append(row);
    report.rows[1].row = 2;
    report.rows[1].spectralLine = 13;
    report.rows[1].spectralId.clear();
    report.rows[1].labSpectra.reset();
    EXPECT_EQ(cli::FormatReport(report, cli::ReportFormat::Csv),
              QByteArray("row,spectral_line,spectral_id,L_spectra,a_spectra,b_spectra,dE_neighbours,verdict\n"
                         "1,12,A1,95.5000,0.2500,-2.0000,,\n"
                         "2,13,,,,,,\n"));

    // In json an unjudged spec row still carries both judging keys, with null as their value
    // rather than leaving the keys out.
    const QJsonObject record = QJsonDocument::fromJson(cli::FormatReport(report, cli::ReportFormat::Json))
                                   .object()["table"]
                                   .toArray()[0]
                                   .toObject();
    EXPECT_TRUE(record.contains("dE_neighbours"));
    EXPECT_TRUE(record["dE_neighbours"].isNull());
    EXPECT_TRUE(record.contains("verdict"));
    EXPECT_TRUE(record["verdict"].isNull());
}

TEST(PreflightOutput, JsonCarriesTheSameRuleAndEachFindingsKind) {
    const QJsonObject root =
        QJsonDocument::fromJson(cli::FormatReport(judgedReport(), cli::ReportFormat::Json)).object();
    const QJsonArray table = root["table"].toArray();
    ASSERT_EQ(table.size(), 5);
    // A nullptr verdict or an empty residual means the json value must be null, not merely absent.
    const struct {
        std::optional<double> dE;
        const char* verdict; // nullptr: null
    } expected[] = {{0.8123, "ok"}, {7.3, "misread"}, {{}, nullptr}, {{}, "suspect"}, {0.0, "suspect"}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i + 1);
        const QJsonObject record = table[i].toObject();
        ASSERT_TRUE(record.contains("dE_neighbours") && record.contains("verdict"));
        // The default of -1 makes a field that is not a number fail the comparison instead of
        // reading as zero.
        if (expected[i].dE)
            EXPECT_EQ(record["dE_neighbours"].toDouble(-1), *expected[i].dE);
        else
            EXPECT_TRUE(record["dE_neighbours"].isNull());
        if (expected[i].verdict)
            EXPECT_EQ(record["verdict"].toString(), expected[i].verdict);
        else
            EXPECT_TRUE(record["verdict"].isNull());
    }
    const QJsonObject finding = root["findings"].toArray()[0].toObject();
    EXPECT_EQ(finding["kind"].toString(), "misread");
    EXPECT_EQ(finding["severity"].toString(), "warning");
    // The finding's row index 1 is written 1-based.
    EXPECT_EQ(finding["rows"].toArray(), QJsonArray{2});
}

// The measurement condition the files declare is named beside the illuminant and observer.
TEST(PreflightOutput, MeasurementConditionNamedWhenDeclared) {
    PreflightReport report = judgedReport();
    // The text summary prints these as mean 0.25, p95 0.40 and max 0.50, two decimals each, beside
    // a count of 5 rows.
    report.dE00 = {5, 0.25, 0.4, 0.5};
    const auto firstLine = [&] {
        return cli::FormatReport(report, cli::ReportFormat::Text).split('\n').front();
    };
    const auto json = [&] {
        return QJsonDocument::fromJson(cli::FormatReport(report, cli::ReportFormat::Json)).object();
    };
    EXPECT_EQ(firstLine(), QByteArray("Preflight: 5 rows, ΔE00 mean 0.25, p95 0.40, max 0.50 (D50/2°)"));
    // Undeclared, the json key is still present with a null value, and the text names only the
    // illuminant and the observer.
    EXPECT_TRUE(json()["measurement_condition"].isNull());
    // Once declared, the condition is written before the illuminant in the text, followed by a
    // comma, and as a string in the json.
    report.measurement = QStringLiteral("M1");
    EXPECT_EQ(firstLine(), QByteArray("Preflight: 5 rows, ΔE00 mean 0.25, p95 0.40, max 0.50 (M1, D50/2°)"));
    EXPECT_EQ(json()["measurement_condition"].toString(), QStringLiteral("M1"));
}

} // namespace
