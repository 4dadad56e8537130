// Swatch fit: the swatch file the build chooses from the patch count and the scrambled box, whether
// it covers the rows, and whether its order explains the measured lightness.

#include "preflight/checks/Steps.h"

#include "builders/Swatch.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace preflight {

namespace {

// How much better (in Spearman's rank correlation) the other swatch order must explain the
// measured lightness before the chosen one is called wrong.
constexpr double kOrderMargin = 0.3;
constexpr size_t kOrderRows = 20; // fewer rows do not settle the order

std::vector<double> ranks(const std::vector<double>& values) {
    std::vector<size_t> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return values[a] < values[b]; });
    std::vector<double> rank(values.size());
    for (size_t i = 0; i < order.size();) {
        size_t j = i;
        while (j + 1 < order.size() && values[order[j + 1]] == values[order[i]])
            ++j;
        const double shared = (static_cast<double>(i) + static_cast<double>(j)) / 2;
        for (size_t k = i; k <= j; ++k)
            rank[order[k]] = shared;
        i = j + 1;
    }
    return rank;
}

// Spearman's rank correlation; 0 when either side does not vary.
double rankCorrelation(const std::vector<double>& x, const std::vector<double>& y) {
    const size_t n = x.size();
    if (n < 3)
        return 0;
    const std::vector<double> rx = ranks(x);
    const std::vector<double> ry = ranks(y);
    const double mean = (static_cast<double>(n) - 1) / 2;
    double sxy = 0, sxx = 0, syy = 0;
    for (size_t i = 0; i < n; ++i) {
        sxy += (rx[i] - mean) * (ry[i] - mean);
        sxx += (rx[i] - mean) * (rx[i] - mean);
        syy += (ry[i] - mean) * (ry[i] - mean);
    }
    return sxx > 0 && syy > 0 ? sxy / std::sqrt(sxx * syy) : 0;
}

// A lightness estimate from device values (0-255): each ink filters mostly one third of the
// spectrum (cyan the red, magenta the green, yellow the blue) and black all of it. Monotone in
// every ink, which is all a rank correlation needs.
double lightnessEstimate(const std::array<double, 4>& cmyk255) {
    const double c = cmyk255[0] / 255, m = cmyk255[1] / 255, y = cmyk255[2] / 255, k = cmyk255[3] / 255;
    return (1 - 0.9 * k) * (0.3 * (1 - 0.85 * c) + 0.59 * (1 - 0.85 * m) + 0.11 * (1 - 0.85 * y));
}

// The device values of a patch line, or nothing when a value is not a number.
std::optional<std::array<double, 4>> deviceValues(const QString& patchLine) {
    const FieldViews fields = SplitFields(patchLine);
    if (fields.size() < 4)
        return std::nullopt;
    std::array<double, 4> v{};
    for (int i = 0; i < 4; ++i) {
        const std::optional<double> n = ReadNumber(fields.at(i));
        if (!n)
            return std::nullopt;
        v[static_cast<size_t>(i)] = *n;
    }
    return v;
}

// The device values of the row's patch, or nothing when the row has none or it is not numbers.
std::optional<std::array<double, 4>> rowDevice(const SwatchChoice& swatch, const PreflightRow& row) {
    if (row.patch < 0 || row.patch >= swatch.patches.Count())
        return std::nullopt;
    return deviceValues(swatch.patches.Get(row.patch));
}

} // namespace

SwatchChoice loadSwatch(PreflightReport& report, const SmoothingInput& in) {
    SwatchChoice swatch;
    bool countOk = false;
    swatch.patchCount = in.spectralCount.toInt(&countOk);
    if (!countOk)
        return swatch;
    swatch.path = SwatchFilePath(swatch.patchCount, in.scrambled);
    QString reason;
    swatch.read = SwatchPatchCache::shared().load(swatch.path, swatch.patches, &reason);
    if (!swatch.read)
        addStop(report, "swatch",
                QStringLiteral("The swatch file \"%1\" cannot be read (%2): the build would stop.")
                    .arg(fullPath(swatch.path), reason));
    return swatch;
}

