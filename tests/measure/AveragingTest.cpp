// Repeated readings combined and re-measured patches put in: the table of readings (agreeing, a
// misread, an outlier among three, another layout, mixed conditions, other IDs, a drifted reading)
// with each one's exact result and report; the misread check's seam; the pairing's refusals.

#include "measure/Averaging.h"
#include "DocumentLines.h"
#include "cgats/CgatsDocument.h"
#include "doc/Error.h"
#include "measure/Combination.h"
#include "measure/Conversion.h"
#include "measure/RowPairing.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace {

// A patch of a test chart: its ID, its CMYK and a flat reflectance.
struct Patch {
    // Written as the row's SAMPLE_ID; reversedLayout and otherIds change it so that pairing by ID
    // misleads or fails.
    const char* id;
    // Written as CMYK_C..CMYK_K when the export has device columns; pairing falls back on these
    // values when the IDs do not pair.
    std::array<int, 4> cmyk;
    // A reflectance from 0 to 1, written as level*100 with three decimals in all 36 bands, so
    // every patch is a flat spectrum; 0.18 is written as 18.000 in each band.
    double level;
};

// Paper, cyan, magenta, a mid grey.
const std::vector<Patch> kChart = {{"1", {0, 0, 0, 0}, 0.80},
                                   {"2", {100, 0, 0, 0}, 0.50},
                                   {"3", {0, 100, 0, 0}, 0.30},
                                   {"4", {0, 0, 0, 50}, 0.18}};

// An export with SAMPLE_ID, CMYK (when cmyk) and SPECTRAL_NM380...730 in percent.
cgats::Document exportOf(const QString& file, const std::vector<Patch>& patches, const char* condition = "M1",
                         bool cmyk = true) {
    QString text = QStringLiteral("CGATS.17\n");
    if (*condition)
        text += QStringLiteral("MEASUREMENT_CONDITION \"%1\"\n").arg(QLatin1String(condition));
    text += QStringLiteral("BEGIN_DATA_FORMAT\nSAMPLE_ID");
    if (cmyk)
        text += QStringLiteral(" CMYK_C CMYK_M CMYK_Y CMYK_K");
    // 380 to 730 in steps of 10 gives 36 band columns, which matches the 36 values written for
    // each row below.
    for (int nm = 380; nm <= 730; nm += 10)
        text += QStringLiteral(" SPECTRAL_NM%1").arg(nm);
    text += QStringLiteral("\nEND_DATA_FORMAT\nBEGIN_DATA\n");
    for (const Patch& p : patches) {
        text += QLatin1String(p.id);
        if (cmyk)
            for (int v : p.cmyk)
                text += QStringLiteral(" %1").arg(v);
        for (int b = 0; b < 36; ++b)
            text += QStringLiteral(" %1").arg(p.level * 100, 0, 'f', 3);
        text += u'\n';
    }
    text += QStringLiteral("END_DATA\n");
    // The file name given here is the name that summaries, warnings and refusals quote.
    return cgats::ReadDocument(text.toUtf8(), file);
}

// The chart with some patches' levels scaled.
std::vector<Patch> changed(std::vector<Patch> patches,
                           const std::function<double(int row, double level)>& level) {
    // The callback gets the zero-based row index, so r == 2 picks patch "3". The vector is taken
    // by value, so kChart itself is left unchanged.
    for (size_t i = 0; i < patches.size(); ++i)
        patches[i].level = level(int(i), patches[i].level);
    return patches;
}

// kChart reversed, with the IDs relabelled 1..4 in the new order. ID "1" now carries the mid
// grey's CMYK and level, so only pairing by CMYK matches the rows correctly.
std::vector<Patch> reversedLayout() {
    std::vector<Patch> patches(kChart.rbegin(), kChart.rend());
    static const char* const ids[] = {"1", "2", "3", "4"};
    for (size_t i = 0; i < patches.size(); ++i)
        patches[i].id = ids[i]; // the IDs now name other colours
    return patches;
}

// The chart's patches under other IDs, the last with another CMYK.
std::vector<Patch> otherIds() {
    // Only patch "14" differs in device values (K 60 against 50), so pairing by device values
    // fails at that last row too.
    return {{"11", {0, 0, 0, 0}, 0.80},
            {"12", {100, 0, 0, 0}, 0.50},
            {"13", {0, 100, 0, 0}, 0.30},
            {"14", {0, 0, 0, 60}, 0.18}};
}

// The results of one run. On success, summary and report are filled and refusal stays empty; on an
// Error, only refusal holds text. A case expects empty fields wherever nothing should have been
// produced.
struct Outcome {
    QString summary;
    QByteArray report;
    QString refusal;
};

