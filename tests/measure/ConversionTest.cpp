// Exports of every flavour converted into the road's pair: what is recognised, the documents
// written, and the refusals with their lines. The fixtures are the first rows of the sample chart
// written the way each export writes them.

#include "builders/SaveDocument.h"
#include "cgats/CgatsDocument.h"
#include "doc/CgatsScan.h"
#include "doc/LineList.h"
#include "form/MeasurementKind.h"
#include "measure/Conversion.h"
#include "DocumentLines.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using measure::Condition;

// The number of sample rows read from each example file and written into every fixture; it is also
// the NUMBER_OF_SETS expected in each output.
constexpr int kRows = 4;

// The sample chart's first rows: the spectral values as written, and the L*a*b* line texts.
struct Sample {
    QList<QStringList> spectra; // 36 texts a row
    QList<QStringList> lab;     // 3 texts a row
};

const Sample& sample() {
    // Read once on first use and kept in a function-local static that every test shares.
    static const Sample s = [] {
        Sample out;
        auto rowsOf = [](const char* name) {
            QFile f(QStringLiteral(LUMETRA_SOURCE_DIR "/examples/") + QLatin1String(name));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            // Split on CRLF, so no row text carries a trailing carriage return.
            const QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
            const int begin = int(lines.indexOf(QStringLiteral("BEGIN_DATA")));
            QList<QStringList> rows;
            for (int i = 1; i <= kRows; ++i)
                rows << lines[begin + i].split(u' ', Qt::SkipEmptyParts).mid(1);
            return rows;
        };
        out.spectra = rowsOf("Standard_spectral.txt");
        out.lab = rowsOf("Standard_lab.txt");
        return out;
    }();
    return s;
}

// The default range gives 36 names from 380 to 730 in steps of 10. The pattern's %1 takes each
// wavelength, so "nm%1" gives "nm380 nm390 … nm730".
QString bandNames(const QString& pattern, int first = 380, int last = 730) {
    QStringList names;
    for (int nm = first; nm <= last; nm += 10)
        names << pattern.arg(nm);
    return names.join(u' ');
}

cgats::Document read(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    // Every fixture is read under this one path, so each refusal message begins with
    // "/exports/export.txt:".
    return cgats::ReadDocument(bytes, QStringLiteral("/exports/export.txt"));
}

// The road's documents as they must come out for the sample rows in order 1..kRows.
QStringList expectedSpectral(const QStringList& header) {
    // After the given header come the source line, the field count 37 (SAMPLE_ID plus 36 bands),
    // the format lines, NUMBER_OF_SETS and the rows numbered 1..kRows. Each row ends with a space.
    QStringList lines = header;
    lines << QStringLiteral("MEASUREMENT_SOURCE \"Illumination=D50 ObserverAngle=2\"")
          << QStringLiteral("NUMBER_OF_FIELDS 37") << QStringLiteral("BEGIN_DATA_FORMAT") << SpectralFormatLine()
          << QStringLiteral("END_DATA_FORMAT") << QStringLiteral("NUMBER_OF_SETS %1").arg(kRows)
          << QStringLiteral("BEGIN_DATA");
    for (int r = 0; r < kRows; ++r)
        lines << QString::number(r + 1) + u' ' + sample().spectra[r].join(u' ') + u' ';
    lines << QStringLiteral("END_DATA");
    return lines;
}

QStringList expectedLab(const QStringList& header) {
    // The same layout as the spectral document, with 4 fields: SAMPLE_ID plus L*, a* and b*.
    QStringList lines = header;
    lines << QStringLiteral("MEASUREMENT_SOURCE \"Illumination=D50 ObserverAngle=2\"")
          << QStringLiteral("NUMBER_OF_FIELDS 4") << QStringLiteral("BEGIN_DATA_FORMAT") << LabFormatLine()
          << QStringLiteral("END_DATA_FORMAT") << QStringLiteral("NUMBER_OF_SETS %1").arg(kRows)
          << QStringLiteral("BEGIN_DATA");
    for (int r = 0; r < kRows; ++r)
        lines << QString::number(r + 1) + u' ' + sample().lab[r].join(u' ') + u' ';
    lines << QStringLiteral("END_DATA");
    return lines;
}

