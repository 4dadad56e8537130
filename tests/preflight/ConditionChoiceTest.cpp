// Condition choice: the condition whose median ΔE00 between the L*a*b* file and the spectra is
// lowest, unless one is given; none when no condition explains the file.

#include "StepTestSupport.h"
#include "preflight/Preflight.h"
#include "preflight/checks/Steps.h"

#include <cmath>

namespace {

// The four conditions pair the two illuminants with the two observers; chooseCondition is expected
// to pick whichever one the file was computed under.
const colour::Condition kD50_2{colour::Illuminant::D50, colour::Observer::Deg2};
const colour::Condition kD50_10{colour::Illuminant::D50, colour::Observer::Deg10};
const colour::Condition kD65_2{colour::Illuminant::D65, colour::Observer::Deg2};
const colour::Condition kD65_10{colour::Illuminant::D65, colour::Observer::Deg10};

// Coloured spectra (a bump of reflectance somewhere across the range) on the 0-1 scale.
colour::Spectrum spectrum(int k) {
    // The spectrum starts at zero; band i is at 380 + 10·i nm.
    colour::Spectrum s{};
    // The bump's centre moves 25 nm per row: row index 0 peaks at 400 nm, index 11 at 675 nm.
    const double centre = 400 + 25.0 * k;
    for (int i = 0; i < colour::kBandCount; ++i) {
        const double nm = 380 + 10.0 * i;
        // A Gaussian bump 0.85 high over a 0.05 floor. It reaches 0.90 at the centre and 0.05 +
        // 0.85/e ≈ 0.36 at 50 nm from it.
        s[size_t(i)] = 0.05 + 0.85 * std::exp(-std::pow((nm - centre) / 50, 2));
    }
    return s;
}

constexpr int kRows = 12;

// Rows whose L*a*b* is computed under `condition`; with `shifted`, from another row's spectrum.
preflight::PreflightReport rowsUnder(colour::Condition condition, bool shifted = false) {
    preflight::PreflightReport report;
    for (int k = 0; k < kRows; ++k) {
        preflight::PreflightRow row;
        row.row = k + 1;
        row.reflectance = spectrum(k);
        // When shifted, row k takes its L*a*b* from spectrum (k + 6) % 12, so row index 0 gets
        // spectrum 6 and no condition pairs the two sides.
        row.labFile = colour::SpectrumToLab(spectrum(shifted ? (k + kRows / 2) % kRows : k), condition);
        report.rows.append(row);
    }
    return report;
}

struct ConditionCase {
    const char* name;
    colour::Condition fileUnder;
    bool shifted;
    std::optional<colour::Condition> given;
    colour::Condition chosen;
    bool fits; // median ΔE00 under the chosen condition near 0
};

class ConditionStep : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(ConditionStep, Chooses) {
    const ConditionCase& c = GetParam();
    preflight::PreflightReport report = rowsUnder(c.fileUnder, c.shifted);
    // chooseCondition sets report.condition and each row's labSpectra and dE00 itself; the
    // returned fit only carries the medians.
    const preflight::ConditionFit fit = preflight::chooseCondition(report, c.given);
    EXPECT_EQ(report.condition, c.chosen);
    EXPECT_TRUE(fit.paired);
    // A fitting case needs a median below 0.01; the others need a median beyond kMedianLimit.
    if (c.fits)
        EXPECT_LT(fit.bestMedian, 0.01);
    else
        EXPECT_GT(fit.bestMedian, preflight::kMedianLimit);
    EXPECT_EQ(report.dE00.count, kRows);
    // Row index 3's colour from its spectrum must equal SpectrumToLab under the chosen condition,
    // to within 1e-9.
    const colour::Lab expected = colour::SpectrumToLab(spectrum(3), c.chosen);
    ASSERT_TRUE(report.rows.at(3).labSpectra.has_value());
    EXPECT_NEAR(report.rows.at(3).labSpectra->L, expected.L, 1e-9) << "L*a*b* under the chosen condition";
    EXPECT_NEAR(report.rows.at(3).labSpectra->a, expected.a, 1e-9);
}

// With shifted rows D50/2° is kept although it does not fit. A given D65/10° is used as is, even
// though the file was computed under D50/2°.
const ConditionCase kConditionCases[] = {
    {"UsualCondition", kD50_2, false, {}, kD50_2, true},
    {"D50TenDegrees", kD50_10, false, {}, kD50_10, true},
    {"D65TwoDegrees", kD65_2, false, {}, kD65_2, true},
    {"D65TenDegrees", kD65_10, false, {}, kD65_10, true},
    {"NoConditionFitsJudgedUnderTheUsual", kD65_10, true, {}, kD50_2, false},
    {"GivenConditionUsedAsGiven", kD50_2, false, kD65_10, kD65_10, false},
};

INSTANTIATE_TEST_SUITE_P(Conditions, ConditionStep, ::testing::ValuesIn(kConditionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Rows with only one side get the colour of their spectrum but no ΔE00; with no pair at all the
// usual condition stands.
TEST(ConditionChoice, RowsWithoutAPair) {
    // The L*a*b* side is removed from every row and the spectrum from the first one too.
    preflight::PreflightReport report = rowsUnder(kD65_2);
    for (preflight::PreflightRow& row : report.rows)
        row.labFile.reset();
    report.rows[0].reflectance.reset();
    const preflight::ConditionFit fit = preflight::chooseCondition(report, {});
    EXPECT_FALSE(fit.paired);
    // With no pair at all, D50/2° stays the condition and no ΔE00 is counted.
    EXPECT_EQ(report.condition, kD50_2);
    EXPECT_EQ(report.dE00.count, 0);
    // Row index 0 has neither side, so it gets no colour; row index 1 has a spectrum only, so it
    // gets a colour but no ΔE00.
    EXPECT_FALSE(report.rows.at(0).labSpectra.has_value());
    EXPECT_TRUE(report.rows.at(1).labSpectra.has_value());
    EXPECT_FALSE(report.rows.at(1).dE00.has_value());
}

} // namespace

// The measurement condition the two files declare: named when they agree (or one is silent),
// a warning naming both keywords and lines when they differ.
struct DeclaredCase {
    const char* name;
    // Header line i is inserted at index 1 + i, after the identifier line.
    QStringList spectralHeader; // keyword lines after the identifier
    QStringList labHeader;
    QString measurement;
    std::vector<steptest::Expected> findings;
};

class DeclaredConditions : public ::testing::TestWithParam<DeclaredCase> {};

TEST_P(DeclaredConditions, NamedOrWarned) {
    const DeclaredCase& c = GetParam();
    const auto document = [](const QStringList& header) {
        QStringList lines = steptest::Cgats(QStringLiteral("SAMPLE_ID LAB_L LAB_A LAB_B"),
                                            {QStringLiteral("1 50 0 0")}, 1);
        // In TheyDiffer, FILTER lands at index 1 and MEASUREMENT_CONDITION at index 2, and those
        // are the line numbers the warning names.
        for (qsizetype i = 0; i < header.size(); ++i)
            lines.insert(1 + i, header.at(i));
        return steptest::Document(lines);
    };
    const LineList spectral = document(c.spectralHeader);
    const LineList lab = document(c.labHeader);
    const preflight::SmoothingInput in{spectral, lab, QStringLiteral("s.txt"), QStringLiteral("l.txt"), "1", "1", 10000, true, {}, {}};
    const preflight::SmoothingFiles files(in);
    preflight::PreflightReport report;
    preflight::checkDeclaredConditions(report, files);
    // The measurement stays empty when neither file declares one or when the two differ.
    EXPECT_EQ(report.measurement, c.measurement);
    steptest::ExpectFindings(report, c.findings);
}

// The expected values show FILTER "UVcut" (tab-separated) giving M2. They also show the
// MeasurementCondition= entry of MEASUREMENT_SOURCE and FILTER "no" both giving M0, which counts
// as alike.
const DeclaredCase kDeclaredCases[] = {
    {"NeitherDeclares", {}, {}, {}, {}},
    {"SpectralAlone", {QStringLiteral("MEASUREMENT_CONDITION \"M1\"")}, {}, QStringLiteral("M1"), {}},
    {"LabAloneByFilter", {}, {QStringLiteral("FILTER\t\"UVcut\"")}, QStringLiteral("M2"), {}},
    {"BothAlikeByOtherKeywords",
     {QStringLiteral("MEASUREMENT_SOURCE \"Illumination=D50 ObserverAngle=2 MeasurementCondition=M0\"")},
     {QStringLiteral("FILTER \"no\"")},
     QStringLiteral("M0"),
     {}},
    {"TheyDiffer",
     {QStringLiteral("ORIGINATOR \"x\""), QStringLiteral("MEASUREMENT_CONDITION \"M1\"")},
     {QStringLiteral("FILTER \"UV\"")},
     {},
     {{preflight::Severity::Warning, QStringLiteral("measurement_condition"),
       QStringLiteral("The spectral file \"s.txt\" declares the measurement condition M1 (MEASUREMENT_CONDITION, "
                      "line 2) and the L*a*b* file \"l.txt\" declares M2 (FILTER, line 1): the two files were "
                      "not measured alike")}}},
};

INSTANTIATE_TEST_SUITE_P(Conditions, DeclaredConditions, ::testing::ValuesIn(kDeclaredCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DeclaredConditions, StatusNamesTheMeasurementCondition) {
    preflight::PreflightReport report;
    report.rows.resize(3);
    // The mean in the text, 0.25, is the second value here; the row count, 3, matches the three
    // rows above.
    report.dE00 = {3, 0.25, 0.4, 0.5};
    report.condition = kD50_2;
    EXPECT_EQ(preflight::StatusText(report), QStringLiteral("Preflight: 3 rows, ΔE00 0.25 mean (D50/2°)"));
    report.measurement = QStringLiteral("M1");
    // Once a measurement is set, it is named before the condition, inside the same brackets.
    EXPECT_EQ(preflight::StatusText(report), QStringLiteral("Preflight: 3 rows, ΔE00 0.25 mean (M1, D50/2°)"));
}
