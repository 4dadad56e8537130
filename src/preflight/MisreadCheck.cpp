// A misread patch (lint in the optics, a scratch, wet ink, a strip read out of step) agrees with
// its own spectrum, so only its neighbours can give it away: a chart's colour changes smoothly
// with CMYK. Each patch's L*a*b* is predicted by a distance-weighted local linear fit over its
// nearest patches in CMYK (not itself), robustly reweighted once, and fitted again without the
// rows the first pass doubts, since one misread spoils the fit of every patch that takes it as a
// neighbour. The threshold follows the chart's own noise and the local fit's own misfit, so a
// sparse or curved region (the deep-black corner) needs a larger residual before it is doubted.

#include "preflight/MisreadCheck.h"

#include "colour/Colour.h"
#include "doc/VectorState.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <numeric>

namespace preflight::misread {

namespace {

constexpr int kNeighbours = 12;
// A row whose 6th-nearest patch lies farther than this (CMYK percent, Euclidean) is not judged:
// a local fit there would guess.
constexpr double kSparseRadius = 45.0;
constexpr int kMinForFit = 6;
constexpr int kWideNeighbours = 30;
constexpr double kBracket = 1.0; // CMYK percent beyond the neighbours' range

// Verdicts, chosen by the measurement in bench/MisreadEval.cpp (bench/misread.md): a residual
// must exceed both the floor and the multiple of the row's expected error.
constexpr double kMisreadFloor = 2.3;
constexpr double kMisreadFactor = 3.0;
constexpr double kSuspectFloor = 1.2;
constexpr double kSuspectFactor = 2.2;
// How much of the neighbours' own misfit counts into a row's expected error: all of it and the
// curved corners hide 3 ΔE00 misreads; none and they raise false alarms.
constexpr double kLocalWeight = 0.25;

// The deep shadows (K near 100 with colour under it): few patches, steep curvature, and a fit
// that extrapolates from K 80. The measurement put nearly every false alarm there, so a residual
// must be this much larger below this L*.
constexpr double kDeepShadow = 20.0;
constexpr double kDeepShadowFactor = 1.5;
// At K 95 and above the nearest patches with colour under them sit at K 80.
constexpr double kFullBlack = 95.0;
constexpr double kFullBlackFactor = 2.0;

constexpr double kDuplicateLimit = 1.5; // ΔE00 from the group's median
constexpr double kRampLimit = 0.5;      // L* rise along a single-ink ramp
constexpr double kRampNoise = 7.0;      // … and this many times the chart's noise in L*
constexpr double kShiftBetter = 0.35;   // a shifted run's median residual against the unshifted

using Point = std::array<double, 4>;
using Lab3 = std::array<double, 3>;

colour::Lab toLab(const Lab3& v) {
    return colour::Lab{v[0], v[1], v[2]};
}

double dE00(const Lab3& a, const Lab3& b) {
    return colour::DeltaE00(toLab(a), toLab(b));
}

double squaredDistance(const Point& a, const Point& b) {
    double s = 0;
    for (int d = 0; d < 4; ++d)
        s += (a[d] - b[d]) * (a[d] - b[d]);
    return s;
}

bool usable(const Patch& p) {
    for (double v : p.cmyk)
        if (!std::isfinite(v) || v < -0.5 || v > 100.5)
            return false;
    for (double v : p.lab)
        if (!std::isfinite(v))
            return false;
    return p.lab[0] >= -1 && p.lab[0] <= 110 && std::abs(p.lab[1]) <= 200 && std::abs(p.lab[2]) <= 200;
}

bool hasLab(const Patch& p) {
    return std::any_of(p.lab.begin(), p.lab.end(), [](double v) { return !std::isnan(v); });
}

// A k-d tree over CMYK: balanced, implicit in an index array (node = the middle of its range).
class KdTree {
    // Nearer first; at the same distance by the patches' values, then (same values) by row.
    struct Closer {
        const std::vector<std::uint64_t>& keys;
        bool operator()(const std::pair<double, int>& a, const std::pair<double, int>& b) const {
            if (a.first != b.first)
                return a.first < b.first;
            const std::uint64_t ka = keys[static_cast<size_t>(a.second)],
                                kb = keys[static_cast<size_t>(b.second)];
            return ka != kb ? ka < kb : a.second < b.second;
        }
    };

public:
    // keys break ties between patches at the same distance by their values, not their rows, so
    // that the chart's row order never changes which neighbours a patch gets.
    KdTree(const std::vector<Point>& points, const std::vector<std::uint64_t>& keys, std::vector<int> members)
        : points_(points), keys_(keys), order_(std::move(members)), split_(order_.size(), 0) {
        build(0, static_cast<int>(order_.size()));
        // The points again in the tree's order: a search walks them without jumping about memory.
        ordered_.reserve(order_.size());
        for (int i : order_)
            ordered_.push_back(points_[static_cast<size_t>(i)]);
    }

