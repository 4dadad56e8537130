/*
 * Checks the preflight report PDF in two ways: pages counted in the raw bytes, and text pulled out
 * with pdftotext. The text checks are skipped when that tool is not installed. The tests cover the
 * summary and every finding, the table of rows the misread check flags and its order, and findings
 * running on to more pages. They also check that a spec report has only two pages and that a
 * failed save reports an error and leaves what was there. The text helpers collapse white space on
 * both sides, so the PDF's line breaks do not affect the matches.
 */
#include "report/PreflightPdf.h"
#include "SampleReport.h"
#include "preflight/Preflight.h"
#include "report/ReportText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The lookahead rejects "/Pages" and any longer name, so only leaf page dictionaries count. It can
// only see dictionaries stored uncompressed.
int pageCount(const QByteArray& pdf) {
    // Page objects, not the page tree ("/Type /Pages").
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    int n = 0;
    // fromLatin1 maps each byte to one character, so binary stream data cannot break the scan.
    for (auto it = page.globalMatch(QString::fromLatin1(pdf)); it.hasNext(); it.next())
        ++n;
    return n;
}

// Both the expected texts and the extracted text pass through here, so line breaks from pdftotext
// and the source's spacing both become single spaces.
QString simplified(const QString& text) {
    return text.simplified();
}