// The road's own scan accepts the document, with its format line where the import looks for it.
void expectRoadAccepts(const QByteArray& document, const QString& formatLine) {
    LineList list;
    list.LoadFromBytes(document);
    // Greater than 0: the format line must be present and must not be the first line.
    EXPECT_GT(list.IndexOf(formatLine), 0);
    const CgatsScanResult scan = CgatsScan(list);
    EXPECT_TRUE(scan.ok) << scan.reason.toStdString();
    EXPECT_EQ(scan.number_of_sets, kRows);
}

// The header convert writes when the export names an instrument and a condition: INSTRUMENTATION
// is carried over, and the condition found is written out as a MEASUREMENT_CONDITION keyword.
const QStringList kHeaderXRite = {QStringLiteral("CGATS.17"), QStringLiteral("ORIGINATOR \"Lumetra\""),
                                  QStringLiteral("FILE_DESCRIPTOR \"Converted from export.txt\""),
                                  QStringLiteral("INSTRUMENTATION \"i1Pro 2\""),
                                  QStringLiteral("KEYWORD \"MEASUREMENT_CONDITION\""),
                                  QStringLiteral("MEASUREMENT_CONDITION \"M0\"")};

TEST(Conversion, XRiteExportInReverseOrderComesOutAsTheSampleItself) {
    // Rows are written from 4 down to 1, with SampleID, lowercase nm bands, the file's own L*a*b*,
    // and a condition inside MEASUREMENT_SOURCE. The output must equal the sample documents
    // exactly, with the rows back in ID order.
    QString text = QStringLiteral("LGOROWLENGTH\t4\nCREATED \"11/14/2014\"  # Time: 16:45\n"
                                  "INSTRUMENTATION \"i1Pro 2\"\nMEASUREMENT_SOURCE \"Illumination=D50\tObserverAngle=2°"
                                  "\tMeasurementCondition=M0\"\nBEGIN_DATA_FORMAT\nSampleID ") +
                   bandNames(QStringLiteral("nm%1")) + QStringLiteral(" LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\nBEGIN_DATA\n");
    for (int r = kRows - 1; r >= 0; --r)
        text += QString::number(r + 1) + u' ' + sample().spectra[r].join(u' ') + u' ' + sample().lab[r].join(u' ') +
                u'\n';
    text += QStringLiteral("END_DATA\n");

    const measure::Conversion c = measure::Convert(read(text), {});
    EXPECT_EQ(c.rows, kRows);
    EXPECT_EQ(c.firstNm, 380);
    EXPECT_EQ(c.lastNm, 730);
    EXPECT_EQ(c.stepNm, 10);
    EXPECT_EQ(c.scale, QStringLiteral("reflectance"));
    EXPECT_EQ(c.order, QStringLiteral("sample_id"));
    EXPECT_EQ(c.labSource, QStringLiteral("file"));
    EXPECT_EQ(c.condition.m, Condition::M0);
    EXPECT_EQ(c.condition.from, QStringLiteral("MEASUREMENT_SOURCE (line 4)"));
    EXPECT_EQ(c.warnings, QStringList());
    EXPECT_EQ(LinesOf(c.spectral), expectedSpectral(kHeaderXRite));
    EXPECT_EQ(LinesOf(c.lab), expectedLab(kHeaderXRite));
    expectRoadAccepts(c.spectral, SpectralFormatLine());
    expectRoadAccepts(c.lab, LabFormatLine());
    // The road pairs the two files' rows by line.
    EXPECT_EQ(LinesOf(c.spectral).indexOf(QStringLiteral("BEGIN_DATA")), LinesOf(c.lab).indexOf(QStringLiteral("BEGIN_DATA")));
}