    // The k nearest members other than `self` and not excluded, nearest first.
    template <class Excluded>
    void nearest(int self, int k, const Excluded& excluded, std::vector<std::pair<double, int>>& out) const {
        out.clear();
        search(0, static_cast<int>(order_.size()), points_[static_cast<size_t>(self)], self, k, excluded,
               out);
        std::sort_heap(out.begin(), out.end(), Closer{keys_});
    }

private:
    void build(int lo, int hi) {
        if (hi - lo <= 1)
            return;
        int dim = 0;
        double widest = -1;
        for (int d = 0; d < 4; ++d) {
            double mn = 1e300, mx = -1e300;
            for (int i = lo; i < hi; ++i) {
                const double v =
                    points_[static_cast<size_t>(order_[static_cast<size_t>(i)])][static_cast<size_t>(d)];
                mn = std::min(mn, v);
                mx = std::max(mx, v);
            }
            if (mx - mn > widest) {
                widest = mx - mn;
                dim = d;
            }
        }
        const int mid = (lo + hi) / 2;
        std::nth_element(order_.begin() + lo, order_.begin() + mid, order_.begin() + hi, [&](int a, int b) {
            return points_[static_cast<size_t>(a)][static_cast<size_t>(dim)] <
                   points_[static_cast<size_t>(b)][static_cast<size_t>(dim)];
        });
        split_[static_cast<size_t>(mid)] = dim;
        build(lo, mid);
        build(mid + 1, hi);
    }

    template <class Excluded>
    void search(int lo, int hi, const Point& q, int self, int k, const Excluded& excluded,
                std::vector<std::pair<double, int>>& heap) const {
        if (lo >= hi)
            return;
        const int mid = (lo + hi) / 2;
        const int at = order_[static_cast<size_t>(mid)];
        const Point& p = ordered_[static_cast<size_t>(mid)];
        if (at != self && !excluded(at)) {
            const double d2 = squaredDistance(p, q);
            const Closer less{keys_};
            if (static_cast<int>(heap.size()) < k) {
                heap.emplace_back(d2, at);
                std::push_heap(heap.begin(), heap.end(), less);
            } else if (less({d2, at}, heap.front())) {
                std::pop_heap(heap.begin(), heap.end(), less);
                heap.back() = {d2, at};
                std::push_heap(heap.begin(), heap.end(), less);
            }
        }
        if (hi - lo == 1)
            return;
        const int dim = split_[static_cast<size_t>(mid)];
        const double diff = q[static_cast<size_t>(dim)] - p[static_cast<size_t>(dim)];
        const bool leftFirst = diff < 0;
        if (leftFirst)
            search(lo, mid, q, self, k, excluded, heap);
        else
            search(mid + 1, hi, q, self, k, excluded, heap);
        if (static_cast<int>(heap.size()) < k || diff * diff <= heap.front().first) {
            if (leftFirst)
                search(mid + 1, hi, q, self, k, excluded, heap);
            else
                search(lo, mid, q, self, k, excluded, heap);
        }
    }

