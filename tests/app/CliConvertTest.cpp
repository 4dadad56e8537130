// lumetra-cli convert on exports written the way instruments write them (tests/data/convert/):
// the pair it writes passes the road's own import and the preflight; a refusal names file and line
// and writes nothing.

#include "CliTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

// Runs lumetra-cli convert on instrument exports under tests/data/convert/ and on an export built
// inside a test, writing spectral and L*a*b* files into a temporary folder. The convert helper
// fixes the two output names so later steps can scan them, run check on them, or assert that they
// were never created. The tests cover the JSON and text summaries, refusals that must name file
// and line and write neither file, an export with L*a*b* only, and the comparison of an export's
// CMYK with a swatch file found through --swatch-dir. Exit 4 throughout marks warnings with the
// outputs still written.
const QString kExports = QStringLiteral(LUMETRA_TEST_DATA "/convert/");

struct Converted {
    CliRun run;
    QString spectral;
    QString lab;
};

// more is appended after the fixed arguments so a test can add --format or other options; the
// output paths are filled in even when the run fails, for the existence checks.
Converted convert(const QTemporaryDir& dir, const QString& exportName, const QStringList& more = {}) {
    Converted c;
    c.spectral = dir.filePath(QStringLiteral("spectral.txt"));
    c.lab = dir.filePath(QStringLiteral("lab.txt"));
    c.run = runCli(QStringList{QStringLiteral("convert"), kExports + exportName, QStringLiteral("--spectral-out"),
                               c.spectral, QStringLiteral("--lab-out"), c.lab} +
                   more);
    return c;
}

