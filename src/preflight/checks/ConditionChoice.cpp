// Condition choice: which illuminant and observer the L*a*b* file was computed under, judged by the
// median ΔE00 between its values and those computed from the spectra.

#include "preflight/checks/Steps.h"

#include "doc/VectorState.h"
#include "measure/ExportContents.h"

#include <algorithm>

namespace preflight {

namespace {

constexpr size_t kProbePairs = 256; // pairs that choose the condition

// A few hundred evenly spread pairs settle the choice; the chosen condition then judges every row.
std::vector<int> probePairs(const PreflightReport& report) {
    std::vector<int> paired;
    for (int i = 0; i < report.rows.size(); ++i)
        if (report.rows.at(i).labFile && report.rows.at(i).reflectance)
            paired.push_back(i);
    std::vector<int> probe;
    const size_t step = std::max<size_t>(1, paired.size() / kProbePairs);
    for (size_t i = 0; i < paired.size(); i += step)
        probe.push_back(paired[i]);
    return probe;
}

double medianUnder(const PreflightReport& report, const std::vector<int>& probe, colour::Condition c) {
    const colour::Xyz white = colour::WhitePoint(c);
    std::vector<double> d;
    d.reserve(probe.size());
    for (int i : probe)
        d.push_back(colour::DeltaE00(
            *report.rows.at(i).labFile,
            colour::XyzToLab(colour::SpectrumToXyz(*report.rows.at(i).reflectance, c), white)));
    return median(std::move(d));
}

// "M1 (MEASUREMENT_CONDITION, line 3)", the line as the pane counts it.
QString declared(const measure::ConditionFound& c) {
    return QStringLiteral("%1 (%2, line %3)").arg(measure::ConditionName(c.m), c.keyword).arg(c.line - 1);
}

} // namespace

void checkDeclaredConditions(PreflightReport& report, const SmoothingFiles& files) {
    const measure::ConditionFound spectral = measure::FindCondition(files.spectral.header);
    const measure::ConditionFound lab = measure::FindCondition(files.lab.header);
    using measure::Condition;
    if (spectral.m != Condition::Unknown && lab.m != Condition::Unknown && spectral.m != lab.m) {
        addFinding(report, Severity::Warning, QStringLiteral("measurement_condition"),
                   QStringLiteral("%1 declares the measurement condition %2 and %3 declares %4: the two files "
                                  "were not measured alike")
                       .arg(capitalised(files.spectralFile), declared(spectral), files.labFile, declared(lab)));
        return;
    }
    const Condition m = spectral.m != Condition::Unknown ? spectral.m : lab.m;
    if (m != Condition::Unknown)
        report.measurement = measure::ConditionName(m);
}

ConditionFit chooseCondition(PreflightReport& report, std::optional<colour::Condition> chosen) {
    ClearUpperVectorState(); // reading and pairing hashed strings; from here on it is arithmetic
    const std::vector<int> probe = probePairs(report);
    const colour::Condition usual = colour::AllConditions().front();
    colour::Condition best = chosen.value_or(usual);
    ConditionFit fit;
    fit.paired = !probe.empty();
    fit.usualMedian = medianUnder(report, probe, usual);
    if (!chosen) {
        double bestSoFar = fit.usualMedian;
        for (const colour::Condition& c : colour::AllConditions()) {
            if (c == usual)
                continue;
            if (const double m = medianUnder(report, probe, c); m < bestSoFar) {
                bestSoFar = m;
                best = c;
            }
        }
        // When no condition fits, none explains the file: judge it under the usual one.
        if (bestSoFar > kMedianLimit)
            best = usual;
    }
    report.condition = best;
    const colour::Xyz white = colour::WhitePoint(best);
    std::vector<double> all;
    for (PreflightRow& row : report.rows) {
        if (!row.reflectance)
            continue;
        row.labSpectra = colour::XyzToLab(colour::SpectrumToXyz(*row.reflectance, best), white);
        if (row.labFile) {
            row.dE00 = colour::DeltaE00(*row.labFile, *row.labSpectra);
            all.push_back(*row.dE00);
        }
    }
    fit.bestMedian = median(std::move(all));
    summarise(report);
    return fit;
}

} // namespace preflight