    const std::vector<Point>& points_;
    const std::vector<std::uint64_t>& keys_;
    std::vector<int> order_;
    std::vector<int> split_;
    std::vector<Point> ordered_;
};

// Weighted least squares of L*, a*, b* on (1, ΔC, ΔM, ΔY, ΔK) around the query, with a light
// ridge on the slopes so that a flat or degenerate neighbourhood (a ramp, a plane) stays solvable.
// Returns the value at the query (the intercept) and fills each neighbour's fitted value.
bool localFit(const Point& q, const std::vector<Point>& points, const std::vector<Lab3>& labs,
              const std::vector<std::pair<double, int>>& near, const std::vector<double>& weight, Lab3& value,
              std::vector<Lab3>* fitted) {
    double A[5][5] = {};
    double B[5][3] = {};
    const size_t n = near.size();
    for (size_t i = 0; i < n; ++i) {
        const Point& p = points[static_cast<size_t>(near[i].second)];
        const double x[5] = {1, p[0] - q[0], p[1] - q[1], p[2] - q[2], p[3] - q[3]};
        const Lab3& y = labs[static_cast<size_t>(near[i].second)];
        for (int r = 0; r < 5; ++r) {
            for (int c = 0; c < 5; ++c)
                A[r][c] += weight[i] * x[r] * x[c];
            for (int c = 0; c < 3; ++c)
                B[r][c] += weight[i] * x[r] * y[static_cast<size_t>(c)];
        }
    }
    double total = A[0][0];
    if (!(total > 0))
        return false;
    for (int r = 1; r < 5; ++r)
        A[r][r] += 1e-3 * total + 1e-9;
    // Cholesky, in place.
    double L[5][5] = {};
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c <= r; ++c) {
            double s = A[r][c];
            for (int j = 0; j < c; ++j)
                s -= L[r][j] * L[c][j];
            if (r == c) {
                if (!(s > 0))
                    return false;
                L[r][r] = std::sqrt(s);
            } else {
                L[r][c] = s / L[c][c];
            }
        }
    }
    double beta[5][3];
    for (int c = 0; c < 3; ++c) {
        double z[5];
        for (int r = 0; r < 5; ++r) {
            double s = B[r][c];
            for (int j = 0; j < r; ++j)
                s -= L[r][j] * z[j];
            z[r] = s / L[r][r];
        }
        for (int r = 4; r >= 0; --r) {
            double s = z[r];
            for (int j = r + 1; j < 5; ++j)
                s -= L[j][r] * beta[j][c];
            beta[r][c] = s / L[r][r];
        }
        value[static_cast<size_t>(c)] = beta[0][c];
    }
    if (fitted) {
        fitted->resize(n);
        for (size_t i = 0; i < n; ++i) {
            const Point& p = points[static_cast<size_t>(near[i].second)];
            const double x[5] = {1, p[0] - q[0], p[1] - q[1], p[2] - q[2], p[3] - q[3]};
            for (int c = 0; c < 3; ++c) {
                double s = 0;
                for (int r = 0; r < 5; ++r)
                    s += x[r] * beta[r][c];
                (*fitted)[i][static_cast<size_t>(c)] = s;
            }
        }
    }
    return std::isfinite(value[0]) && std::isfinite(value[1]) && std::isfinite(value[2]);
}

struct Prediction {
    bool ok = false;
    Lab3 value{};
    double residual = 0;
    std::vector<int> used;       // the neighbours the fit took
    std::vector<Lab3> fitted;    // the fit at each of them, in the fit's space
    std::vector<double> weights; // and their weights
    mutable double misfit = -1;  // their weighted RMS ΔE00 from the fit; worked out when needed
};

Result resultOf(Kind kind, std::vector<int> rows = {}) {
    Result r;
    r.kind = kind;
    r.rows = std::move(rows);
    return r;
}

// The fit works on the logarithm of the tristimulus values relative to white: ink films multiply
// reflectance, so in this space each ink's effect adds to the others' and a linear fit holds far
// better than in L*a*b*, above all in the deep-black corner where L* bends hardest.
constexpr double kLogFloor = 0.002;

