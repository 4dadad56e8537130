#include "preflight/ReadingJudge.h"

#include "preflight/MisreadCheck.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace preflight {

namespace {

// Below this a reading's distance from the prediction is no misread whatever the chart's noise;
// the misread check's own floor.
constexpr double kMisreadFloor = 2.3;

struct Predictions {
    std::vector<std::optional<colour::Lab>> predicted; // by written patch
    double scale = 0;                                  // the chart's noise
};

} // namespace

measure::MisreadJudge NeighbourJudge(const std::vector<std::optional<std::array<double, 4>>>& cmyk,
                                     const std::vector<colour::Lab>& lab) {
    const size_t n = std::min(cmyk.size(), lab.size());
    std::vector<misread::Patch> patches;
    std::vector<size_t> patchOf; // written patch -> index into patches, or n when left out
    patchOf.assign(n, n);
    for (size_t i = 0; i < n; ++i) {
        if (!cmyk[i])
            continue;
        patchOf[i] = patches.size();
        patches.push_back({*cmyk[i], {lab[i].L, lab[i].a, lab[i].b}});
    }
    auto found = std::make_shared<Predictions>();
    found->predicted.resize(n);
    if (!patches.empty()) {
        const misread::Outcome outcome = misread::CheckMisreads(patches);
        found->scale = outcome.scale;
        for (size_t i = 0; i < n; ++i) {
            if (patchOf[i] == n || !outcome.rows[patchOf[i]].judged)
                continue;
            const auto& p = outcome.rows[patchOf[i]].predicted;
            found->predicted[i] = colour::Lab{p[0], p[1], p[2]};
        }
    }
    return [found](int patch, const std::vector<measure::Reading>& readings) -> std::optional<int> {
        if (patch < 0 || size_t(patch) >= found->predicted.size() || !found->predicted[size_t(patch)] ||
            readings.size() != 2)
            return std::nullopt;
        const colour::Lab& predicted = *found->predicted[size_t(patch)];
        const double d0 = colour::DeltaE00(readings[0].lab, predicted);
        const double d1 = colour::DeltaE00(readings[1].lab, predicted);
        const double misreadAt = std::max(kMisreadFloor, 3 * found->scale);
        // One reading must be a misread by the check's own measure, and the other clearly nearer.
        if (d1 > misreadAt && d0 * 2 < d1)
            return 0;
        if (d0 > misreadAt && d1 * 2 < d0)
            return 1;
        return std::nullopt;
    };
}

} // namespace preflight
