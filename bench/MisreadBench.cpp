// The misread check's speed: the core on the Standard chart's 1,617 patches (CMYK/Standard.IccSwa)
// and on 10,000 patches spread at random under the ink limit (a k-d tree over CMYK, so the cost
// grows as n log n, not with every pair).

#include "preflight/MisreadCheck.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

namespace {

// The shipped Standard chart's patches, C M Y K in percent.
std::vector<std::array<double, 4>> standardChart() {
    std::vector<std::array<double, 4>> cmyk;
    QFile file(QStringLiteral(LUMETRA_SOURCE_DIR "/CMYK/Standard.IccSwa"));
    if (!file.open(QIODevice::ReadOnly))
        return cmyk;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.startsWith("    ["))
            continue;
        const QList<QByteArray> v = line.mid(5, line.indexOf(']') - 5).split(' ');
        if (v.size() == 4)
            cmyk.push_back({v[0].toDouble() / 2.55, v[1].toDouble() / 2.55, v[2].toDouble() / 2.55,
                            v[3].toDouble() / 2.55});
    }
    return cmyk;
}

// Patches with a smooth colour from a small subtractive model and a little noise: the timing
// depends on how the patches spread over CMYK, not on their hue.
const std::vector<preflight::misread::Patch>& chart(int count) {
    static std::map<int, std::vector<preflight::misread::Patch>> made;
    auto& patches = made[count];
    if (!patches.empty())
        return patches;
    uint64_t state = 0x4d495352;
    const auto next = [&state] {
        state += 0x9E3779B97F4A7C15ULL;
        uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return static_cast<double>((z ^ (z >> 31)) >> 11) / 9007199254740992.0;
    };
    const std::vector<std::array<double, 4>> standard =
        count == 1617 ? standardChart() : decltype(standardChart()){};
    while (static_cast<int>(patches.size()) < count) {
        preflight::misread::Patch p;
        if (patches.size() < standard.size()) {
            p.cmyk = standard[patches.size()];
        } else {
            for (double& v : p.cmyk)
                v = std::round(next() * 100);
            if (p.cmyk[0] + p.cmyk[1] + p.cmyk[2] + p.cmyk[3] > 320)
                continue;
        }
        const double c = p.cmyk[0] / 100, m = p.cmyk[1] / 100, y = p.cmyk[2] / 100, k = p.cmyk[3] / 100;
        const double r = (1 - 0.85 * c) * (1 - 0.1 * m) * (1 - 0.9 * k);
        const double g = (1 - 0.3 * c) * (1 - 0.85 * m) * (1 - 0.1 * y) * (1 - 0.9 * k);
        const double b = (1 - 0.1 * c) * (1 - 0.4 * m) * (1 - 0.85 * y) * (1 - 0.9 * k);
        const double fy = std::cbrt(0.2 * r + 0.7 * g + 0.1 * b);
        p.lab = {116 * fy - 16 + 0.3 * (next() - 0.5), 500 * (std::cbrt(r) - fy), 200 * (fy - std::cbrt(b))};
        patches.push_back(p);
    }
    return patches;
}

void BM_MisreadCheck(benchmark::State& state) {
    const auto& patches = chart(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(preflight::misread::CheckMisreads(patches).judged);
}
BENCHMARK(BM_MisreadCheck)->Arg(1617)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
