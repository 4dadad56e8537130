// An export's own CMYK against the swatch patches its rows will take: agreement within 0.5 %, the
// first row that differs, rows past the swatch, and rows whose CMYK cannot be read.

#include "cgats/CgatsDocument.h"
#include "doc/LineList.h"
#include "measure/Conversion.h"
#include "measure/SwatchComparison.h"

#include <gtest/gtest.h>

namespace {

// An export of flat 50 % spectra with these CMYK rows (C M Y K texts), SAMPLE_IDs given in reverse
// so that the written order is the reverse of the file's.
measure::Conversion convert(const QList<QString>& cmykRows) {
    // The header has SAMPLE_ID, the four CMYK channels, then one SPECTRAL_NM column per 10 nm from
    // 380 to 730 nm, which makes 36 bands.
    QString text = QStringLiteral("CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K");
    for (int nm = 380; nm <= 730; nm += 10)
        text += QStringLiteral(" SPECTRAL_NM%1").arg(nm);
    text += QStringLiteral("\nEND_DATA_FORMAT\nBEGIN_DATA\n");
    const int n = static_cast<int>(cmykRows.size());
    for (int i = 0; i < n; ++i) {
        // SAMPLE_ID counts down from n, so with two rows the first file row gets ID 2 and the
        // second ID 1. The CMYK text follows unchanged, so a value such as "n/a" reaches the
        // reader exactly as given.
        text += QStringLiteral("%1 %2").arg(n - i).arg(cmykRows.at(i));
        // Each row gets 36 values of 0.5, one for each spectral column declared above.
        for (int b = 0; b < 36; ++b)
            text += QStringLiteral(" 0.5");
        text += u'\n';
    }
    text += QStringLiteral("END_DATA\n");
    return measure::Convert(cgats::ReadDocument(text.toUtf8(), QStringLiteral("export.txt")), {});
}

// The swatch lines go straight into a LineList through setLines, so each case gives its patches in
// place instead of reading a swatch file.
LineList patches(const QStringList& lines) {
    LineList out;
    out.setLines(lines);
    return out;
}

struct Case {
    const char* name;
    QList<QString> exportRows; // file order; written in reverse
    // Patch values are on the 0–255 scale, so 128 is compared as 50.20 %, as the first case's note
    // shows.
    QStringList swatch;        // 0–255
    int compared;
    // Row numbers in written order. In FirstDifferenceNamed, row 1 is the file's second row
    // (50.8), because the IDs are reversed.
    QList<int> differing;
    QStringList notes;
    QStringList warnings;
};

class SwatchComparison : public ::testing::TestWithParam<Case> {};

TEST_P(SwatchComparison, ComparesWrittenRowsWithTheirPatches) {
    const Case& c = GetParam();
    measure::Conversion converted = convert(c.exportRows);
    const measure::SwatchComparison found =
        measure::CompareWithSwatch(converted, patches(c.swatch), QStringLiteral("Quick.IccSwa"));
    EXPECT_EQ(found.compared, c.compared);
    EXPECT_EQ(found.differing, c.differing);
    // This runs after the counts are checked, and it reads the same comparison result; the notes
    // and warnings it adds to the conversion are checked next.
    measure::NoteSwatchComparison(converted, found);
    EXPECT_EQ(converted.notes, c.notes);
    EXPECT_EQ(converted.warnings, c.warnings);
}

// 50.6 against 50.20 differs by 0.40 and agrees, while 50.8 differs by 0.60 and is named. Three
// rows over a one-patch swatch compare one and warn for the last 2. The "n/a" row is left out of
// the count, so only 1 of 2 is compared.
const Case kCases[] = {
    {"AgreeWithinHalfAPercent",
     {QStringLiteral("100 0 0 0"), QStringLiteral("50.6 0 0 0")}, // written: 50.6…, then 100
     {QStringLiteral("128 0 0 0"), QStringLiteral("255 0 0 0")},  // 50.20 %, 100 %
     2,
     {},
     {QStringLiteral("the CMYK of all 2 rows agree with the swatch \"Quick.IccSwa\" (within 0.5 %)")},
     {}},
    {"FirstDifferenceNamed",
     {QStringLiteral("0 0 0 100"), QStringLiteral("50.8 0 0 0")},
     {QStringLiteral("128 0 0 0"), QStringLiteral("0 0 255 0")},
     2,
     {1, 2},
     {},
     {QStringLiteral("the CMYK of 2 of 2 rows differ from the swatch \"Quick.IccSwa\" by more than 0.5 % (first: "
                     "row 1, 50.80 0.00 0.00 0.00 in the export and 50.20 0.00 0.00 0.00 in the swatch): the export "
                     "may be of another chart or another order")}},
    {"RowsPastTheSwatch",
     {QStringLiteral("0 0 0 0"), QStringLiteral("0 0 0 0"), QStringLiteral("0 0 0 0")},
     {QStringLiteral("0 0 0 0")},
     1,
     {},
     {QStringLiteral("the CMYK of the one row agree with the swatch \"Quick.IccSwa\" (within 0.5 %)")},
     {QStringLiteral("the swatch \"Quick.IccSwa\" has no patch for the last 2 rows")}},
    {"UnreadableCmykNotCompared",
     {QStringLiteral("n/a 0 0 0"), QStringLiteral("0 0 0 0")},
     {QStringLiteral("0 0 0 0"), QStringLiteral("0 0 0 0")},
     1,
     {},
     {QStringLiteral("the CMYK of the one row agree with the swatch \"Quick.IccSwa\" (within 0.5 %)")},
     {}},
};

INSTANTIATE_TEST_SUITE_P(Exports, SwatchComparison, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An export with L*a*b* columns only has no CMYK, so even a one-patch swatch gives neither a note
// nor a warning.
TEST(SwatchComparisonWithoutCmyk, SaysNothing) {
    QString text = QStringLiteral("CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
                                  "BEGIN_DATA\n1 50 0 0\nEND_DATA\n");
    measure::Conversion converted =
        measure::Convert(cgats::ReadDocument(text.toUtf8(), QStringLiteral("e.txt")), {.spectral = false});
    EXPECT_TRUE(converted.cmyk.empty());
    measure::NoteSwatchComparison(
        converted, measure::CompareWithSwatch(converted, patches({QStringLiteral("0 0 0 0")}), QStringLiteral("s")));
    EXPECT_TRUE(converted.notes.isEmpty());
    EXPECT_TRUE(converted.warnings.isEmpty());
}

} // namespace