// Runs Average and both of its renderings inside one try block. An Error thrown by any of the
// three is kept as its message, so the table compares refusals the same way as other results. The
// default judge is an empty MisreadJudge.
Outcome average(const std::vector<cgats::Document>& docs, const measure::MisreadJudge& judge = {}) {
    Outcome o;
    try {
        const measure::Averaged a = measure::Average(docs, judge);
        o.summary = measure::AverageSummary(a, docs);
        o.report = measure::AverageReportCsv(a);
    } catch (const Error& e) {
        o.refusal = e.message();
    }
    return o;
}

TEST(Average, TableOfReadings) {
    const auto chart = [](const char* file, const std::vector<Patch>& p = kChart) {
        return exportOf(file, p);
    };
    // The table's cases change one thing each: the misread case sets row index 2 (patch "3") to
    // 0.36 against 0.30, which is 4.05 ΔE00 apart; the outlier case sets row index 1 (patch "2")
    // to 0.58 against 0.50 in the third reading only, so that patch uses 2 of 3 readings; the
    // drifted case scales reading 1 by 0.97, which makes every patch spread about 0.67 ΔE00
    // without leaving any reading out.
    const struct {
        const char* name;
        std::vector<cgats::Document> docs;
        // An empty refusal ({}) means the case must succeed; an empty summary and report mean it
        // must be refused.
        Outcome expected;
    } cases[] = {
        {"two agreeing",
         {chart("a.txt"), chart("b.txt", changed(kChart, [](int, double l) { return l * 1.004; }))},
         {"2 readings of 4 patches averaged, L*a*b* computed from the averaged spectra (D50/2°); 0 with a "
          "reading "
          "left out, 0 flagged\nreading 1: a.txt\nreading 2: b.txt, paired by SAMPLE_ID\n",
          "sample_id,readings,used,spread_dE00,dropped\n1,2,2,0.09,\n2,2,2,0.09,\n3,2,2,0.09,\n4,2,2,0.09,\n",
          {}}},
        {"two, one misread",
         {chart("a.txt"), chart("b.txt", changed(kChart, [](int r, double l) { return r == 2 ? 0.36 : l; }))},
         {"2 readings of 4 patches averaged, L*a*b* computed from the averaged spectra (D50/2°); 0 with a "
          "reading "
          "left out, 1 flagged\nreading 1: a.txt\nreading 2: b.txt, paired by SAMPLE_ID\n"
          "warning: patch 3: readings 1 and 2 differ by 4.05 ΔE00: averaged; measure it again\n",
          "sample_id,readings,used,spread_dE00,dropped\n1,2,2,0.00,\n2,2,2,0.00,\n3,2,2,4.05,\n4,2,2,0.00,\n",
          {}}},
        {"three, one an outlier",
         {chart("a.txt"), chart("b.txt", changed(kChart, [](int, double l) { return l * 1.002; })),
          chart("c.txt", changed(kChart, [](int r, double l) { return r == 1 ? 0.58 : l; }))},
         {"3 readings of 4 patches averaged, L*a*b* computed from the averaged spectra (D50/2°); 1 with a "
          "reading "
          "left out, 0 flagged\nreading 1: a.txt\nreading 2: b.txt, paired by SAMPLE_ID\nreading 3: c.txt, "
          "paired "
          "by SAMPLE_ID\npatch 2: reading 3 left out, further than the others allow from their median "
          "(spread 3.24 "
          "ΔE00)\n",
          "sample_id,readings,used,spread_dE00,dropped\n1,3,3,0.04,\n2,3,2,3.24,3\n3,3,3,0.04,\n4,3,3,0.04,"
          "\n",
          {}}},
        {"another layout, paired by CMYK",
         {chart("a.txt"), chart("reversed.txt", reversedLayout())},
         {"2 readings of 4 patches averaged, L*a*b* computed from the averaged spectra (D50/2°); 0 with a "
          "reading "
          "left out, 0 flagged\nreading 1: a.txt\nreading 2: reversed.txt, paired by CMYK values (its "
          "SAMPLE_IDs "
          "name other patches: another layout)\n",
          "sample_id,readings,used,spread_dE00,dropped\n1,2,2,0.00,\n2,2,2,0.00,\n3,2,2,0.00,\n4,2,2,0.00,\n",
          {}}},
        {"conditions mixed",
         {chart("a.txt"), exportOf("m2.txt", kChart, "M2")},
         {{},
          {},
          "m2.txt:2: measured under M2 (MEASUREMENT_CONDITION (line 2)), a.txt under M1 "
          "(MEASUREMENT_CONDITION (line "
          "2)): readings of different measurement conditions are not combined"}},
        {"one declares no condition",
         {chart("a.txt"), exportOf("b.txt", kChart, "")},
         {"2 readings of 4 patches averaged, L*a*b* computed from the averaged spectra (D50/2°); 0 with a "
          "reading "
          "left out, 0 flagged\nreading 1: a.txt\nreading 2: b.txt, paired by SAMPLE_ID\nwarning: b.txt "
          "declares no "
          "measurement condition: taken as M1, as a.txt declares\n",
          "sample_id,readings,used,spread_dE00,dropped\n1,2,2,0.00,\n2,2,2,0.00,\n3,2,2,0.00,\n4,2,2,0.00,\n",
          {}}},
        {"IDs differing, no device values",
         {exportOf("a.txt", kChart, "M1", false), exportOf("b.txt", otherIds(), "M1", false)},
         {{},
          {},
          "b.txt does not pair with a.txt: by SAMPLE_ID, b.txt line 7 (SAMPLE_ID \"11\") has no row of that "
          "ID in "
          "a.txt; by device values, a.txt line 7 has no CMYK or RGB values (the file has no such columns)"}},
        {"a drifted reading",
         {chart("a.txt", changed(kChart, [](int, double l) { return l * 0.97; })),
          chart("b.txt", changed(kChart, [](int, double l) { return l * 1.002; })), chart("c.txt")},
         {"3 readings of 4 patches averaged, L*a*b* computed from the averaged spectra (D50/2°); 0 with a "
          "reading "
          "left out, 0 flagged\nreading 1: a.txt\nreading 2: b.txt, paired by SAMPLE_ID\nreading 3: c.txt, "
          "paired "
          "by SAMPLE_ID\nwarning: reading 1 is darker by 0.69 ΔE00 on average: measured before the ink "
          "dried?\n",
          "sample_id,readings,used,spread_dE00,dropped\n1,3,3,0.67,\n2,3,3,0.67,\n3,3,3,0.68,\n4,3,3,0.66,\n",
          {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome got = average(c.docs);
        // The refusal is compared first, so a case that throws unexpectedly shows its message
        // before the empty summary and report fail. The std::string conversions give readable
        // gtest diffs.
        EXPECT_EQ(got.refusal.toStdString(), c.expected.refusal.toStdString());
        EXPECT_EQ(got.summary.toStdString(), c.expected.summary.toStdString());
        EXPECT_EQ(got.report.toStdString(), c.expected.report.toStdString());
    }
}

// The IDs name other patches and nothing else pairs them: both files and the first rows are named.
TEST(Average, ReadingsThatDoNotPairAreRefused) {
    // In the first case, device pairing also fails at b.txt's last row (K 60 against 50). In the
    // second, a.txt's row "4" finds no partner either way, because b.txt stops after three rows.
    const struct {
        const char* name;
        cgats::Document second;
        QString refusal;
    } cases[] = {
        {"other IDs, one CMYK differs", exportOf("b.txt", otherIds()),
         "b.txt does not pair with a.txt: by SAMPLE_ID, b.txt line 7 (SAMPLE_ID \"11\") has no row of that "
         "ID in "
         "a.txt; by device values, b.txt line 10 (CMYK 0 0 0 60) has no row of those values left in a.txt"},
        {"a row short", exportOf("b.txt", {kChart.begin(), kChart.end() - 1}),
         "b.txt does not pair with a.txt: by SAMPLE_ID, a.txt line 10 (SAMPLE_ID \"4\") has no row of that "
         "ID in "
         "b.txt; by device values, a.txt line 10 (CMYK 0 0 0 50) has no row of those values left in b.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first file gets CMYK columns only when the second has them, so both offer the same
        // columns. Both cases here carry CMYK, so each refusal reaches the device-value attempt.
        const bool cmyk = c.second.fields.contains(QStringLiteral("CMYK_C"));
        const Outcome got = average({exportOf("a.txt", kChart, "M1", cmyk), c.second});
        EXPECT_EQ(got.refusal.toStdString(), c.refusal.toStdString());
    }
}

// The averaged pair is the road's, as convert writes it: a chart averaged with itself gives
// convert's own pair but for the descriptor.
TEST(Average, WritesWhatConvertWrites) {
    const cgats::Document a = exportOf("a.txt", kChart);
    // Two identical readings average to the same spectra, so only the descriptor line may differ
    // from converting a alone.
    const measure::Averaged averaged = measure::Average({a, exportOf("b.txt", kChart)});
    const measure::Conversion converted = measure::Convert(a, {});
    QStringList spectral = LinesOf(converted.spectral), lab = LinesOf(converted.lab);
    // Index 2 is FILE_DESCRIPTOR, the third header line convert writes after CGATS.17 and
    // ORIGINATOR. Both expected documents take the averaged descriptor, which lists both files.
    spectral[2] = lab[2] = QStringLiteral("FILE_DESCRIPTOR \"Averaged from a.txt, b.txt\"");
    EXPECT_EQ(LinesOf(averaged.pair.spectral), spectral);
    EXPECT_EQ(LinesOf(averaged.pair.lab), lab);
    // Both documents must start their data on the same line, because the pair's rows are matched
    // by line.
    EXPECT_EQ(spectral.indexOf(QStringLiteral("BEGIN_DATA")), lab.indexOf(QStringLiteral("BEGIN_DATA")));
}

// The misread check's seam: asked about pairs that disagree only; its choice is kept and said;
// without a choice the pair is averaged and flagged.
TEST(Average, MisreadJudgeChoosesTheReadingThatFits) {
    const std::vector<cgats::Document> docs{
        exportOf("a.txt", kChart),
        exportOf("b.txt", changed(kChart, [](int r, double l) { return r == 2 ? 0.36 : l; }))};
    std::vector<int> asked;
    // judge(answer) builds a MisreadJudge that records each zero-based patch index it is asked
    // about, checks that it is shown exactly the two readings, and returns the fixed answer.
    const auto judge = [&asked](std::optional<int> answer) {
        return [&asked, answer](int patch, const std::vector<measure::Reading>& readings) {
            EXPECT_EQ(readings.size(), 2u);
            asked.push_back(patch);
            return answer;
        };
    };
    // The answer 1 is a zero-based reading index, so reading 2 (b.txt, the one at 0.36) is kept,
    // as the warning states.
    const Outcome chose = average(docs, judge(1));
    // Only patch index 2 (patch "3") disagrees; the agreeing patches are never put to the judge.
    EXPECT_EQ(asked, std::vector<int>{2});
    EXPECT_TRUE(chose.summary.endsWith(
        "warning: patch 3: readings 1 and 2 differ by 4.05 ΔE00: reading 2 kept, it fits its neighbours\n"))
        << chose.summary.toStdString();
    EXPECT_EQ(chose.report.split('\n')[3], "3,2,1,4.05,1");
    const measure::Averaged kept = measure::Average(docs, judge(1));
    const QStringList keptLines = LinesOf(kept.pair.spectral);
    // BEGIN_DATA plus 3 is the third data row, patch 3.
    const qsizetype row3 = keptLines.indexOf(QStringLiteral("BEGIN_DATA")) + 3;
    EXPECT_EQ(keptLines[row3], LinesOf(measure::Convert(docs[1], {}).spectral)[row3]); // reading 2's, whole

    asked.clear();
    // With no answer, the pair is treated as it is without a judge: both readings are used and
    // none is dropped, though the judge is still asked.
    const Outcome unsure = average(docs, judge(std::nullopt));
    EXPECT_EQ(asked, std::vector<int>{2});
    EXPECT_EQ(unsure.report.split('\n')[3], "3,2,2,4.05,");
}

TEST(Combination, GeometricMedianStaysWithTheMajority) {
    // Two points 0.2 apart and one far off: the median stays within 0.05 of L* 50.2 rather than
    // drifting toward the mean L* of 53.4.
    const colour::Lab m = measure::GeometricMedian({{50, 0, 0}, {50.2, 0, 0}, {60, 5, 5}});
    EXPECT_NEAR(m.L, 50.2, 0.05);
    // Three identical points must give exactly that point back.
    const colour::Lab same = measure::GeometricMedian({{40, 1, 2}, {40, 1, 2}, {40, 1, 2}});
    EXPECT_DOUBLE_EQ(same.L, 40);
}

// Three readings spread evenly keep all three: the limit grows with their spread.
TEST(Combination, ThreeEvenlySpreadReadingsAreAllKept) {
    std::vector<measure::Reading> readings(3);
    // The levels are evenly spaced, so no reading stands out from the other two; 0.46 is both
    // their mean and their middle value.
    const double levels[] = {0.40, 0.46, 0.52};
    for (size_t i = 0; i < 3; ++i) {
        readings[i].spectrum.fill(levels[i]);
        // Each reading carries its spectrum and the L*a*b* that D50Lab computes from it.
        readings[i].lab = measure::D50Lab(readings[i].spectrum);
    }
    const measure::Combined c = measure::CombineReadings(0, readings);
    EXPECT_EQ(c.used, (std::vector<int>{0, 1, 2}));
    // With all three used, the combined flat spectrum sits at 0.46 in band 0.
    EXPECT_NEAR(c.spectrum[0], 0.46, 1e-12);
}

TEST(Replace, RemeasuredPatchesReplaceTheirRows) {
    const cgats::Document base = exportOf("base.txt", kChart);
    const struct {
        const char* name;
        cgats::Document remeasured;
        QString summary;
    } cases[] = {
        {"by SAMPLE_ID", exportOf("again.txt", {{"3", {0, 100, 0, 0}, 0.32}}),
         "base.txt: 1 of 4 patches replaced from again.txt, paired by SAMPLE_ID; L*a*b* computed from the "
         "spectra "
         "(D50/2°)\npatch 3: 1.44 ΔE00 from the old reading (again.txt line 7)\n"},
        {"by CMYK, another strip's IDs",
         exportOf("strip.txt", {{"1", {0, 0, 0, 50}, 0.2}, {"2", {100, 0, 0, 0}, 0.5}}),
         "base.txt: 2 of 4 patches replaced from strip.txt, paired by device values; L*a*b* computed from "
         "the "
         "spectra (D50/2°)\npatch 2: 0.00 ΔE00 from the old reading (strip.txt line 8)\npatch 4: 2.34 ΔE00 "
         "from the "
         "old reading (strip.txt line 7)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const measure::Replaced r = measure::Replace(base, c.remeasured);
        EXPECT_EQ(measure::ReplaceSummary(r, base, c.remeasured).toStdString(), c.summary.toStdString());
        // Replacing rows keeps the row count, so the written spectral document has as many lines
        // as converting base alone.
        EXPECT_EQ(LinesOf(r.pair.spectral).size(), LinesOf(measure::Convert(base, {}).spectral).size());
    }
    // A row whose ID and CMYK match no row of base pairs neither way, and Replace throws.
    EXPECT_THROW(measure::Replace(base, exportOf("other.txt", {{"9", {1, 2, 3, 4}, 0.2}})), Error);
}

} // namespace

namespace {

// A reading of another chart flags nearly every patch: the first twenty are named, then a count.
TEST(Average, ManyFlaggedPatchesAreCounted) {
    std::vector<Patch> chart, other;
    static const char* const ids[] = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",
                                      "10", "11", "12", "13", "14", "15", "16", "17", "18",
                                      "19", "20", "21", "22", "23", "24", "25"};
    // 25 patches with C = i. One chart rises from 0.20 to 0.68 while the other falls from 0.70 to
    // 0.22, so the two readings disagree on most patches and agree near the middle.
    for (int i = 0; i < 25; ++i) {
        chart.push_back({ids[i], {i, 0, 0, 0}, 0.2 + 0.02 * i});
        other.push_back({ids[i], {i, 0, 0, 0}, 0.7 - 0.02 * i});
    }
    const measure::Averaged a = measure::Average({exportOf("a.txt", chart), exportOf("b.txt", other)});
    // 21 warnings: twenty named patches, then one count line. "3 more" means 23 of the 25 patches
    // were flagged.
    ASSERT_EQ(a.warnings.size(), 21);
    // left(43) compares the warning only up to the Δ, leaving the rest of its text unchecked.
    EXPECT_EQ(a.warnings[0].left(43), QStringLiteral("patch 1: readings 1 and 2 differ by 27.39 Δ"));
    EXPECT_EQ(a.warnings[20], QStringLiteral("and 3 more flagged patches (the report lists every patch)"));
    // Flagged patches are still averaged, so all 25 remain.
    EXPECT_EQ(a.patches.size(), 25u);
}

} // namespace

namespace {

// A third reading of another chart is left out nearly everywhere: that is said, not taken as
// misreads.
TEST(Average, AReadingLeftOutOfMostPatchesIsNamed) {
    const std::vector<cgats::Document> docs{
        exportOf("a.txt", kChart), exportOf("b.txt", kChart),
        exportOf("c.txt", changed(kChart, [](int r, double l) { return r == 0 ? l : 0.9 - l; }))};
    const measure::Averaged a = measure::Average(docs);
    // This single warning is all the averaging says: no misread flag is raised for the patches
    // c.txt is left out of.
    EXPECT_EQ(a.warnings,
              QStringList{QStringLiteral("reading 3 (c.txt) is left out of 3 of 4 patches: is it a reading "
                                         "of this chart, and are its rows paired right?")});
}

} // namespace