TEST(CliConvert, ConvertedPairsPassTheRoadAndThePreflight) {
    // xrite.txt converts cleanly, with rows ordered by SAMPLE_ID and L*a*b* taken from the file;
    // i1profiler.txt gives exit 4 because its SAMPLE_IDs do not run 1..6, so its rows stay in file
    // order and its L*a*b* is computed from the spectra.
    const struct {
        const char* file;
        int exitCode;
        const char* order;
        const char* labSource;
        const char* condition;
    } cases[] = {
        {"xrite.txt", 0, "sample_id", "file", "M1"},
        {"i1profiler.txt", 4, "file", "spectra", "M0"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const Converted out = convert(dir, QString::fromLatin1(c.file), {QStringLiteral("--format"), QStringLiteral("json")});
        ASSERT_EQ(out.run.exitCode, c.exitCode) << c.file << out.run.err.toStdString();
        const QJsonObject json = QJsonDocument::fromJson(out.run.outBytes).object();
        EXPECT_EQ(json.value(QStringLiteral("rows")).toInt(), 6) << c.file;
        EXPECT_EQ(json.value(QStringLiteral("order")).toString(), QLatin1String(c.order)) << c.file;
        EXPECT_EQ(json.value(QStringLiteral("lab_source")).toString(), QLatin1String(c.labSource)) << c.file;
        // condition is a JSON object, and only its m member is compared.
        EXPECT_EQ(json.value(QStringLiteral("condition")).toObject().value(QStringLiteral("m")).toString(),
                  QLatin1String(c.condition))
            << c.file;
        EXPECT_EQ(json.value(QStringLiteral("scale")).toString(), QStringLiteral("reflectance")) << c.file;

        // scan with an explicit kind imports each written file as that kind; the spectral file
        // must report all six patches.
        const CliRun spectral = runCli({QStringLiteral("scan"), out.spectral, QStringLiteral("--kind"), QStringLiteral("spectral")});
        EXPECT_EQ(spectral.exitCode, 0) << c.file << spectral.err.toStdString();
        EXPECT_TRUE(spectral.out.contains(QStringLiteral("patches 6\n"))) << spectral.out.toStdString();
        const CliRun lab = runCli({QStringLiteral("scan"), out.lab, QStringLiteral("--kind"), QStringLiteral("lab")});
        EXPECT_EQ(lab.exitCode, 0) << c.file << lab.err.toStdString();
        // Six rows against a 600-patch swatch file is a warning; the pair itself is sound.
        const CliRun check = runCli({QStringLiteral("check"), QStringLiteral("--spectral"), out.spectral,
                                     QStringLiteral("--lab"), out.lab});
        EXPECT_EQ(check.exitCode, 4) << c.file << check.out.toStdString();
        // A warning-only exit may still list warnings, but an error line would mean convert wrote
        // an unsound pair.
        EXPECT_FALSE(check.out.contains(QStringLiteral("error:"))) << check.out.toStdString();
    }
}

TEST(CliConvert, TextSummarySaysWhatWasFoundAndChanged) {
    QTemporaryDir dir;
    const Converted out = convert(dir, QStringLiteral("i1profiler.txt"));
    // The whole summary is compared: band range and step, the condition with its source line,
    // where the L*a*b* came from and the row order, then the renumbering warning on a line of its
    // own.
    EXPECT_EQ(out.run.out,
              QStringLiteral("i1profiler.txt: 6 rows, bands 380–730 nm every 10 nm (reflectance), condition M0 from "
                             "MEASUREMENT_SOURCE (line 4), L*a*b* computed from the spectra (D50/2°), rows in file "
                             "order\nwarning: the SAMPLE_IDs are not 1..6 (the first is \"210\"): rows kept in file "
                             "order and numbered 1..6\n"));
}

TEST(CliConvert, RefusalsNameFileAndLineAndWriteNothing) {
    // err is the text after the export's path; for missing.txt only ': ' is fixed, since the text
    // after it is not pinned down here.
    const struct {
        const char* file;
        int exitCode;
        QString err;      // after the export's path
    } cases[] = {
        {"plain-table.txt", 1, ":3: no BEGIN_DATA_FORMAT: the file holds no CGATS table\n"},
        {"lab-only.txt", 1, ":2: no spectral columns\n"},
        {"missing.txt", 1, ": "},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const Converted out = convert(dir, QString::fromLatin1(c.file));
        EXPECT_EQ(out.run.exitCode, c.exitCode) << c.file;
        // Each refusal starts with the program name and the export's full path, followed by
        // ':line:' where a line applies.
        EXPECT_TRUE(out.run.err.startsWith(QStringLiteral("lumetra-cli: ") + kExports + QLatin1String(c.file) + c.err))
            << out.run.err.toStdString();
        // Neither output may exist after a refusal, not even one of the pair.
        EXPECT_FALSE(QFile::exists(out.spectral)) << c.file;
        EXPECT_FALSE(QFile::exists(out.lab)) << c.file;
    }
}

TEST(CliConvert, LabOnlyExportGivesTheLabFileAlone) {
    QTemporaryDir dir;
    const QString lab = dir.filePath(QStringLiteral("lab.txt"));
    // Only --lab-out is given, so convert writes the L*a*b* file alone.
    const CliRun run = runCli({QStringLiteral("convert"), kExports + QStringLiteral("lab-only.txt"),
                               QStringLiteral("--lab-out"), lab});
    EXPECT_EQ(run.exitCode, 4) << run.err.toStdString(); // the IDs A01... are renumbered
    const CliRun scan = runCli({QStringLiteral("scan"), lab, QStringLiteral("--kind"), QStringLiteral("lab")});
    EXPECT_EQ(scan.exitCode, 0) << scan.err.toStdString();

    // Without any output name the call is a usage error; the listing then holds lab.txt alone, so
    // neither run left a spectral file or anything else.
    const CliRun usage = runCli({QStringLiteral("convert"), kExports + QStringLiteral("lab-only.txt")});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("lab.txt")});
}

