#include "measure/Combination.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace measure {

namespace {

// The scale factor that makes a median absolute deviation estimate a normal spread's sigma.
constexpr double kMadToSigma = 1.4826;
constexpr int kWeiszfeldRounds = 20;
// A patch counts as drifting "the same way" when its difference points within 90° of the mean one.
constexpr double kDriftConsistency = 0.75;
// CIEDE2000 against the plain L*a*b* distance: its lightness and chroma terms divide by weights of
// at least 1, a* is stretched by at most 1.5, and the rotation term adds at most as much again as
// the chroma and hue terms: sqrt(2) × 1.5 < 2.2.
constexpr double kDe00PerDe76 = 2.2;

colour::Spectrum meanSpectrum(const std::vector<Reading>& readings, const std::vector<int>& which) {
    colour::Spectrum mean{};
    for (int r : which)
        for (size_t b = 0; b < mean.size(); ++b)
            mean[b] += readings[size_t(r)].spectrum[b];
    for (double& v : mean)
        v /= double(which.size());
    return mean;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double distance(const colour::Lab& a, const colour::Lab& b) {
    return std::sqrt((a.L - b.L) * (a.L - b.L) + (a.a - b.a) * (a.a - b.a) + (a.b - b.b) * (a.b - b.b));
}

} // namespace

colour::Lab GeometricMedian(const std::vector<colour::Lab>& points) {
    colour::Lab m{};
    for (const colour::Lab& p : points) {
        m.L += p.L / double(points.size());
        m.a += p.a / double(points.size());
        m.b += p.b / double(points.size());
    }
    for (int round = 0; round < kWeiszfeldRounds; ++round) {
        colour::Lab next{};
        double weights = 0;
        for (const colour::Lab& p : points) {
            const double d = distance(p, m);
            // On a point the iteration divides by zero: that point is the median when the others
            // pull less than its own weight, and near enough for a few rounds otherwise.
            if (d < 1e-9)
                return p;
            next.L += p.L / d;
            next.a += p.a / d;
            next.b += p.b / d;
            weights += 1 / d;
        }
        next = {next.L / weights, next.a / weights, next.b / weights};
        const bool settled = distance(next, m) < 1e-6;
        m = next;
        if (settled)
            break;
    }
    return m;
}

Combined CombineReadings(int patch, const std::vector<Reading>& readings, const MisreadJudge& judge) {
    Combined c;
    const int n = int(readings.size());
    if (n == 1) {
        c.used = {0};
        c.spectrum = readings[0].spectrum;
        return c;
    }
    if (n == 2) {
        c.spread = colour::DeltaE00(readings[0].lab, readings[1].lab);
        c.flagged = c.spread > kPairFlagDe00;
        if (c.flagged && judge)
            if (const std::optional<int> fits = judge(patch, readings); fits && (*fits == 0 || *fits == 1)) {
                c.judged = true;
                c.used = {*fits};
                c.dropped = {1 - *fits};
                c.spectrum = readings[size_t(*fits)].spectrum;
                return c;
            }
        c.used = {0, 1};
        c.spectrum = meanSpectrum(readings, c.used);
        return c;
    }
    std::vector<colour::Lab> labs;
    labs.reserve(readings.size());
    for (const Reading& r : readings)
        labs.push_back(r.lab);
    const colour::Lab centre = GeometricMedian(labs);
    std::vector<double> de;
    de.reserve(labs.size());
    for (const colour::Lab& lab : labs)
        de.push_back(colour::DeltaE00(lab, centre));
    // The distances from the median are the deviations; their median is the MAD.
    const double limit = std::max(kDropFloorDe00, 3 * kMadToSigma * median(de));
    for (int r = 0; r < n; ++r) {
        (de[size_t(r)] > limit ? c.dropped : c.used).push_back(r);
        c.spread = std::max(c.spread, de[size_t(r)]);
    }
    c.spectrum = meanSpectrum(readings, c.used);
    return c;
}

std::vector<Drift> FindDrift(const std::vector<std::vector<colour::Lab>>& patches) {
    std::vector<Drift> found;
    if (patches.empty() || patches.front().size() < 2)
        return found;
    const int n = int(patches.front().size());
    for (int r = n == 2 ? 1 : 0; r < n; ++r) {
        std::vector<colour::Lab> others;
        others.reserve(patches.size());
        std::vector<std::array<double, 3>> apart;
        apart.reserve(patches.size());
        std::array<double, 3> sum{};
        double sumDistance = 0;
        for (const std::vector<colour::Lab>& p : patches) {
            colour::Lab mean{};
            for (int o = 0; o < n; ++o)
                if (o != r) {
                    mean.L += p[size_t(o)].L / (n - 1);
                    mean.a += p[size_t(o)].a / (n - 1);
                    mean.b += p[size_t(o)].b / (n - 1);
                }
            const colour::Lab& mine = p[size_t(r)];
            others.push_back(mean);
            apart.push_back({mine.L - mean.L, mine.a - mean.a, mine.b - mean.b});
            for (size_t k = 0; k < 3; ++k)
                sum[k] += apart.back()[k];
            sumDistance += distance(mine, mean);
        }
        const size_t same =
            size_t(std::count_if(apart.begin(), apart.end(), [&sum](const std::array<double, 3>& v) {
                return v[0] * sum[0] + v[1] * sum[1] + v[2] * sum[2] > 0;
            }));
        if (double(same) < kDriftConsistency * double(patches.size()))
            continue;
        // CIEDE2000 is costly and never above kDe00PerDe76 times the plain distance: readings that
        // part by less need no closer look.
        if (kDe00PerDe76 * sumDistance / double(patches.size()) <= kDriftDe00)
            continue;
        double sumDe = 0;
        for (size_t p = 0; p < patches.size(); ++p)
            sumDe += colour::DeltaE00(patches[p][size_t(r)], others[p]);
        const double meanDe = sumDe / double(patches.size());
        if (meanDe <= kDriftDe00)
            continue;
        const size_t axis =
            size_t(std::max_element(sum.begin(), sum.end(),
                                    [](double a, double b) { return std::abs(a) < std::abs(b); }) -
                   sum.begin());
        static const char* const words[3][2] = {
            {"lighter", "darker"}, {"redder", "greener"}, {"yellower", "bluer"}};
        found.push_back(
            {r, n == 2 ? 0 : -1, meanDe, QString::fromLatin1(words[axis][sum[axis] > 0 ? 0 : 1])});
    }
    return found;
}

QString DriftText(const Drift& drift) {
    // Wet ink reads darker than it dries to; a lighter or coloured shift points at the instrument
    // or the backing.
    const QString cause =
        drift.direction == QLatin1String("darker") ? QStringLiteral("measured before the ink dried?")
        : drift.direction == QLatin1String("lighter")
            ? QStringLiteral("measured on another backing, or the others before the ink dried?")
            : QStringLiteral("measured with another instrument or on another backing?");
    const QString than =
        drift.against >= 0 ? QStringLiteral(" than reading %1").arg(drift.against + 1) : QString();
    return QStringLiteral("reading %1 is %2%3 by %4 ΔE00 on average: %5")
        .arg(drift.reading + 1)
        .arg(drift.direction, than, QString::number(drift.meanDe00, 'f', 2), cause);
}

} // namespace measure
