// lumetra-cli average and replace: the pair they write passes the road's import and the preflight;
// the exit status says warnings; a refusal names the files and rows and writes nothing.

#include "CliTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// An export of four patches with CMYK and percent spectra; levels scale each patch's flat reflectance.
QByteArray exportText(const std::vector<double>& levels, const QByteArray& condition = "M1",
                      const std::vector<int>& ids = {1, 2, 3, 4}) {
    // CMYK values by SAMPLE_ID: id n takes cmyk[n - 1], so ids must lie between 1 and 4.
    static const char* const cmyk[] = {"0 0 0 0", "100 0 0 0", "0 100 0 0", "0 0 0 50"};
    QByteArray text = "CGATS.17\nMEASUREMENT_CONDITION \"" + condition +
                      "\"\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K";
    // There are 36 spectral columns, from 380 to 730 nm in 10 nm steps, and each row below writes
    // 36 values to match.
    for (int nm = 380; nm <= 730; nm += 10)
        text += " SPECTRAL_NM" + QByteArray::number(nm);
    text += "\nEND_DATA_FORMAT\nBEGIN_DATA\n";
    // One row per level; ids must have at least as many entries as levels, and the rows follow
    // ids' order.
    for (size_t i = 0; i < levels.size(); ++i) {
        text += QByteArray::number(ids[i]) + ' ' + cmyk[ids[i] - 1];
        for (int b = 0; b < 36; ++b)
            text += ' ' + QByteArray::number(levels[i] * 100, 'f', 3);
        text += '\n';
    }
    return text + "END_DATA\n";
}

// Each Files owns its own temporary folder, which goes away at the end of its scope, so no two
// cases share output.
struct Files {
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    QString write(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path(name);
    }
    QByteArray read(const QString& name) const {
        QFile f(path(name));
        // A file that cannot be opened reads as empty, so a missing report compares unequal
        // instead of stopping the test.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Every run writes its pair to s.txt and l.txt in the folder, where the later checks and the
    // refusal test look for them.
    CliRun run(const QStringList& command) const {
        return runCli(command + QStringList{QStringLiteral("--spectral-out"), path(QStringLiteral("s.txt")),
                                            QStringLiteral("--lab-out"), path(QStringLiteral("l.txt"))});
    }
};

const std::vector<double> kLevels = {0.8, 0.5, 0.3, 0.18};

} // namespace