double labInverse(double t) {
    constexpr double d = 6.0 / 29.0;
    return t > d ? t * t * t : 3 * d * d * (t - 4.0 / 29.0);
}

double labForward(double t) {
    constexpr double d = 6.0 / 29.0;
    return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
}

Lab3 toFitSpace(const Lab3& lab) {
    const double fy = (lab[0] + 16) / 116;
    const double xyz[3] = {labInverse(fy + lab[1] / 500), labInverse(fy), labInverse(fy - lab[2] / 200)};
    Lab3 u;
    for (size_t c = 0; c < 3; ++c)
        u[c] = std::log(std::max(xyz[c], -kLogFloor / 2) + kLogFloor);
    return u;
}

Lab3 fromFitSpace(const Lab3& u) {
    double f[3];
    for (size_t c = 0; c < 3; ++c)
        f[c] = labForward(std::exp(u[c]) - kLogFloor);
    return {116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])};
}

// A patch's values mixed into one number (SplitMix64's finaliser over their bits).
std::vector<std::uint64_t> keysOf(const std::vector<Point>& points, const std::vector<Lab3>& labs) {
    std::vector<std::uint64_t> keys(points.size());
    const auto mix = [](std::uint64_t z) {
        z += 0x9E3779B97F4A7C15ULL;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    };
    for (size_t i = 0; i < points.size(); ++i) {
        std::uint64_t h = 0;
        for (double v : points[i])
            h = mix(h ^ std::bit_cast<std::uint64_t>(v));
        for (double v : labs[i])
            h = mix(h ^ std::bit_cast<std::uint64_t>(v));
        keys[i] = h;
    }
    return keys;
}