// Values in any decimal form a number may take are read as the plain ones are.
TEST(Conversion, ValuesWithExponentsReadAsPlainOnes) {
    // Row 1 ends with 2.5E-1 and row 2 is all +.25; every value must come out as 0.2500, with four
    // decimals.
    QString text = QStringLiteral("CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_ID ") + bandNames(QStringLiteral("nm%1")) +
                   QStringLiteral("\nEND_DATA_FORMAT\nBEGIN_DATA\n1 ") + QStringList(35, QStringLiteral("0.25")).join(u' ') +
                   QStringLiteral(" 2.5E-1\n2 ") + QStringList(36, QStringLiteral("+.25")).join(u' ') +
                   QStringLiteral("\nEND_DATA\n");
    const measure::Conversion c = measure::Convert(read(text), {.spectral = true, .lab = false});
    const QString row = QStringList(36, QStringLiteral("0.2500")).join(u' ') + u' ';
    // The two lines after BEGIN_DATA are the two data rows.
    EXPECT_EQ(LinesOf(c.spectral).mid(LinesOf(c.spectral).indexOf(QStringLiteral("BEGIN_DATA")) + 1, 2),
              (QStringList{QStringLiteral("1 ") + row, QStringLiteral("2 ") + row}));
}

// The file's L*a*b* stand when more than half the rows agree with the spectra's (their median
// ΔE00 is within 0.5), whichever rows part.
TEST(Conversion, TheFilesLabStandWhenMoreThanHalfTheRowsAgree) {
    struct Case {
        QList<int> parting; // rows whose L* is written 20 too high
        const char* source;
    };
    // With 4 rows, one parting row leaves 3 agreeing, which is more than half. Two of four is not
    // more than half, so those cases and the three-row case fall back to the spectra.
    const Case cases[] = {{{}, "file"}, {{3}, "file"}, {{0}, "file"}, {{0, 1}, "spectra"}, {{2, 3}, "spectra"},
                          {{0, 3}, "spectra"}, {{0, 1, 2}, "spectra"}};
    for (const Case& c : cases) {
        QString text = QStringLiteral("CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_ID ") + bandNames(QStringLiteral("nm%1")) +
                       QStringLiteral(" LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\nBEGIN_DATA\n");
        QStringList writtenLab;
        for (int r = 0; r < kRows; ++r) {
            QStringList lab = sample().lab[r];
            if (c.parting.contains(r))
                lab[0] = QString::number(lab[0].toDouble() + 20, 'f', 2);
            text += QString::number(r + 1) + u' ' + sample().spectra[r].join(u' ') + u' ' + lab.join(u' ') + u'\n';
            writtenLab << QString::number(r + 1) + u' ' + lab.join(u' ') + u' ';
        }
        text += QStringLiteral("END_DATA\n");
        const measure::Conversion converted = measure::Convert(read(text), {});
        EXPECT_EQ(converted.labSource, QLatin1String(c.source)) << c.parting.size() << " rows parting";
        // Standing, they are the file's own, the parting rows' too.
        if (converted.labSource == QLatin1String("file")) {
            // Index 10 is the first data row: the three-line header without a condition puts
            // BEGIN_DATA at index 9.
            EXPECT_EQ(LinesOf(converted.lab).mid(10, kRows), writtenLab) << c.parting.size() << " rows parting";
        }
    }
}