TEST(CliAverage, ExitStatusAndReport) {
    const struct {
        const char* name;
        std::vector<QByteArray> readings;
        // 0 marks a clean run and 4 a run that still wrote its pair but warned, as in the misread
        // case with its 4.05 spread.
        int exitCode;
        // One CSV line per patch: the readings, how many were used, their spread in ΔE00 and any
        // dropped reading; with three readings, patch 2 uses two and drops reading 3.
        QByteArray report;
    } cases[] = {
        {"agreeing",
         {exportText(kLevels), exportText({0.801, 0.5, 0.3, 0.18})},
         0,
         "sample_id,readings,used,spread_dE00,dropped\n1,2,2,0.03,\n2,2,2,0.00,\n3,2,2,0.00,\n4,2,2,0.00,\n"},
        {"one misread",
         {exportText(kLevels), exportText({0.8, 0.5, 0.36, 0.18})},
         4,
         "sample_id,readings,used,spread_dE00,dropped\n1,2,2,0.00,\n2,2,2,0.00,\n3,2,2,4.05,\n4,2,2,0.00,\n"},
        {"an outlier of three",
         {exportText(kLevels), exportText(kLevels), exportText({0.8, 0.58, 0.3, 0.18})},
         0,
         "sample_id,readings,used,spread_dE00,dropped\n1,3,3,0.00,\n2,3,2,3.29,3\n3,3,3,0.00,\n4,3,3,0.00,"
         "\n"},
        {"reversed layout",
         {exportText(kLevels), exportText({0.18, 0.3, 0.5, 0.8}, "M1", {4, 3, 2, 1})},
         0,
         "sample_id,readings,used,spread_dE00,dropped\n1,2,2,0.00,\n2,2,2,0.00,\n3,2,2,0.00,\n4,2,2,0.00,\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Files f;
        QStringList args{QStringLiteral("average")};
        // The readings are written as r1.txt, r2.txt and so on, in the case's order.
        for (size_t i = 0; i < c.readings.size(); ++i)
            args << f.write(QStringLiteral("r%1.txt").arg(i + 1), c.readings[i]);
        const CliRun run =
            f.run(args + QStringList{QStringLiteral("--report"), f.path(QStringLiteral("r.csv"))});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out.toStdString() << run.err.toStdString();
        EXPECT_EQ(f.read(QStringLiteral("r.csv")).toStdString(), c.report.toStdString());
        // The averaged spectral file must scan back as a spectral file.
        const CliRun scan = runCli({QStringLiteral("scan"), f.path(QStringLiteral("s.txt")),
                                    QStringLiteral("--kind"), QStringLiteral("spectral")});
        EXPECT_EQ(scan.exitCode, 0) << scan.err.toStdString();
        const CliRun check =
            runCli({QStringLiteral("check"), QStringLiteral("--spectral"), f.path(QStringLiteral("s.txt")),
                    QStringLiteral("--lab"), f.path(QStringLiteral("l.txt"))});
        // The preflight of the written pair must report all 4 rows with a mean ΔE00 of 0.00
        // between the L*a*b* file and the spectra.
        EXPECT_TRUE(check.out.startsWith(QStringLiteral("Preflight: 4 rows, ΔE00 mean 0.00")))
            << check.out.toStdString();
    }
}

// The road's own spectral files are readings too: the sample chart averaged with itself makes a
// pair that passes the preflight with the chart's own swatch.
TEST(CliAverage, RoadSpectralFilesAverage) {
    Files f;
    // The same file given twice still counts as two readings.
    const CliRun run = f.run({QStringLiteral("average"), kSpectral, kSpectral});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const CliRun check =
        runCli({QStringLiteral("check"), QStringLiteral("--spectral"), f.path(QStringLiteral("s.txt")),
                QStringLiteral("--lab"), f.path(QStringLiteral("l.txt"))});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
}

TEST(CliAverage, RefusalsWriteNothing) {
    const struct {
        const char* name;
        std::vector<QByteArray> readings;
        int exitCode;
        QString err; // with FILE for the folder
    } cases[] = {
        {"conditions mixed",
         {exportText(kLevels), exportText(kLevels, "M2")},
         1,
         "lumetra-cli: DIR/r2.txt:2: measured under M2 (MEASUREMENT_CONDITION (line 2)), r1.txt under M1 "
         "(MEASUREMENT_CONDITION (line 2)): readings of different measurement conditions are not combined\n"},
        {"a patch in neither",
         {exportText(kLevels), exportText({0.8, 0.5, 0.3}, "M1", {1, 2, 2})},
         1,
         "lumetra-cli: DIR/r2.txt does not pair with DIR/r1.txt: by SAMPLE_ID, DIR/r2.txt line 9 repeats "
         "SAMPLE_ID "
         "\"2\"; by device values, DIR/r2.txt line 9 (CMYK 100 0 0 0) has no row of those values left in "
         "DIR/r1.txt\n"},
        {"one file empty",
         {exportText(kLevels), QByteArray()},
         1,
         "lumetra-cli: DIR/r2.txt:1: no BEGIN_DATA_FORMAT: the file holds no CGATS table\n"},
        {"one reading", {exportText(kLevels)}, 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Files f;
        QStringList args{QStringLiteral("average")};
        for (size_t i = 0; i < c.readings.size(); ++i)
            args << f.write(QStringLiteral("r%1.txt").arg(i + 1), c.readings[i]);
        const CliRun run = f.run(args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        // The single-reading case expects no message, so only its exit status and the missing
        // output are checked.
        if (!c.err.isEmpty()) {
            EXPECT_EQ(run.err.toStdString(),
                      QString(c.err).replace(QStringLiteral("DIR"), f.dir.path()).toStdString());
        }
        // A refusal writes neither file of the pair.
        EXPECT_FALSE(QFile::exists(f.path(QStringLiteral("s.txt"))));
        EXPECT_FALSE(QFile::exists(f.path(QStringLiteral("l.txt"))));
    }
}

TEST(CliReplace, ReplacesThePatchesMeasuredAgain) {
    Files f;
    const QString base = f.write(QStringLiteral("base.txt"), exportText(kLevels));
    // The second reading measures patch 3 again, at level 0.32.
    const QString again = f.write(QStringLiteral("again.txt"), exportText({0.32}, "M1", {3}));
    const CliRun run = f.run({QStringLiteral("replace"), base, again});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(
        run.out.toStdString(),
        "base.txt: 1 of 4 patches replaced from again.txt, paired by SAMPLE_ID; L*a*b* computed from the "
        "spectra (D50/2°)\npatch 3: 1.44 ΔE00 from the old reading (again.txt line 7)\n");
    const QStringList rows =
        QString::fromLatin1(f.read(QStringLiteral("s.txt"))).split(QStringLiteral("\r\n"));
    // The written file splits on CR LF; rows[data] is BEGIN_DATA, so data + 3 is patch 3's row and
    // data + 2 is patch 2's.
    const qsizetype data = rows.indexOf(QStringLiteral("BEGIN_DATA"));
    // Patch 3 now holds the new reading as a fraction with four decimals, 0.3200; patch 2 keeps
    // its old 0.5000.
    EXPECT_TRUE(rows[data + 3].startsWith(QStringLiteral("3 0.3200 0.3200 ")))
        << rows[data + 3].toStdString();
    EXPECT_TRUE(rows[data + 2].startsWith(QStringLiteral("2 0.5000 0.5000 ")))
        << rows[data + 2].toStdString();

    // The stray row is given SAMPLE_ID 9 and CMYK 0 100 5 0, so it pairs with no base patch,
    // either by id or by device values.
    const QString stray = f.write(QStringLiteral("stray.txt"),
                                  exportText({0.3}, "M1", {3}).replace("\n3 0 100 0 0", "\n9 0 100 5 0"));
    const CliRun refused = runCli({QStringLiteral("replace"), base, stray, QStringLiteral("--spectral-out"),
                                   f.path(QStringLiteral("s2.txt"))});
    // A refused replace exits with 1 and writes no spectral file.
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_FALSE(QFile::exists(f.path(QStringLiteral("s2.txt"))));
}