double medianOf(std::vector<double> v) {
    if (v.empty())
        return 0;
    const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

class Predictor {
public:
    Predictor(const std::vector<Point>& points, const std::vector<Lab3>& labs,
              const std::vector<int>& members)
        : points_(points), labs_(labs), fitSpace_(labs.size()), keys_(keysOf(points, labs)),
          tree_(points, keys_, members) {
        for (int m : members)
            fitSpace_[static_cast<size_t>(m)] = toFitSpace(labs[static_cast<size_t>(m)]);
    }

    template <class Excluded> Prediction predict(int row, const Excluded& excluded) {
        Prediction out;
        tree_.nearest(row, kNeighbours, excluded, near_);
        if (static_cast<int>(near_.size()) < kMinForFit)
            return out;
        // A patch off the chart's grid (the random fill) can have its nearest patches all on one
        // side in some ink, all at K 0 under a patch of K 5: the fit would then ignore that ink.
        // Reach further until the neighbours bracket the patch in every ink.
        if (extrapolates(row))
            tree_.nearest(row, kWideNeighbours, excluded, near_);
        if (std::sqrt(near_[static_cast<size_t>(kMinForFit - 1)].first) > kSparseRadius)
            return out;
        // Tricube weights over a bandwidth a little beyond the farthest neighbour.
        const double h = std::sqrt(near_.back().first) * 1.2 + 1e-6;
        weight_.resize(near_.size());
        for (size_t i = 0; i < near_.size(); ++i) {
            const double u = std::min(1.0, std::sqrt(near_[i].first) / h);
            const double t = 1 - u * u * u;
            weight_[i] = t * t * t;
        }
        const Point& q = points_[static_cast<size_t>(row)];
        if (!localFit(q, points_, fitSpace_, near_, weight_, out.value, &fitted_))
            return out;
        // One robust step: neighbours far from the fit (a misread among them) lose their weight.
        // Only their relative distances matter here, so the fit's own space serves.
        residuals_.resize(near_.size());
        for (size_t i = 0; i < near_.size(); ++i) {
            const Lab3& u = fitSpace_[static_cast<size_t>(near_[i].second)];
            residuals_[i] = std::hypot(u[0] - fitted_[i][0], u[1] - fitted_[i][1], u[2] - fitted_[i][2]);
        }
        const double s = 6 * std::max(medianOf(residuals_), 1e-4);
        for (size_t i = 0; i < near_.size(); ++i) {
            const double u = std::min(1.0, residuals_[i] / s);
            weight_[i] *= (1 - u * u) * (1 - u * u);
        }
        if (!localFit(q, points_, fitSpace_, near_, weight_, out.value, &fitted_))
            return out;
        out.value = fromFitSpace(out.value);
        out.residual = dE00(labs_[static_cast<size_t>(row)], out.value);
        out.used.clear();
        for (const auto& [d2, i] : near_)
            out.used.push_back(i);
        out.fitted = fitted_;
        out.weights = weight_;
        out.ok = std::isfinite(out.residual);
        return out;
    }

private:
    bool extrapolates(int row) const {
        const Point& q = points_[static_cast<size_t>(row)];
        for (size_t d = 0; d < 4; ++d) {
            double lo = 1e300, hi = -1e300;
            for (const auto& [d2, i] : near_) {
                lo = std::min(lo, points_[static_cast<size_t>(i)][d]);
                hi = std::max(hi, points_[static_cast<size_t>(i)][d]);
            }
            if (q[d] < lo - kBracket || q[d] > hi + kBracket)
                return true;
        }
        return false;
    }

    const std::vector<Point>& points_;
    const std::vector<Lab3>& labs_;
    std::vector<Lab3> fitSpace_;
    std::vector<std::uint64_t> keys_;
    KdTree tree_;
    std::vector<std::pair<double, int>> near_;
    std::vector<double> weight_, residuals_;
    std::vector<Lab3> fitted_;
};

// Most rows lie well inside any threshold, so the misfit (a ΔE00 per neighbour) is only worked
// out for the rows near or above one.
double misfitOf(const Prediction& p, const std::vector<Lab3>& labs) {
    if (p.misfit >= 0)
        return p.misfit;
    double sw = 0, ss = 0;
    for (size_t i = 0; i < p.used.size(); ++i) {
        const double r = dE00(labs[static_cast<size_t>(p.used[i])], fromFitSpace(p.fitted[i]));
        sw += p.weights[i];
        ss += p.weights[i] * r * r;
    }
    // The fit's misfit at its own data underestimates the error at a point it leaves out:
    // scale it up by the fit's degrees of freedom.
    const double n = static_cast<double>(p.used.size());
    const double dof = std::max(1.0, n - 5);
    p.misfit = sw > 0 && std::isfinite(ss) ? std::sqrt(ss / sw * n / dof) : 0;
    return p.misfit;
}

// The chart's own noise, by lightness: an instrument's stray light makes dark patches read
// noisier in ΔE00 than light ones, so one scale for all would either miss misreads in the light
// or doubt every clean patch in the deep shadows.
struct NoiseScale {
    static constexpr double kBands[] = {15, 30, 50, 75}; // upper L* of each band but the last
    static constexpr int kMinInBand = 40;
    double all = 0;
    std::array<double, 5> band{};

    NoiseScale(const std::vector<Prediction>& predictions, const std::vector<int>& members) {
        std::vector<double> every;
        std::array<std::vector<double>, 5> byBand;
        for (int m : members) {
            const Prediction& p = predictions[static_cast<size_t>(m)];
            if (!p.ok)
                continue;
            every.push_back(p.residual);
            byBand[static_cast<size_t>(bandOf(p.value[0]))].push_back(p.residual);
        }
        all = 1.4826 * medianOf(every);
        for (size_t b = 0; b < band.size(); ++b)
            band[b] = static_cast<int>(byBand[b].size()) >= kMinInBand ? 1.4826 * medianOf(byBand[b]) : all;
    }

    static int bandOf(double lightness) {
        int b = 0;
        while (b < 4 && lightness >= kBands[b])
            ++b;
        return b;
    }

    double of(const Prediction& p) const { return band[static_cast<size_t>(bandOf(p.value[0]))]; }
};

Verdict verdictOf(const Prediction& p, double k, const NoiseScale& scale, const std::vector<Lab3>& labs) {
    const double w = k >= kFullBlack ? kFullBlackFactor : p.value[0] < kDeepShadow ? kDeepShadowFactor : 1.0;
    const double s = scale.of(p);
    // The misfit only raises a row's expected error: below this the row is sound whatever it is.
    if (p.residual <= w * std::max(kSuspectFloor, kSuspectFactor * s))
        return Verdict::Ok;
    const double misfit = misfitOf(p, labs);
    const double expected = std::sqrt(s * s + kLocalWeight * misfit * misfit);
    if (p.residual > w * std::max(kMisreadFloor, kMisreadFactor * expected))
        return Verdict::Misread;
    if (p.residual > w * std::max(kSuspectFloor, kSuspectFactor * expected))
        return Verdict::Suspect;
    return Verdict::Ok;
}

// Runs of at least three consecutive misread rows whose readings fit the predictions of the rows
// one or two places away clearly better: the strip was read out of step.
void findStripShifts(const std::vector<Judgement>& rows, const std::vector<Lab3>& labs, Outcome& out,
                     std::vector<bool>& claimed) {
    const int n = static_cast<int>(rows.size());
    int i = 0;
    while (i < n) {
        if (rows[static_cast<size_t>(i)].verdict != Verdict::Misread) {
            ++i;
            continue;
        }
        int j = i;
        while (j + 1 < n && rows[static_cast<size_t>(j + 1)].verdict == Verdict::Misread)
            ++j;
        if (j - i + 1 >= 3) {
            std::vector<double> own;
            for (int r = i; r <= j; ++r)
                own.push_back(rows[static_cast<size_t>(r)].residual);
            const double unshifted = medianOf(own);
            int best = 0;
            double bestMedian = unshifted;
            for (int s : {-1, 1, -2, 2}) {
                std::vector<double> shifted;
                for (int r = i; r <= j; ++r) {
                    const int t = r + s;
                    if (t < 0 || t >= n || !rows[static_cast<size_t>(t)].judged)
                        continue;
                    shifted.push_back(
                        dE00(labs[static_cast<size_t>(r)], rows[static_cast<size_t>(t)].predicted));
                }
                if (static_cast<int>(shifted.size()) * 3 < (j - i + 1) * 2)
                    continue;
                const double m = medianOf(shifted);
                if (m < bestMedian) {
                    bestMedian = m;
                    best = s;
                }
            }
            if (best != 0 && bestMedian < kShiftBetter * unshifted && bestMedian < kMisreadFloor * 2) {
                Result result = resultOf(Kind::StripShift);
                result.shift = best;
                for (int r = i; r <= j; ++r) {
                    result.rows.push_back(r);
                    claimed[static_cast<size_t>(r)] = true;
                }
                out.results.push_back(std::move(result));
            }
        }
        i = j + 1;
    }
}

// Rows of one CMYK whose L*a*b* lie far from the group's median (per channel).
void findDuplicates(const std::vector<Patch>& patches, const std::vector<bool>& valid, Outcome& out) {
    std::map<Point, std::vector<int>> groups;
    for (size_t i = 0; i < patches.size(); ++i)
        if (valid[i])
            groups[patches[i].cmyk].push_back(static_cast<int>(i));
    Result result = resultOf(Kind::Duplicate);
    result.low = 1e300;
    for (const auto& [cmyk, members] : groups) {
        if (members.size() < 2)
            continue;
        Lab3 mid{};
        for (size_t c = 0; c < 3; ++c) {
            std::vector<double> v;
            for (int m : members)
                v.push_back(patches[static_cast<size_t>(m)].lab[c]);
            std::sort(v.begin(), v.end());
            const size_t h = v.size() / 2;
            mid[c] = v.size() % 2 ? v[h] : (v[h - 1] + v[h]) / 2;
        }
        for (int m : members) {
            const double d = dE00(patches[static_cast<size_t>(m)].lab, mid);
            if (d > kDuplicateLimit) {
                result.rows.push_back(m);
                result.low = std::min(result.low, d);
                result.high = std::max(result.high, d);
            }
        }
    }
    if (!result.rows.empty())
        out.results.push_back(std::move(result));
}

// Patches of one ink alone (paper white included as its start): L* must fall as the ink rises.
void findRampReversals(const std::vector<Patch>& patches, const std::vector<bool>& valid, double limit,
                       Outcome& out) {
    for (int ink = 0; ink < 4; ++ink) {
        std::vector<int> ramp;
        for (size_t i = 0; i < patches.size(); ++i) {
            if (!valid[i])
                continue;
            bool alone = true;
            for (int o = 0; o < 4; ++o)
                if (o != ink && patches[i].cmyk[static_cast<size_t>(o)] != 0)
                    alone = false;
            if (alone)
                ramp.push_back(static_cast<int>(i));
        }
        // By ink, then by value within a level (a repeated paper white): the rows' order on the
        // chart never decides which readings are compared.
        std::sort(ramp.begin(), ramp.end(), [&](int a, int b) {
            const Patch& pa = patches[static_cast<size_t>(a)];
            const Patch& pb = patches[static_cast<size_t>(b)];
            const size_t c = static_cast<size_t>(ink);
            if (pa.cmyk[c] != pb.cmyk[c])
                return pa.cmyk[c] < pb.cmyk[c];
            if (pa.lab != pb.lab)
                return pa.lab < pb.lab;
            return a < b;
        });
        // Neighbouring levels only: one misread dark patch then gives one reversal, not a run.
        for (size_t i = 1; i < ramp.size(); ++i) {
            const Patch& lower = patches[static_cast<size_t>(ramp[i - 1])];
            const Patch& upper = patches[static_cast<size_t>(ramp[i])];
            const size_t c = static_cast<size_t>(ink);
            // A reversal through a row the fit already calls misread is that misread, named once.
            const bool named = out.rows[static_cast<size_t>(ramp[i - 1])].verdict == Verdict::Misread ||
                               out.rows[static_cast<size_t>(ramp[i])].verdict == Verdict::Misread;
            if (!named && upper.cmyk[c] > lower.cmyk[c] && upper.lab[0] - lower.lab[0] > limit) {
                Result result = resultOf(Kind::Ramp, {ramp[i - 1], ramp[i]});
                result.high = upper.lab[0] - lower.lab[0];
                result.ink = ink;
                out.results.push_back(result);
            }
        }
    }
}

} // namespace

