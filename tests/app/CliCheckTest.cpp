// lumetra-cli check, and the preflight that smooth and spec run before they write.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "CliTestSupport.h"

#include <algorithm>

namespace {

// Runs lumetra-cli's check command, and smooth and spec, against the sample spectral, L*a*b* and
// optimized files and against altered copies, and asserts on exit codes, text, CSV, JSON and PDF
// output. The helpers in the anonymous namespace read a CGATS file into CRLF-separated lines,
// write such lines back into a temporary folder, and build the main faulty input: the sample
// L*a*b* file with its data rows reversed, which the tests expect to give exit 5 with a SAMPLE_ID
// error. Two checks hand output to outside programs, python3 and pdftotext, and skip when those
// are not installed. The last test runs a copy of the binary in a folder of its own to show that
// the PDF module matters only to --report.
CliRun cli(const QStringList& args) {
    return runCli(args);
}

// Decodes as Latin-1 and splits on CRLF only, so write below gives back the same bytes; a file
// with bare LF line ends would come back as a single element, and BEGIN_DATA would then not be
// found as a line of its own.
QStringList lines(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
}

// Joins with CRLF and encodes as Latin-1, the inverse of lines, and returns the full path inside
// dir; QFile closes and flushes when f leaves scope, before the caller can use the returned name.
QString write(const QTemporaryDir& dir, const QString& name, const QStringList& content) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content.join(QStringLiteral("\r\n")).toLatin1());
    return f.fileName();
}

// The sample L*a*b* file with its data rows reversed: every row pairs two patches.
QString reversedLab(const QTemporaryDir& dir) {
    QStringList l = lines(kLab);
    // begin is the first row after BEGIN_DATA and end points at END_DATA itself, so only data rows
    // move. With 1617 rows, row 1 then holds the last patch (ID 1617), and only the middle row,
    // the 809th, keeps its place, which is why the JSON test expects 1616 rows in the SAMPLE_ID
    // finding.
    const auto begin = l.begin() + l.indexOf(QStringLiteral("BEGIN_DATA")) + 1;
    const auto end = l.begin() + l.indexOf(QStringLiteral("END_DATA"));
    std::reverse(begin, end);
    return write(dir, QStringLiteral("reversed.txt"), l);
}

} // namespace

TEST(CliCheck, CleanSamplePair) {
    const CliRun r = cli({"check", "--spectral", kSpectral, "--lab", kLab});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The clean sample pair gives exit 0, one summary line and an empty stderr; the text is
    // compared whole, so any change of wording or rounding in the summary fails here.
    EXPECT_EQ(r.out, QStringLiteral("Preflight: 1617 rows, ΔE00 mean 0.01, p95 0.02, max 0.04 "
                                    "(D50/2°)\nNo problems found.\n"));
    EXPECT_EQ(r.err, "");
}

