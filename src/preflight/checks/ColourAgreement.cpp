// Colour agreement: the L*a*b* file against the L*a*b* computed from the spectra under the chosen
// condition.
//  - median above 3 (kMedianLimit): the files belong to different charts or orders;
//  - a pair above 10: two different colours;
//  - mean above 0.5 or a pair above 2: worth a look (instrument or condition differences).
// Once the median says the files do not belong together, the finer warnings say nothing more.

#include "preflight/checks/Steps.h"

#include <cmath>

namespace preflight {

namespace {

constexpr double kPairLimit = 10.0;
constexpr double kMeanWarning = 0.5;
constexpr double kPairWarning = 2.0;

} // namespace

void checkColourMatch(PreflightReport& report, const SmoothingFiles& files, const ConditionFit& fit) {
    if (!fit.paired)
        return;
    const QList<int> far = rowsAbove(report, kPairLimit, INFINITY);
    if (fit.bestMedian > kMedianLimit)
        addFinding(report, Severity::Error, "colour_agreement",
                   QStringLiteral("%1 does not match the spectra of %2: the median ΔE00 is %3 under %4, and "
                                  "no condition fits better (the files belong to different charts, or the "
                                  "patches were measured in another order).")
                       .arg(capitalised(files.labFile), files.spectralFile, number(fit.bestMedian, 2),
                            colour::ConditionName(report.condition)),
                   far);
    else if (!far.isEmpty())
        addFinding(report, Severity::Error, "colour_agreement",
                   QStringLiteral("ΔE00 above %3 between %2 and its spectra in %1 (two different "
                                  "colours): %4.")
                       .arg(plural(far.size(), "row", "rows"), files.labFile, number(kPairLimit, 0),
                            rowList(report.rows, far)),
                   far);
}

void warnOnColourAgreement(PreflightReport& report, const SmoothingFiles& files, const ConditionFit& fit) {
    if (fit.bestMedian > kMedianLimit)
        return;
    if (fit.paired && !(report.condition == colour::AllConditions().front()))
        addFinding(report, Severity::Warning, "condition",
                   QStringLiteral("%1 fits the spectra best under %2 (median ΔE00 %3), not D50/2° (%4).")
                       .arg(capitalised(files.labFile), colour::ConditionName(report.condition),
                            number(fit.bestMedian, 2), number(fit.usualMedian, 2)));
    if (report.dE00.count > 0 && report.dE00.mean > kMeanWarning)
        addFinding(report, Severity::Warning, "colour_agreement",
                   QStringLiteral("The mean ΔE00 between %1 and the spectra is %2 (above %3).")
                       .arg(files.labFile, number(report.dE00.mean, 2), number(kMeanWarning, 1)));
    if (const QList<int> some = rowsAbove(report, kPairWarning, kPairLimit); !some.isEmpty())
        addFinding(
            report, Severity::Warning, "colour_agreement",
            QStringLiteral(
                "ΔE00 above %2 between the L*a*b* values and their spectra in %1, worst first: %3.")
                .arg(plural(some.size(), "row", "rows"), number(kPairWarning, 0), rowList(report.rows, some)),
            some);
}

} // namespace preflight