TEST(Conversion, I1ProfilerTabsAndLayoutIdsKeepFileOrderRenumbered) {
    // Tabs throughout, with trailing tabs, SAMPLE_NAME and RGB columns, and IDs 210..213. Because
    // the IDs are not 1..4, the rows stay in file order and are renumbered, and the warning quotes
    // the first ID.
    QString text = QStringLiteral("CGATS.17\t\nORIGINATOR\t\"i1Profiler\"\nCREATED\t\t\"December 1, 2026\"\n"
                                  "MEASUREMENT_SOURCE\t\"MeasurementCondition=M1\tFilter=no\"\nKEYWORD\t\"DEVCALSTD\"\n"
                                  "BEGIN_DATA_FORMAT\nSAMPLE_ID\tSAMPLE_NAME\tRGB_R\tRGB_G\tRGB_B\t") +
                   bandNames(QStringLiteral("SPECTRAL_NM%1")).replace(u' ', u'\t') +
                   QStringLiteral("\t\nEND_DATA_FORMAT\nBEGIN_DATA\n");
    for (int r = 0; r < kRows; ++r)
        text += QStringLiteral("%1\tA%2\t  255\t   0\t 128\t").arg(210 + r).arg(r + 1) +
                sample().spectra[r].join(QStringLiteral("\t ")) + QStringLiteral("\t\n");
    text += QStringLiteral("END_DATA\n");

    const measure::Conversion c = measure::Convert(read(text), {});
    EXPECT_EQ(c.order, QStringLiteral("file"));
    // There are no LAB columns, so L*a*b* can only come from the spectra.
    EXPECT_EQ(c.labSource, QStringLiteral("spectra"));
    EXPECT_EQ(c.condition.m, Condition::M1);
    EXPECT_EQ(c.warnings, QStringList{QStringLiteral(
                              "the SAMPLE_IDs are not 1..4 (the first is \"210\"): rows kept in file order and "
                              "numbered 1..4")});
    const QStringList header = {QStringLiteral("CGATS.17"), QStringLiteral("ORIGINATOR \"Lumetra\""),
                                QStringLiteral("FILE_DESCRIPTOR \"Converted from export.txt\""),
                                QStringLiteral("KEYWORD \"MEASUREMENT_CONDITION\""),
                                QStringLiteral("MEASUREMENT_CONDITION \"M1\"")};
    EXPECT_EQ(LinesOf(c.spectral), expectedSpectral(header));
    // Computed from the spectra as written (4 decimals); the sample's L*a*b* come from the unrounded
    // ones, a few hundredths away.
    for (int r = 0; r < kRows; ++r) {
        // Index 12 is the first data row: the two condition lines in this five-line header push
        // BEGIN_DATA to index 11.
        const QStringList got = LinesOf(c.lab)[12 + r].split(u' ', Qt::SkipEmptyParts);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(got[k + 1].toDouble(), sample().lab[r][k].toDouble(), 0.05) << LinesOf(c.lab)[12 + r].toStdString();
    }
    expectRoadAccepts(c.lab, LabFormatLine());
}

TEST(Conversion, PercentWideRangeAndTenDegreeLabAreNamed) {
    // Barbieri: 41 bands to 780 nm in percent, a doubled tab after SAMPLE_ID, L*a*b* D50/10°.
    QString text = QStringLiteral("CGATS.17\nBARBIERI_INFO_1 \"Spectro LFP, Measurement Condition=M1, Observer=10, "
                                  "Illuminant=D50\"\nNUMBER_OF_FIELDS 45\nBEGIN_DATA_FORMAT\nSAMPLE_ID\t\t") +
                   bandNames(QStringLiteral("SPECTRAL_%1"), 380, 780).replace(u' ', u'\t') +
                   QStringLiteral("\tLAB_L\tLAB_A\tLAB_B\nEND_DATA_FORMAT\nBEGIN_DATA\n");
    for (int r = 0; r < kRows; ++r) {
        QStringList percent;
        for (const QString& v : sample().spectra[r])
            percent << QString::number(v.toDouble() * 100, 'f', 2);
        // Bands 740 to 780 repeat the 730 value, giving 41 bands in all.
        for (int nm = 740; nm <= 780; nm += 10)
            percent << percent.back();
        // Two tabs after the ID. The file's L*a*b* of 50 0 0 are D50/10°, so they are set aside in
        // favour of the spectra.
        text += QStringLiteral("%1\t\t").arg(r + 1) + percent.join(u'\t') + QStringLiteral("\t50.0\t0.0\t0.0\n");
    }
    text += QStringLiteral("END_DATA\n");

    const measure::Conversion c = measure::Convert(read(text), {});
    EXPECT_EQ(c.scale, QStringLiteral("percent"));
    EXPECT_EQ(c.lastNm, 780);
    EXPECT_EQ(c.labSource, QStringLiteral("spectra"));
    EXPECT_EQ(c.condition.m, Condition::M1);
    EXPECT_EQ(c.condition.observer, QStringLiteral("10"));
    // NUMBER_OF_FIELDS 45 counts SAMPLE_ID, 41 bands and 3 L*a*b* columns. The mismatch only
    // warns; it does not stop the conversion.
    EXPECT_EQ(c.warnings,
              (QStringList{QStringLiteral("line 3: NUMBER_OF_FIELDS says 45, the data format names 46 fields"),
                           QStringLiteral("the file's L*a*b* are D50/10°: L*a*b* computed from the spectra under "
                                          "D50/2°")}));
    const QStringList header = {QStringLiteral("CGATS.17"), QStringLiteral("ORIGINATOR \"Lumetra\""),
                                QStringLiteral("FILE_DESCRIPTOR \"Converted from export.txt\""),
                                QStringLiteral("KEYWORD \"MEASUREMENT_CONDITION\""),
                                QStringLiteral("MEASUREMENT_CONDITION \"M1\"")};
    // Only 380–730 nm is written, and dividing the percent values by 100 gives back the sample's
    // four-decimal texts exactly.
    EXPECT_EQ(LinesOf(c.spectral), expectedSpectral(header));
}

