// Colour agreement: what the ΔE00 of the pairs, their median and the chosen condition make the
// preflight say.

#include "StepTestSupport.h"
#include "preflight/checks/Steps.h"

#include <cmath>

using preflight::Severity;
using steptest::Expected;

namespace {

// NAN marks a row without a ΔE00; Finds leaves row.dE00 unset for such a row.
constexpr double kNone = NAN; // a row without a ΔE00

struct AgreementCase {
    const char* name;
    std::vector<double> dE00; // one per row
    colour::Condition condition;
    preflight::ConditionFit fit;
    std::vector<Expected> findings;
};

// Pads the given values to size with fill; for example many({0.1, 0.1, 12.5}, 40, 0.1) makes 40
// rows where only row 3 is above 10.
std::vector<double> many(std::vector<double> values, size_t size, double fill) {
    values.resize(size, fill);
    return values;
}

const colour::Condition kUsual{colour::Illuminant::D50, colour::Observer::Deg2};
const colour::Condition kD65_10{colour::Illuminant::D65, colour::Observer::Deg10};

class AgreementStep : public ::testing::TestWithParam<AgreementCase> {};

TEST_P(AgreementStep, Finds) {
    const AgreementCase& c = GetParam();
    preflight::PreflightReport report;
    report.condition = c.condition;
    // Rows are numbered from 1, while the expected indices count from 0, so row 3 appears as {2}.
    for (size_t i = 0; i < c.dE00.size(); ++i) {
        preflight::PreflightRow row;
        row.row = static_cast<int>(i) + 1;
        if (!std::isnan(c.dE00[i]))
            row.dE00 = c.dE00[i];
        report.rows.append(row);
    }
    // summarise runs first because the two checks read the summary it leaves in the report.
    preflight::summarise(report);
    const preflight::SmoothingInput in{LineList(), LineList(), "spectral.txt", "lab.txt", "",
                                       "",         10000,      true,           {},        {}};
    const preflight::SmoothingFiles files(in);
    preflight::checkColourMatch(report, files, c.fit);
    preflight::warnOnColourAgreement(report, files, c.fit);
    steptest::ExpectFindings(report, c.findings);
}

// In ManyPairsFarWorstFirst the rows listed are 17, 16, 15, 14, 13 (rows 8, 6, 2, 7, 5), and the
// mean is (98.1 + 32 × 0.1) / 40 = 2.53. The median of 25, 5 and 30 is 25. In AFewPairsOff, 2.0 is
// not counted, so "above 2" is strict.
const AgreementCase kAgreementCases[] = {
    {"Close", many({}, 20, 0.1), kUsual, {true, 0.1, 0.1}, {}},
    {"NoPairs", many({}, 3, kNone), kUsual, {false, 0, 0}, {}},
    {"OnePairTwoColours",
     many({0.1, 0.1, 12.5}, 40, 0.1),
     kUsual,
     {true, 0.1, 0.1},
     {{Severity::Error,
       "colour_agreement",
       "ΔE00 above 10 between the L*a*b* file \"lab.txt\" and its spectra in 1 row (two different colours): "
       "row 3.",
       {2}}}},
    {"ManyPairsFarWorstFirst",
     many({11, 15, 12, 0.1, 13, 16, 14, 17}, 40, 0.1),
     kUsual,
     {true, 0.1, 0.1},
     {{Severity::Error,
       "colour_agreement",
       "ΔE00 above 10 between the L*a*b* file \"lab.txt\" and its spectra in 7 rows (two different colours): "
       "rows 8, "
       "6, 2, 7, 5 and 2 more.",
       {7, 5, 1, 6, 4, 2, 0}},
      {Severity::Warning, "colour_agreement",
       "The mean ΔE00 between the L*a*b* file \"lab.txt\" and the spectra is 2.53 (above 0.5)."}}},
    {"FilesDoNotBelongTogether",
     many({25, 5, 30}, 3, 0),
     kUsual,
     {true, 25, 25},
     {{Severity::Error,
       "colour_agreement",
       "The L*a*b* file \"lab.txt\" does not match the spectra of the spectral file \"spectral.txt\": the "
       "median ΔE00 "
       "is 25.00 under D50/2°, and no condition fits better (the files belong to different charts, or the "
       "patches "
       "were measured in another order).",
       {2, 0}}}},
    {"MedianAtTheLimitStillWarns",
     many({}, 5, 3.0),
     kUsual,
     {true, 3.0, 3.0},
     {{Severity::Warning, "colour_agreement",
       "The mean ΔE00 between the L*a*b* file \"lab.txt\" and the spectra is 3.00 (above 0.5)."},
      {Severity::Warning,
       "colour_agreement",
       "ΔE00 above 2 between the L*a*b* values and their spectra in 5 rows, worst first: rows 1, 2, 3, 4, 5.",
       {0, 1, 2, 3, 4}}}},
    {"AFewPairsOff",
     many({0.05, 2.5, 0.05, 4, 2.0}, 20, 0.05),
     kUsual,
     {true, 0.05, 0.05},
     {{Severity::Warning,
       "colour_agreement",
       "ΔE00 above 2 between the L*a*b* values and their spectra in 2 rows, worst first: rows 4, 2.",
       {3, 1}}}},
    {"AnotherConditionFits",
     many({}, 10, 0.3),
     kD65_10,
     {true, 0.3, 1.8},
     {{Severity::Warning, "condition",
       "The L*a*b* file \"lab.txt\" fits the spectra best under D65/10° (median ΔE00 "
       "0.30), not D50/2° (1.80)."}}},
};

INSTANTIATE_TEST_SUITE_P(Agreement, AgreementStep, ::testing::ValuesIn(kAgreementCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