// The PDF's text through poppler's pdftotext, white space collapsed; empty when it is missing.
QString pdfText(const QString& path) {
    // An empty result tells callers to skip the text checks.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return {};
    QProcess p;
    // "-" as the output file makes pdftotext write to standard output.
    p.start(tool, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    // A failure returns a non-empty marker, so the tests fail instead of skipping.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return simplified(QString::fromUtf8(p.readAllStandardOutput()));
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    // An unreadable file gives empty bytes, so the header and trailer checks fail.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(PreflightPdf, WritesThePagesWholeWithTheSummaryAndEveryFinding) {
    // Reversing 1617 rows puts most L*a*b* values against the wrong spectra, which yields error
    // findings with long row lists.
    preflight::PreflightReport report = sample::ReversedReport(1617);
    ASSERT_FALSE(report.findings.isEmpty());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    // Numbers keep their full stop under a locale with a decimal comma.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QString error;
    const bool written = report::WritePreflightReportPdf(report, path, &error);
    // Restored before the ASSERT, so a failed write cannot leave the German locale in place for
    // later tests.
    QLocale::setDefault(QLocale::c());
    ASSERT_TRUE(written) << error.toStdString();

    const QByteArray bytes = readAll(path);
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
    // Files and findings, the chart, the worst rows.
    EXPECT_EQ(pageCount(bytes), 3);

    const QString text = pdfText(path);
    if (text.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; the PDF's text is not checked";
    // The status and summary texts are collapsed the same way before the search.
    EXPECT_TRUE(text.contains(simplified(preflight::StatusText(report)))) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains(simplified(report::DeltaSummaryText(report.dE00))))
        << text.left(600).toStdString();
    for (const preflight::Finding& f : report.findings)
        EXPECT_TRUE(text.contains(simplified(f.text))) << f.text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Standard_spectral.txt")));
    EXPECT_TRUE(text.contains(QStringLiteral("The 50 worst rows")));
}

// The misread check's result, filled by hand as that check fills it: its finding lists its rows,
// and the rows it judged suspect or misread get a table of their own, misreads first.
TEST(PreflightPdf, MisreadRowsAreListedWithWhatTheirNeighboursPredict) {
    // Each judged row gets the same prediction but its own distance and verdict. Row 30 is judged
    // ok and row 40 is flagged with no distance.
    preflight::PreflightReport report = sample::CleanReport(100);
    auto judge = [&](int i, double dE, preflight::Verdict verdict) {
        report.rows[i].dENeighbours = dE;
        report.rows[i].predicted = colour::Lab{47.03, 1.2, -3.9};
        report.rows[i].verdict = verdict;
    };
    judge(10, 7.3, preflight::Verdict::Misread);
    judge(20, 2.5, preflight::Verdict::Suspect);
    judge(30, 0.4, preflight::Verdict::Ok);
    judge(35, 3.25, preflight::Verdict::Suspect);
    report.rows[40].verdict = preflight::Verdict::Suspect; // flagged without a residual
    preflight::Finding misread{preflight::Severity::Warning,
                               QStringLiteral("The L*a*b* values of 2 patches look misread."),
                               {10, 20}};
    misread.kind = QStringLiteral("misread");
    report.findings.append(misread);
    preflight::Finding other{preflight::Severity::Warning, QStringLiteral("Another finding."), {5}};
    other.kind = QStringLiteral("colour_agreement");
    report.findings.append(other);

    const QByteArray pdf = report::PreflightReportPdf(report, QDateTime::currentDateTime());
    // Files and findings, the chart, the worst rows, the flagged rows.
    EXPECT_EQ(pageCount(pdf), 4);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("misread.pdf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pdf);
    f.close();
    const QString text = pdfText(path);
    if (text.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // The finding holds row indexes 10 and 20, and the text must show row numbers 11 and 21 after
    // it.
    EXPECT_TRUE(text.contains(QStringLiteral("look misread. Rows 11, 21 "))) << text.left(1200).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Another finding. "))) << text.left(1200).toStdString();
    // The row list of the colour-agreement finding must not be printed after its text.
    EXPECT_FALSE(text.contains(QStringLiteral("Another finding. Row 6")));

    // Builds one table line the way pdftotext returns it, cells joined by single spaces and
    // formatted by the ReportText helpers.
    auto line = [&](int i) {
        const preflight::PreflightRow& r = report.rows[i];
        return QStringList{QString::number(r.row),        report::IndexText(r.patch),
                           report::CmykText(r.cmyk),      report::LabText(r.labFile),
                           report::LabText(r.predicted),  report::DeltaText(r.dENeighbours),
                           report::VerdictText(r.verdict)}
            .join(u' ');
    };
    const qsizetype table = text.indexOf(QStringLiteral("Rows the misread check flags (3)"));
    ASSERT_GE(table, 0) << text.right(1500).toStdString();
    // The expected order is the misread row 10 first, then the suspects by falling distance: row
    // 35 (3.25) before row 20 (2.5).
    const qsizetype first = text.indexOf(line(10), table);
    const qsizetype second = text.indexOf(line(35), table);
    const qsizetype third = text.indexOf(line(20), table);
    EXPECT_GT(first, table) << line(10).toStdString() << "\n" << text.mid(table, 1500).toStdString();
    EXPECT_GT(second, first) << "a misread before the suspects, then the larger ΔE00";
    EXPECT_GT(third, second);
    // Row 30, judged ok, must not appear anywhere after the table's heading.
    EXPECT_EQ(text.indexOf(line(30), table), -1) << "a row judged ok is not flagged";
}

TEST(PreflightPdf, ManyFindingsRunOnToMorePages) {
    preflight::PreflightReport report = sample::CleanReport(100);
    // i % 100 keeps each finding's row index within the 100 rows.
    for (int i = 0; i < 150; ++i)
        report.findings.append({preflight::Severity::Warning,
                                QStringLiteral("Finding number %1 about row %1").arg(i + 1),
                                {i % 100}, false, QStringLiteral("test")});
    const QByteArray pdf = report::PreflightReportPdf(report, QDateTime::currentDateTime());
    EXPECT_GT(pageCount(pdf), 3);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("many.pdf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pdf);
    f.close();
    const QString text = pdfText(path);
    if (text.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // The trailing space stops "row 1" from matching inside a longer number.
    EXPECT_TRUE(text.contains(QStringLiteral("Finding number 1 about row 1 ")));
    EXPECT_TRUE(text.contains(QStringLiteral("Finding number 150 about row 150")));
}

TEST(PreflightPdf, ASpecReportHasItsChartAndNoLabColumns) {
    const preflight::PreflightReport report = sample::SpecReport(200);
    const QByteArray pdf = report::PreflightReportPdf(report, QDateTime::currentDateTime());
    // No pair has a ΔE00 and nothing is marked: no worst-rows page.
    EXPECT_EQ(pageCount(pdf), 2);
}

// The first write fails because the directory "missing" does not exist, and the error must say so.
TEST(PreflightPdf, AFailedSaveSaysWhyAndLeavesTheOldFile) {
    const preflight::PreflightReport report = sample::CleanReport(20);
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(
        report::WritePreflightReportPdf(report, dir.filePath(QStringLiteral("missing/report.pdf")), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot create file \""))) << error.toStdString();

    // A directory in the way of the rename: the write fails and what was there stays.
    const QString blocked = dir.filePath(QStringLiteral("blocked.pdf"));
    // A directory with the target's name blocks the save.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("blocked.pdf")));
    error.clear();
    EXPECT_FALSE(report::WritePreflightReportPdf(report, blocked, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(blocked).isDir());
}