TEST(Conversion, BandsAreResampledAndNarrowRangesExtended) {
    // Argyll's 3.33 nm steps, on a spectrum linear in the wavelength: interpolation gives it back.
    QStringList names, values;
    // k from 0 to 105 gives 106 bands from 380 to 730 nm in steps of 10/3, named with two decimals
    // (SPEC_383.33). Each value is nm/1000, so the spectrum is linear in wavelength.
    for (int k = 0; k <= 105; ++k) {
        const double nm = 380 + k * 10.0 / 3;
        names << QStringLiteral("SPEC_%1").arg(QString::number(nm, 'f', 2));
        values << QString::number(nm / 1000, 'f', 6);
    }
    const QString argyll = QStringLiteral("CTI3\nBEGIN_DATA_FORMAT\nSAMPLE_ID ") + names.join(u' ') +
                           QStringLiteral("\nEND_DATA_FORMAT\nBEGIN_DATA\n1 ") + values.join(u' ') +
                           QStringLiteral("\nEND_DATA\n");
    const measure::Conversion a = measure::Convert(read(argyll), {});
    EXPECT_EQ(a.stepNm, 3.33);
    QString row = QStringLiteral("1 ");
    // Interpolating a linear spectrum returns nm/1000 at each 10 nm band, for example 0.5500 at
    // 550.
    for (int nm = 380; nm <= 730; nm += 10)
        row += QString::number(nm / 1000.0, 'f', 4) + u' ';
    // Index 10 is the one data row, after the three-line header.
    EXPECT_EQ(LinesOf(a.spectral)[10], row);

    // 400–700 nm only: the ends are repeated, and said so.
    const QString narrow = QStringLiteral("CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_ID ") +
                           bandNames(QStringLiteral("NM_%1"), 400, 700) +
                           QStringLiteral("\nEND_DATA_FORMAT\nBEGIN_DATA\n1 ") + sample().spectra[0].mid(2, 31).join(u' ') +
                           QStringLiteral("\nEND_DATA\n");
    const measure::Conversion n = measure::Convert(read(narrow), {});
    EXPECT_EQ(n.warnings, QStringList{QStringLiteral("the bands cover 400–700 nm; below 400 nm the value at 400 nm, "
                                                     "above 700 nm the value at 700 nm is repeated")});
    const QStringList s = sample().spectra[0];
    // 380 and 390 take s[2], the 400 nm value; 710, 720 and 730 take s[32], the 700 nm value. 2 +
    // 31 + 3 = 36 bands.
    const QStringList expected = QStringList{s[2], s[2]} + s.mid(2, 31) + QStringList{s[32], s[32], s[32]};
    EXPECT_EQ(LinesOf(n.spectral)[10], QStringLiteral("1 ") + expected.join(u' ') + u' ');
}

