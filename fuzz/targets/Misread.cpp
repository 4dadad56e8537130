// The misread check on any chart: lines of "C M Y K L a b" (C M Y K on the swatch's 0-255 scale,
// any number the reader takes, "nan" and "inf" too). Whatever the values: a judgement for every
// row; a row with a value that is not a usable colour is never judged nor doubted; a judged row has
// a finite residual and prediction; every row a result names exists; and a chart with nothing
// doubted stays so when its rows are shuffled with their patches.

#include "FuzzSupport.h"

#include "preflight/MisreadCheck.h"

#include <charconv>
#include <cmath>
#include <numeric>
#include <string_view>
#include <vector>

namespace lumetra::fuzz {
namespace {

using preflight::misread::Kind;
using preflight::misread::Outcome;
using preflight::misread::Patch;

constexpr size_t kMaxRows = 4000;

std::vector<Patch> patchesOf(const QByteArray& bytes) {
    std::vector<Patch> patches;
    for (const QByteArray& line : bytes.split('\n')) {
        if (patches.size() >= kMaxRows)
            break;
        double v[7];
        int n = 0;
        for (const QByteArray& word : line.simplified().split(' ')) {
            if (n == 7 || word.isEmpty())
                break;
            const std::string_view text(word.constData(), static_cast<size_t>(word.size()));
            if (text == "nan" || text == "inf" || text == "-inf") {
                v[n++] = text == "nan" ? NAN : text == "inf" ? INFINITY : -INFINITY;
                continue;
            }
            double value = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (ec != std::errc() || end != text.data() + text.size())
                break;
            v[n++] = value;
        }
        if (n != 7)
            continue;
        Patch p;
        for (size_t c = 0; c < 4; ++c)
            p.cmyk[c] = v[c] / 2.55;
        p.lab = {v[4], v[5], v[6]};
        patches.push_back(p);
    }
    return patches;
}

bool finite(const Patch& p) {
    for (double v : p.cmyk)
        if (!std::isfinite(v))
            return false;
    for (double v : p.lab)
        if (!std::isfinite(v))
            return false;
    return true;
}

bool doubts(const Outcome& outcome) {
    for (const auto& r : outcome.results)
        if (r.kind == Kind::Misread || r.kind == Kind::StripShift || r.kind == Kind::Duplicate ||
            r.kind == Kind::Ramp)
            return true;
    for (const auto& j : outcome.rows)
        if (j.verdict != preflight::Verdict::Ok)
            return true;
    return false;
}

void checkOutcome(const std::vector<Patch>& patches, const Outcome& outcome) {
    check(outcome.rows.size() == patches.size(), "a judgement for every row");
    std::vector<bool> named(patches.size(), false);
    for (const auto& r : outcome.results)
        for (int row : r.rows) {
            check(row >= 0 && static_cast<size_t>(row) < patches.size(), "a result names rows that exist",
                  QString::number(row));
            if (r.kind != Kind::Unusable && r.kind != Kind::Sparse && r.kind != Kind::TooFew)
                named[static_cast<size_t>(row)] = true;
            if (r.kind == Kind::Unusable)
                check(!outcome.rows[static_cast<size_t>(row)].judged, "an unusable row is not judged");
        }
    for (size_t i = 0; i < patches.size(); ++i) {
        const auto& j = outcome.rows[i];
        if (!finite(patches[i])) {
            check(!j.judged && j.verdict == preflight::Verdict::Ok && !named[i],
                  "a value that is not a number gives no verdict", QString::number(i));
            continue;
        }
        if (j.judged) {
            check(std::isfinite(j.residual) && j.residual >= 0, "a judged row has a residual",
                  QString::number(j.residual));
            check(std::isfinite(j.predicted[0]) && std::isfinite(j.predicted[1]) &&
                      std::isfinite(j.predicted[2]),
                  "a judged row has a prediction");
        } else {
            check(j.verdict == preflight::Verdict::Ok || named[i], "a doubted row was judged or named");
        }
    }
}

} // namespace

void Misreads(const std::uint8_t* data, std::size_t size) {
    const std::vector<Patch> patches = patchesOf(bytesOf(data, size));
    const Outcome outcome = preflight::misread::CheckMisreads(patches);
    checkOutcome(patches, outcome);
    if (doubts(outcome) || patches.size() < 2)
        return;
    // The same chart in another row order: each row keeps its patch.
    std::vector<size_t> order(patches.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::uint64_t state = size * 0x9E3779B97F4A7C15ULL + (size ? data[0] : 0);
    for (size_t i = order.size() - 1; i > 0; --i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        std::swap(order[i], order[(state >> 33) % (i + 1)]);
    }
    std::vector<Patch> shuffled;
    for (size_t i : order)
        shuffled.push_back(patches[i]);
    const Outcome again = preflight::misread::CheckMisreads(shuffled);
    checkOutcome(shuffled, again);
    check(!doubts(again), "a clean chart stays clean when its rows are shuffled with their patches");
}

} // namespace lumetra::fuzz