void checkMissingPatches(PreflightReport& report, const SwatchChoice& swatch, const PairedRows& paired) {
    if (swatch.read && !paired.noPatch.isEmpty())
        addFinding(
            report, Severity::Error, "swatch",
            QStringLiteral("No swatch patch for %1 (CMYK written as 0 0 0 0): the swatch file \"%2\" has "
                           "%3.")
                .arg(plural(paired.noPatch.size(), "row", "rows"), fullPath(swatch.path),
                     plural(swatch.patches.Count(), "patch", "patches")),
            paired.noPatch);
}

void checkSwatchOrder(PreflightReport& report, const SwatchChoice& swatch, bool scrambled,
                      const ConditionFit& fit) {
    if (!swatch.read || !fit.paired)
        return;
    const QString otherPath = SwatchFilePath(swatch.patchCount, !scrambled);
    LineList other;
    if (!SwatchPatchCache::shared().load(otherPath, other))
        return;
    std::vector<double> measured, chosenFit, otherFit;
    for (const PreflightRow& r : report.rows) {
        const auto chosen = rowDevice(swatch, r);
        if (!r.labFile || !chosen || (*chosen)[0] < 0 || r.patch >= other.Count())
            continue;
        const auto o = deviceValues(other.Get(r.patch));
        if (!o)
            continue;
        measured.push_back(r.labFile->L);
        chosenFit.push_back(lightnessEstimate(*chosen));
        otherFit.push_back(lightnessEstimate(*o));
    }
    const double rhoChosen = rankCorrelation(chosenFit, measured);
    const double rhoOther = rankCorrelation(otherFit, measured);
    report.orderFit = {rhoChosen, rhoOther};
    if (measured.size() >= kOrderRows && rhoOther - rhoChosen > kOrderMargin)
        addFinding(report, Severity::Error, "swatch_order",
                   QStringLiteral("The swatch order looks wrong: the %1 swatch \"%2\" explains the measured "
                                  "lightness much better (rank correlation %3) than the %4 one chosen (%5); "
                                  "check \"Scrambled Swatch\".")
                       .arg(scrambled ? QStringLiteral("unscrambled") : QStringLiteral("scrambled"),
                            fullPath(otherPath), number(rhoOther, 2),
                            scrambled ? QStringLiteral("scrambled") : QStringLiteral("unscrambled"),
                            number(rhoChosen, 2)));
}

void warnOnSwatchPatches(PreflightReport& report, const SwatchChoice& swatch, const PairedRows& paired) {
    if (!paired.failedRows.isEmpty())
        addFinding(
            report, Severity::Warning, "swatch",
            QStringLiteral("%1 will be left out: patch line %2 of the swatch file \"%3\" (\"%4\") cannot be "
                           "read.")
                .arg(capitalised(plural(paired.failedRows.size(), "row", "rows")))
                .arg(paired.failedPatch)
                .arg(fullPath(swatch.path), swatch.patches.Get(paired.failedPatch)));
    QList<int> outOfRange;
    for (int i = 0; i < report.rows.size(); ++i)
        if (const auto device = rowDevice(swatch, report.rows.at(i));
            device && std::any_of(device->begin(), device->end(), [](double v) { return v < 0 || v > 255; }))
            outOfRange.append(i);
    if (!outOfRange.isEmpty())
        addFinding(report, Severity::Warning, "swatch",
                   QStringLiteral("Swatch values outside 0–255 from \"%2\" in %1 (patch %3 first).")
                       .arg(plural(outOfRange.size(), "row", "rows"), fullPath(swatch.path))
                       .arg(report.rows.at(outOfRange.front()).patch),
                   outOfRange);
}

void warnOnUnusedPatches(PreflightReport& report, const SwatchChoice& swatch, const PairedRows& paired) {
    const qsizetype rows = report.rows.size() + paired.failedRows.size();
    if (swatch.read && swatch.patches.Count() > rows && !report.rows.isEmpty())
        addFinding(report, Severity::Warning, "swatch",
                   QStringLiteral("The swatch file \"%1\" lists %2; the files hold %3.")
                       .arg(fullPath(swatch.path), plural(swatch.patches.Count(), "patch", "patches"),
                            plural(rows, "row", "rows")));
}

} // namespace preflight