// The file's L*a*b* as they are, to 2 decimals (no negative zero).
TEST(Conversion, LabOnlyExportGivesTheLabDocumentAlone) {
    const QString text = QStringLiteral("CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_ID   LAB_L    LAB_A   LAB_B\n"
                                        "END_DATA_FORMAT\nBEGIN_DATA\nA01     95.1     -0.5    2.0\n"
                                        "A02     20.3      -0.001   -1.1\nEND_DATA\n");
    const measure::Conversion c = measure::Convert(read(text), {.spectral = false, .lab = true});
    EXPECT_TRUE(c.spectral.isEmpty());
    EXPECT_EQ(c.labSource, QStringLiteral("file"));
    // A01 and A02 are renumbered 1 and 2, and -0.001 rounds to 0.00 without a sign.
    EXPECT_EQ(LinesOf(c.lab).mid(10), (QStringList{QStringLiteral("1 95.10 -0.50 2.00 "), QStringLiteral("2 20.30 0.00 -1.10 "),
                                          QStringLiteral("END_DATA")}));
    try {
        measure::Convert(read(text), {});
        FAIL() << "converted";
    } catch (const cgats::ReadError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("/exports/export.txt:2: no spectral columns"));
    }
}

// format is the field line and row the data text; message is what follows the path prefix,
// starting with the line number.
struct Refusal {
    const char* name;
    QString format;
    QString row;
    QString message;
};

// gtest prints each case by its name alone.
void PrintTo(const Refusal& r, std::ostream* os) {
    *os << r.name;
}

class Refusals : public testing::TestWithParam<Refusal> {};

TEST_P(Refusals, NameTheLine) {
    const Refusal& r = GetParam();
    const QString text = QStringLiteral("CGATS.17\nBEGIN_DATA_FORMAT\n") + r.format +
                         QStringLiteral("\nEND_DATA_FORMAT\nBEGIN_DATA\n") + r.row + QStringLiteral("\nEND_DATA\n");
    try {
        measure::Convert(read(text), {});
        FAIL() << "converted";
    } catch (const cgats::ReadError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("/exports/export.txt:") + r.message);
    }
}

// count copies of 0.5 joined by spaces; ones(35) plus one bad value fills all 36 bands.
QString ones(int count) {
    return QStringList(count, QStringLiteral("0.5")).join(u' ');
}