// With --swatch-dir the export's CMYK are held against the swatch its rows will take: a note when
// they agree, a warning (exit 4) naming the first row that does not, and a warning when the swatch
// cannot be read; the pair is written either way.
TEST(CliConvert, SwatchDirComparesTheExportsCmyk) {
    QTemporaryDir dir;
    // Creates the parent folders first; an ASSERT inside the lambda returns only from the lambda,
    // so a failed open is recorded and the test goes on.
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QDir(dir.path()).mkpath(QFileInfo(dir.filePath(name)).path());
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    QByteArray exportText = "CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K";
    // 380 to 730 nm in 10 nm steps gives 36 bands, matching the 36 values each row gets below.
    for (int nm = 380; nm <= 730; nm += 10)
        exportText += " SPECTRAL_NM" + QByteArray::number(nm);
    exportText += "\nEND_DATA_FORMAT\nBEGIN_DATA\n";
    // Row 1 is all zero and row 2 is 100 % cyan.
    for (const char* row : {"1 0 0 0 0", "2 100 0 0 0"}) {
        exportText += row;
        for (int b = 0; b < 36; ++b)
            exportText += " 0.5";
        exportText += '\n';
    }
    exportText += "END_DATA\n";
    write(QStringLiteral("export.txt"), exportText);
    const QByteArray swatchHead = "IccSwa 1\r\nSwatch {\r\n   Patches {\r\n";
    // The swatch holds CMYK on 0..255, so [255 0 0 0] matches row 2's 100 % cyan; the differ
    // swatch puts 255 on magenta, so only row 2 disagrees.
    write(QStringLiteral("agree/CMYK/Quick.IccSwa"), swatchHead + "    [0 0 0 0],\r\n    [255 0 0 0],\r\n   }\r\n}\r\n");
    write(QStringLiteral("differ/CMYK/QuickU.IccSwa"), swatchHead + "    [0 0 0 0],\r\n    [0 255 0 0],\r\n   }\r\n}\r\n");

    const auto run = [&](const QStringList& more) {
        return runCli(QStringList{QStringLiteral("convert"), dir.filePath(QStringLiteral("export.txt")),
                                  QStringLiteral("--spectral-out"), dir.filePath(QStringLiteral("s.txt")),
                                  QStringLiteral("--lab-out"), dir.filePath(QStringLiteral("l.txt"))} +
                      more);
    };
    const CliRun agree = run({QStringLiteral("--swatch-dir"), dir.filePath(QStringLiteral("agree"))});
    EXPECT_EQ(agree.exitCode, 0) << agree.err.toStdString();
    EXPECT_TRUE(agree.out.contains("the CMYK of all 2 rows agree with the swatch \"Quick.IccSwa\" (within 0.5 %)\n"))
        << agree.out.toStdString();

    // With --unscrambled the QuickU swatch is the one compared, as the JSON's file field shows;
    // differing lists row numbers, here row 2 alone.
    const CliRun differ = run({QStringLiteral("--swatch-dir"), dir.filePath(QStringLiteral("differ")),
                               QStringLiteral("--unscrambled"), QStringLiteral("--format"), QStringLiteral("json")});
    EXPECT_EQ(differ.exitCode, 4) << differ.err.toStdString();
    const QJsonObject swatch = QJsonDocument::fromJson(differ.out.toUtf8()).object().value("swatch").toObject();
    EXPECT_EQ(swatch.value("file").toString(), QStringLiteral("QuickU.IccSwa"));
    EXPECT_EQ(swatch.value("compared").toInt(), 2);
    EXPECT_EQ(swatch.value("differing").toArray().size(), 1);
    EXPECT_EQ(swatch.value("differing").toArray().at(0).toInt(), 2);

    // A swatch folder that cannot be read is a warning, and the pair is still written.
    const CliRun missing = run({QStringLiteral("--swatch-dir"), dir.filePath(QStringLiteral("nowhere"))});
    EXPECT_EQ(missing.exitCode, 4);
    EXPECT_TRUE(missing.out.contains("cannot be read")) << missing.out.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("s.txt"))));

    // --unscrambled without --swatch-dir is a usage error.
    EXPECT_EQ(run({QStringLiteral("--unscrambled")}).exitCode, 2);
}

} // namespace