Outcome CheckMisreads(const std::vector<Patch>& patches) {
    ClearUpperVectorState();
    Outcome out;
    const size_t n = patches.size();
    out.rows.resize(n);
    std::vector<Point> points(n);
    std::vector<Lab3> labs(n);
    std::vector<bool> valid(n, false);
    std::vector<int> members;
    Result unusable = resultOf(Kind::Unusable);
    for (size_t i = 0; i < n; ++i) {
        points[i] = patches[i].cmyk;
        labs[i] = patches[i].lab;
        if (usable(patches[i])) {
            valid[i] = true;
            members.push_back(static_cast<int>(i));
        } else if (hasLab(patches[i]) || std::any_of(patches[i].cmyk.begin(), patches[i].cmyk.end(),
                                                     [](double v) { return !std::isfinite(v); })) {
            unusable.rows.push_back(static_cast<int>(i));
        }
    }
    if (!unusable.rows.empty())
        out.results.push_back(unusable);
    if (static_cast<int>(members.size()) < kMinPatches) {
        if (!members.empty())
            out.results.push_back(resultOf(Kind::TooFew, members));
        return out;
    }

    Predictor predictor(points, labs, members);
    std::vector<Prediction> first(n);
    std::vector<double> residuals;
    for (int m : members) {
        first[static_cast<size_t>(m)] = predictor.predict(m, [](int) { return false; });
        if (first[static_cast<size_t>(m)].ok)
            residuals.push_back(first[static_cast<size_t>(m)].residual);
    }
    if (residuals.empty()) {
        out.results.push_back(resultOf(Kind::Sparse, members));
        return out;
    }
    NoiseScale scale(first, members);
    // Second pass without the rows the first doubts, so their neighbours are judged on clean data.
    std::vector<bool> doubted(n, false);
    bool any = false;
    for (int m : members) {
        const Prediction& p = first[static_cast<size_t>(m)];
        if (p.ok && verdictOf(p, points[static_cast<size_t>(m)][3], scale, labs) != Verdict::Ok) {
            doubted[static_cast<size_t>(m)] = true;
            any = true;
        }
    }
    // Refitted in place: a row's own entry is read before it is replaced, and no other row's is.
    std::vector<Prediction>& second = first;
    if (any) {
        const auto excluded = [&](int i) { return static_cast<bool>(doubted[static_cast<size_t>(i)]); };
        // Only a row that took a doubted row as its neighbour gets another fit.
        for (int m : members) {
            const std::vector<int>& used = first[static_cast<size_t>(m)].used;
            if (!first[static_cast<size_t>(m)].ok || std::any_of(used.begin(), used.end(), excluded))
                second[static_cast<size_t>(m)] = predictor.predict(m, excluded);
        }
        scale = NoiseScale(second, members);
    }
    out.scale = scale.all;

    Result sparse = resultOf(Kind::Sparse);
    for (int m : members) {
        const Prediction& p = second[static_cast<size_t>(m)];
        Judgement& j = out.rows[static_cast<size_t>(m)];
        if (!p.ok) {
            sparse.rows.push_back(m);
            continue;
        }
        j.judged = true;
        j.residual = p.residual;
        j.predicted = p.value;
        j.verdict = verdictOf(p, points[static_cast<size_t>(m)][3], scale, labs);
        ++out.judged;
    }

    std::vector<bool> claimed(n, false);
    findStripShifts(out.rows, labs, out, claimed);
    Result misread = resultOf(Kind::Misread);
    misread.low = 1e300;
    for (int m : members) {
        const Judgement& j = out.rows[static_cast<size_t>(m)];
        if (j.verdict == Verdict::Misread && !claimed[static_cast<size_t>(m)]) {
            misread.rows.push_back(m);
            misread.low = std::min(misread.low, j.residual);
            misread.high = std::max(misread.high, j.residual);
        }
    }
    // Worst first, so the rows a text names are the ones most worth measuring again.
    std::stable_sort(misread.rows.begin(), misread.rows.end(), [&](int a, int b) {
        return out.rows[static_cast<size_t>(a)].residual > out.rows[static_cast<size_t>(b)].residual;
    });
    if (!misread.rows.empty())
        out.results.insert(out.results.begin() +
                               (out.results.empty() || out.results.front().kind != Kind::Unusable ? 0 : 1),
                           misread);
    findDuplicates(patches, valid, out);
    // Neighbouring steps of a fine ramp differ by a few tenths of L*: on a noisy chart the limit
    // follows the noise, or every clean 2 % ramp would reverse somewhere.
    std::vector<double> lightness;
    for (int m : members)
        if (out.rows[static_cast<size_t>(m)].judged)
            lightness.push_back(
                std::abs(labs[static_cast<size_t>(m)][0] - out.rows[static_cast<size_t>(m)].predicted[0]));
    findRampReversals(patches, valid, std::max(kRampLimit, kRampNoise * 1.4826 * medianOf(lightness)), out);
    for (const Result& r : out.results)
        if (r.kind == Kind::Duplicate || r.kind == Kind::Ramp)
            for (int row : r.rows)
                if (out.rows[static_cast<size_t>(row)].verdict == Verdict::Ok)
                    out.rows[static_cast<size_t>(row)].verdict = Verdict::Suspect;
    // A few rows in a corner no other patch comes near (the solids at K 100 on a small chart) are
    // left unjudged quietly; a chart whose rows are sparse as a whole says so.
    if (!sparse.rows.empty()) {
        sparse.quiet = sparse.rows.size() * 20 <= members.size();
        out.results.push_back(std::move(sparse));
    }
    return out;
}

} // namespace preflight::misread