INSTANTIATE_TEST_SUITE_P(
    Exports, Refusals,
    testing::Values(
        Refusal{"NarrowBands", "SAMPLE_ID " + bandNames("NM_%1", 420, 700), "1 " + ones(29),
                "2: the spectral bands cover 420–700 nm, not 400–700 nm"},
        Refusal{"Gap", "SAMPLE_ID " + bandNames("NM_%1", 380, 450) + " " + bandNames("NM_%1", 480, 730),
                "1 " + ones(34), "2: a gap of 30 nm between the bands at 450 and 480 nm"},
        Refusal{"RepeatedBand", "SAMPLE_ID " + bandNames("SPECTRAL_%1") + " nm400", "1 " + ones(37),
                "2: 400 nm is named twice (SPECTRAL_400 and nm400)"},
        Refusal{"NotANumber", "SAMPLE_ID " + bandNames("SPECTRAL_%1"), "1 " + ones(35) + " x",
                "6: SPECTRAL_730 is not a number: \"x\""},
        Refusal{"NotFinite", "SAMPLE_ID " + bandNames("SPECTRAL_%1"), "1 " + ones(35) + " inf",
                "6: SPECTRAL_730 is not a number: \"inf\""},
        Refusal{"Huge", "SAMPLE_ID " + bandNames("SPECTRAL_%1"), "1 " + ones(35) + " 1e308",
                "6: SPECTRAL_730 is 1e308: no reflectance"},
        Refusal{"Negative", "SAMPLE_ID " + bandNames("SPECTRAL_%1"), "1 " + ones(35) + " -11",
                "6: SPECTRAL_730 is -11: no reflectance"},
        // Every value is read before any is judged: the row that is no number is named first.
        Refusal{"NegativeBeforeANonNumber", "SAMPLE_ID " + bandNames("SPECTRAL_%1"),
                "1 -11 " + ones(35) + "\n2 " + ones(35) + " x", "7: SPECTRAL_730 is not a number: \"x\""},
        Refusal{"NothingToConvert", "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K", "1 0 0 0 0", "2: no spectral columns"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ConditionCase {
    const char* name;
    QString keywords;
    Condition m;
    QString from;
};

void PrintTo(const ConditionCase& c, std::ostream* os) {
    *os << c.name;
}

class Conditions : public testing::TestWithParam<ConditionCase> {};

TEST_P(Conditions, ComeFromTheFirstKeywordThatNamesOne) {
    const ConditionCase& c = GetParam();
    const measure::ConditionFound found = measure::FindCondition(
        read(QStringLiteral("CGATS.17\n") + c.keywords +
             QStringLiteral("\nBEGIN_DATA_FORMAT\nA\nEND_DATA_FORMAT\nBEGIN_DATA\n1\nEND_DATA\n")));
    EXPECT_EQ(found.m, c.m);
    EXPECT_EQ(found.from, c.from);
}

// The M1 inside XM1000 does not count as a condition. A Filter in MEASUREMENT_SOURCE gives way to
// an instrument naming M1 on a later line, yet decides the condition when it stands alone.
INSTANTIATE_TEST_SUITE_P(
    Keywords, Conditions,
    testing::Values(
        ConditionCase{"Declared", "MEASUREMENT_CONDITION \"M2\"", Condition::M2, "MEASUREMENT_CONDITION (line 2)"},
        ConditionCase{"I1Profiler", "MEASUREMENT_SOURCE \"MeasurementCondition=M0\tFilter=no\"", Condition::M0,
                      "MEASUREMENT_SOURCE (line 2)"},
        ConditionCase{"Barbieri", "BARBIERI_INFO_3 \"Measurement Condition=M1 Observer=10\"", Condition::M1,
                      "BARBIERI_INFO_3 (line 2)"},
        ConditionCase{"Instrument", "INSTRUMENTATION \"i1Pro 3 M2\"", Condition::M2, "INSTRUMENTATION (line 2)"},
        ConditionCase{"InstrumentWordOnly", "INSTRUMENTATION \"XM1000\"", Condition::Unknown, ""},
        ConditionCase{"FilterUv", "FILTER \"UVcut\"", Condition::M2, "FILTER (line 2)"},
        ConditionCase{"FilterNo", "FILTER \"no\"", Condition::M0, "FILTER (line 2)"},
        ConditionCase{"FilterD50", "FILTER \"D50\"", Condition::M1, "FILTER (line 2)"},
        ConditionCase{"Geometry", "MEASUREMENT_GEOMETRY \"45/0 M3\"", Condition::M3, "MEASUREMENT_GEOMETRY (line 2)"},
        ConditionCase{"SourceFilterComesLast",
                      "MEASUREMENT_SOURCE \"Illumination=D50 Filter=No\"\nINSTRUMENTATION \"SpectroDens M1\"",
                      Condition::M1, "INSTRUMENTATION (line 3)"},
        ConditionCase{"SourceFilterAlone", "MEASUREMENT_SOURCE \"Illumination=D50 Filter=UVcut\"", Condition::M2,
                      "MEASUREMENT_SOURCE (line 2)"},
        ConditionCase{"Nothing", "ORIGINATOR \"x\"", Condition::Unknown, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Conversion, BandNamesOfEveryExport) {
    // A number after a spectral or nm prefix, or before "nm", gives the wavelength. An empty,
    // non-numeric or negative number gives no value, as do 50 and non-spectral columns such as
    // RGB_R and LAB_L.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"SPECTRAL_380", 380},    {"spectral_nm400", 400}, {"SPECTRAL_NM_410", 410}, {"NM_420", 420},
        {"nm430", 430},           {"440nm", 440},          {"R_450", 450},           {"SPEC_383.33", 383.33},
        {"SPECTRAL_", {}},        {"RGB_R", {}},           {"NM_ABC", {}},           {"SPEC_-380", {}},
        {"SPECTRAL_50", {}},      {"LAB_L", {}},
    };
    for (const auto& [name, nm] : cases)
        EXPECT_EQ(measure::BandWavelength(QString::fromLatin1(name)), nm) << name;
}

} // namespace