TEST(CliCheck, CsvRecordsAgreeWithAnIndependentComputation) {
    const CliRun r = cli({"check", "--spectral", kSpectral, "--lab", kLab, "--format", "csv"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The output ends with a line end, so splitting on '\n' leaves an empty last element, which is
    // the trailing +1 in the size check.
    const QList<QByteArray> records = r.outBytes.split('\n');
    ASSERT_EQ(records.size(), 1 + 1617 + 1); // header, rows, the empty rest after the last line end
    EXPECT_EQ(records[0], "row,lab_line,spectral_line,lab_id,spectral_id,patch,C,M,Y,K,L_file,a_file,b_file,"
                          "L_spectra,a_spectra,b_spectra,dE00,dE_neighbours,verdict");
    // 19 columns give 18 commas in every data record; a field that gained an unquoted comma would
    // also fail here.
    for (qsizetype i = 1; i + 1 < records.size(); ++i)
        ASSERT_EQ(records[i].count(','), 18) << records[i].toStdString();
    EXPECT_TRUE(records[1].startsWith("1,12,12,1,1,0,60.00,20.00,80.00,20.00,43.2400,-20.1800,20.8700,"))
        << records[1].toStdString();

    // The CSV is handed to the script together with the spectral file, and its exit 0 is the
    // agreement the test name asks for; without python3 the format checks above still count and
    // the rest is skipped.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed: the independent check cannot run";
    QTemporaryDir dir;
    QFile csv(dir.filePath(QStringLiteral("rows.csv")));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write(r.outBytes);
    csv.close();
    const CliRun check = runProgram(
        python, {QStringLiteral(LUMETRA_SOURCE_DIR "/tools/check_preflight.py"), csv.fileName(), kSpectral});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
}

TEST(CliCheck, JsonCarriesTheSummaryFindingsAndTable) {
    QTemporaryDir dir;
    const CliRun r = cli({"check", "--spectral", kSpectral, "--lab", reversedLab(dir), "--format", "json"});
    // Reversed rows make the SAMPLE_ID mismatch an error, hence exit 5 even with --format json.
    EXPECT_EQ(r.exitCode, 5) << r.err.toStdString();
    const QJsonObject root = QJsonDocument::fromJson(r.outBytes).object();
    EXPECT_EQ(root["condition"].toString(), "D50/2") << r.outBytes.toStdString();
    EXPECT_EQ(root["rows"].toInt(), 1617);
    // Each spectrum is paired with another patch's L*a*b*, which raises the mean ΔE00 far above
    // the clean pair's 0.01.
    EXPECT_GT(root["dE00"].toObject()["mean"].toDouble(), 3);
    const QJsonArray findings = root["findings"].toArray();
    ASSERT_FALSE(findings.isEmpty());
    EXPECT_EQ(findings[0].toObject()["severity"].toString(), "error");
    EXPECT_TRUE(findings[0].toObject()["text"].toString().startsWith("Different SAMPLE_IDs"));
    EXPECT_EQ(findings[0].toObject()["rows"].toArray().size(), 1616);
    EXPECT_EQ(findings[0].toObject()["kind"].toString(), "sample_ids");
    const QJsonArray table = root["table"].toArray();
    ASSERT_EQ(table.size(), 1617);
    // The table keeps file order, so its first row pairs L*a*b* ID 1617 with spectral ID 1.
    EXPECT_EQ(table[0].toObject()["lab_id"].toString(), "1617");
    EXPECT_EQ(table[0].toObject()["spectral_id"].toString(), "1");
    EXPECT_EQ(table[0].toObject()["patch"].toInt(), 0);
    EXPECT_TRUE(table[0].toObject().contains("dE_neighbours"));
    EXPECT_TRUE(table[0].toObject().contains("verdict"));
}

TEST(CliCheck, OptimizedFileHasTheColumnsThatExist) {
    const CliRun r = cli({"check", "--optimized", kOptimized, "--format", "csv"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // An optimized file alone has no L*a*b* file, so the CSV keeps eight columns: no lab_line,
    // lab_id, patch, CMYK, file L*a*b* or dE00.
    EXPECT_TRUE(r.outBytes.startsWith(
        "row,spectral_line,spectral_id,L_spectra,a_spectra,b_spectra,dE_neighbours,verdict\n1,12,1,"))
        << r.outBytes.left(200).toStdString();
    // Spec rows are never judged by the misread check.
    for (const QByteArray& record : r.outBytes.split('\n').mid(1)) {
        // The empty element after the final line end is skipped; every other record must end with
        // empty dE_neighbours and verdict fields.
        if (!record.isEmpty()) {
            ASSERT_TRUE(record.endsWith(",,")) << record.toStdString();
        }
    }
}

TEST(CliCheck, ExitStatusAndUsage) {
    QTemporaryDir dir;
    struct Row {
        const char* name;
        QStringList args;
        int exitCode;
    };
    // The exit codes these rows fix: 0 for no findings, 4 for warnings only, 5 for errors, 2 for
    // usage errors including --force given to check, and 1 for an input file that cannot be read.
    const Row rows[] = {
        {"Clean", {"check", "--optimized", kOptimized}, 0},
        {"Errors", {"check", "--spectral", kSpectral, "--lab", reversedLab(dir)}, 5},
        // The sample's L*a*b* judged under another condition than its own: warnings only.
        {"WrongConditionChosen",
         {"check", "--spectral", kSpectral, "--lab", kLab, "--condition", "D65/10"},
         4},
        {"UnknownFormat", {"check", "--optimized", kOptimized, "--format", "xml"}, 2},
        {"UnknownCondition", {"check", "--optimized", kOptimized, "--condition", "D55/2"}, 2},
        {"PairAndOptimized", {"check", "--optimized", kOptimized, "--spectral", kSpectral, "--lab", kLab}, 2},
        {"HalfAPair", {"check", "--spectral", kSpectral}, 2},
        {"ForceIsForBuilds", {"check", "--optimized", kOptimized, "--force"}, 2},
        {"RejectedInput", {"check", "--optimized", dir.filePath("missing.txt")}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CliRun r = cli(row.args);
        EXPECT_EQ(r.exitCode, row.exitCode) << r.err.toStdString() << r.out.toStdString();
    }
}

TEST(CliCheck, SmoothWritesNothingOnErrorsUnlessForced) {
    QTemporaryDir dir;
    const QString lab = reversedLab(dir);
    const QString out = dir.filePath(QStringLiteral("out.txt"));

    // The reversed pair fails the preflight: exit 5, the SAMPLE_ID error first, every stderr line
    // prefixed with 'preflight: ', and no output file.
    const CliRun refused = cli({"smooth", "--spectral", kSpectral, "--lab", lab, "-o", out});
    EXPECT_EQ(refused.exitCode, 5);
    EXPECT_TRUE(refused.err.startsWith("preflight: error: Different SAMPLE_IDs"))
        << refused.err.toStdString();
    for (const QString& line : refused.err.split(u'\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(line.startsWith("preflight: ")) << line.toStdString();
    EXPECT_FALSE(QFile::exists(out));

    // With --force the file is written and the exit is 0, but the findings are still printed.
    const CliRun forced = cli({"smooth", "--spectral", kSpectral, "--lab", lab, "-o", out, "--force"});
    EXPECT_EQ(forced.exitCode, 0) << forced.err.toStdString();
    EXPECT_EQ(forced.err, refused.err) << "the findings are still printed";
    EXPECT_TRUE(QFile::exists(out));

    // The clean pair overwrites the same out path and leaves stderr empty, so a preflight without
    // findings prints nothing.
    const CliRun clean = cli({"smooth", "--spectral", kSpectral, "--lab", kLab, "-o", out});
    EXPECT_EQ(clean.exitCode, 0);
    EXPECT_EQ(clean.err, "");
}

TEST(CliCheck, SpecWritesNothingOnErrorsUnlessForced) {
    QTemporaryDir dir;
    QStringList l = lines(kOptimized);
    // A trailing space on the BEGIN_DATA line is enough for the preflight to report the header as
    // data rows, an error that stops spec with exit 5.
    l[l.indexOf(QStringLiteral("BEGIN_DATA"))] += u' ';
    const QString optimized = write(dir, QStringLiteral("opt.txt"), l);
    const QString out = dir.filePath(QStringLiteral("out.spec"));

    const CliRun refused = cli({"spec", optimized, "-o", out});
    EXPECT_EQ(refused.exitCode, 5);
    EXPECT_TRUE(refused.err.contains("header included, as data rows")) << refused.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));

    // Only the written file is checked for the forced run; its exit code is not asserted.
    const CliRun forced = cli({"spec", optimized, "-o", out, "--force"});
    EXPECT_TRUE(QFile::exists(out)) << forced.err.toStdString();
}

// A relative report name is the folder's the command runs in, as every other file name, also when
// --swatch-dir names another folder.
TEST(CliCheck, RelativeReportNameStaysInTheWorkingFolder) {
    QTemporaryDir dir;
    // The last argument makes the temporary folder the run's working folder; the report must land
    // there and not in the folder --swatch-dir names.
    const CliRun r = runCli({QStringLiteral("check"), QStringLiteral("--spectral"), kSpectral, QStringLiteral("--lab"),
                             kLab, QStringLiteral("--swatch-dir"), QStringLiteral(LUMETRA_SOURCE_DIR),
                             QStringLiteral("--report"), QStringLiteral("relative-report.pdf")},
                            dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("relative-report.pdf"))));
    EXPECT_FALSE(QFile::exists(QStringLiteral(LUMETRA_SOURCE_DIR "/relative-report.pdf")));
}

TEST(CliCheck, ReportIsWrittenAsAPdf) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    const CliRun r = cli({"check", "--spectral", kSpectral, "--lab", reversedLab(dir), "--report", pdf});
    EXPECT_EQ(r.exitCode, 5) << r.err.toStdString();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Only the PDF signature is checked here; the text checks below need pdftotext and are skipped
    // without it.
    EXPECT_TRUE(file.readAll().startsWith("%PDF-"));

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: the PDF's text cannot be read";
    const CliRun text = runProgram(pdftotext, {pdf, QStringLiteral("-")});
    // simplified() folds pdftotext's line breaks and layout spaces into single spaces, so phrases
    // split across lines of the PDF still match.
    const QString words = text.out.simplified();
    EXPECT_TRUE(words.contains(QStringLiteral("Preflight: 1617 rows"))) << words.left(400).toStdString();
    EXPECT_TRUE(words.contains(QStringLiteral("416919 bytes"))) << "the spectral file's size";
    EXPECT_TRUE(words.contains(QStringLiteral("Different SAMPLE_IDs")));
}

// The PDF writer is a module lumetra-cli loads only for check --report. A copy of the tool in a
// folder of its own runs without it (or with a file of that name that is no module): check --report
// then fails before it reads anything, and the runs that need no PDF go on as with the module.
TEST(CliCheck, ReportWithoutItsModuleFailsAndNothingElseNotices) {
    const QString moduleName = QStringLiteral(LUMETRA_REPORT_PDF_MODULE);
    struct Row {
        const char* name;
        QByteArray moduleFile; // null: no file
        QString why;
    };
    const Row rows[] = {
        {"Missing", QByteArray(), moduleName + QStringLiteral(" is not installed (looked in ")},
        {"NotAModule", QByteArrayLiteral("not a library\n"), QStringLiteral(" cannot be loaded: ")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        // The copy keeps the binary's file name but sits in an empty folder, so no module lies
        // beside it unless the row writes one.
        const QString tool = dir.filePath(QFileInfo(QStringLiteral(LUMETRA_CLI)).fileName());
        ASSERT_TRUE(QFile::copy(QStringLiteral(LUMETRA_CLI), tool));
        // isNull, not isEmpty, decides: QByteArray() means no file, while any non-null content,
        // even an empty one, creates a file.
        if (!row.moduleFile.isNull()) {
            QFile module(dir.filePath(moduleName));
            ASSERT_TRUE(module.open(QIODevice::WriteOnly));
            module.write(row.moduleFile);
        }

        const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
        const CliRun r = runProgram(tool, {"check", "--optimized", kOptimized, "--report", pdf});
        // Exit 1, empty stdout, a single stderr line and no PDF: the module failure ends the run
        // before any output is produced.
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("lumetra-cli: cannot write the PDF report: ")))
            << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(row.why)) << r.err.toStdString();
        EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf));

        // These runs need no PDF, so the lone copy must match the normal build in exit code,
        // stdout and stderr.
        const QList<QStringList> unaffected = {
            {"check", "--optimized", kOptimized},
            {"scan", kSpectral},
            {"--help"},
        };
        for (const QStringList& args : unaffected) {
            SCOPED_TRACE(args.join(u' ').toStdString());
            const CliRun alone = runProgram(tool, args);
            const CliRun withModule = runCli(args);
            EXPECT_EQ(alone.exitCode, withModule.exitCode);
            EXPECT_EQ(alone.out, withModule.out);
            EXPECT_EQ(alone.err, withModule.err);
        }
    }
}
