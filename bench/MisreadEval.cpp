// Measures the misread check on charts of tools/make_misread_charts.py: per chart size and noise,
// the false alarms on clean charts and the share of injected misreads found, by their size in
// ΔE00 and by kind. Not a benchmark of speed (that is MisreadBench.cpp).
//
//     python3 tools/make_misread_charts.py charts.txt && lumetra_misread_eval charts.txt

#include "colour/Colour.h"
#include "preflight/MisreadCheck.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using preflight::misread::Kind;

// Totals for one pair of chart name and noise, summed over all trials of that pair.
struct Tally {
    int charts = 0, cleanCharts = 0, cleanChartsWithFinding = 0;
    // Rows labelled clean on charts with no injected fault, and how many of them the check
    // flagged.
    long cleanRows = 0, cleanFlagged = 0;                        // on clean charts
    // Rows labelled clean on faulty charts, counted separately to show flags spilling onto nearby
    // clean rows.
    long spillRows = 0, spillFlagged = 0;                        // clean rows of faulty charts
    // Each pair holds found first and total second. The keys are size bins or row labels.
    std::map<std::string, std::pair<long, long>> bySize, byKind; // found, total
    // strips counts faulty charts that contain a "shift" row. stripsNamed counts those where a
    // StripShift result covers at least one such row.
    int strips = 0, stripsNamed = 0;
    // ΔE00 between the read and the true L*a*b* of each clean row on clean charts.
    std::vector<double> noise;
};

// Lower bounds are inclusive. For example, 3.0 falls in "3-5" and 10.0 in ">=10".
std::string sizeBin(double dE) {
    if (dE < 1)
        return "<1";
    if (dE < 3)
        return "1-3";
    if (dE < 5)
        return "3-5";
    if (dE < 10)
        return "5-10";
    return ">=10";
}

// Takes the vector by value, so sorting leaves the caller's data alone.
double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    // Truncates the rank. With 10 values, p = 0.99 picks index 8 and p = 0.5 picks index 4.
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

// Returns "-" when there is nothing to divide by. For example, 3 of 40 becomes "7.5% (3/40)".
std::string share(long found, long total) {
    if (total == 0)
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%% (%ld/%ld)",
                  100.0 * static_cast<double>(found) / static_cast<double>(total), found, total);
    return text;
}

} // namespace

int main(int argc, char** argv) {
    // Exit status 2 means bad usage, and 1 (below) means a malformed input file.
    if (argc != 2) {
        std::cerr << "usage: lumetra_misread_eval CHARTS.txt (from tools/make_misread_charts.py)\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    std::map<std::pair<std::string, std::string>, Tally> tallies;
    std::vector<std::string> order;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream head(line);
        std::string word, name, noise;
        int trial = 0, faulty = 0, rows = 0;
        // Each chart starts with a line of the form chart NAME TRIAL NOISE FAULTY ROWS, followed
        // by ROWS patch lines.
        if (!(head >> word >> name >> trial >> noise >> faulty >> rows) || word != "chart") {
            std::cerr << "not a chart line: " << line << "\n";
            return 1;
        }
        // Keeps chart names in the order they first appear, which sets the order of the printed
        // table rows.
        if (std::find(order.begin(), order.end(), name) == order.end())
            order.push_back(name);
        std::vector<preflight::misread::Patch> patches(static_cast<size_t>(rows));
        std::vector<colour::Lab> truth(static_cast<size_t>(rows));
        std::vector<std::string> labels(static_cast<size_t>(rows));
        // Each row line holds C M Y K, the read L a b, the true L a b and a label such as "clean"
        // or "shift".
        for (int i = 0; i < rows; ++i) {
            std::getline(in, line);
            std::istringstream row(line);
            auto& p = patches[static_cast<size_t>(i)];
            auto& t = truth[static_cast<size_t>(i)];
            row >> p.cmyk[0] >> p.cmyk[1] >> p.cmyk[2] >> p.cmyk[3] >> p.lab[0] >> p.lab[1] >> p.lab[2] >>
                t.L >> t.a >> t.b >> labels[static_cast<size_t>(i)];
        }
        // The check sees only CMYK and the read values. The true values are used only to score it.
        const preflight::misread::Outcome outcome = preflight::misread::CheckMisreads(patches);
        std::vector<bool> flagged(static_cast<size_t>(rows), false);
        bool anyFinding = false;
        for (const auto& r : outcome.results) {
            if (!faulty && std::getenv("MISREAD_EVAL_DEBUG"))
                std::fprintf(stderr, "%s %s clean: kind %d, %zu rows\n", name.c_str(), noise.c_str(),
                             int(r.kind), r.rows.size());
            // These three kinds flag no rows, and they count as a finding only when they are not
            // quiet.
            if (r.kind == Kind::Sparse || r.kind == Kind::TooFew || r.kind == Kind::Unusable) {
                anyFinding |= !r.quiet;
                continue;
            }
            // Every other kind counts as a finding and flags all of its rows.
            anyFinding = true;
            for (int row : r.rows)
                flagged[static_cast<size_t>(row)] = true;
        }
        Tally& t = tallies[{name, noise}];
        ++t.charts;
        if (!faulty) {
            ++t.cleanCharts;
            // The bool adds 0 or 1.
            t.cleanChartsWithFinding += anyFinding;
        }
        bool stripSeen = false, stripNamed = false;
        for (int i = 0; i < rows; ++i) {
            const auto& p = patches[static_cast<size_t>(i)];
            const std::string& label = labels[static_cast<size_t>(i)];
            const bool f = flagged[static_cast<size_t>(i)];
            if (label == "clean") {
                if (!faulty) {
                    ++t.cleanRows;
                    t.cleanFlagged += f;
                    if (f && std::getenv("MISREAD_EVAL_DEBUG"))
                        std::fprintf(stderr, "FA %s %s %.0f %.0f %.0f %.0f L %.1f res %.2f scale %.2f\n",
                                     name.c_str(), noise.c_str(), p.cmyk[0], p.cmyk[1], p.cmyk[2], p.cmyk[3],
                                     p.lab[0], outcome.rows[size_t(i)].residual, outcome.scale);
                    t.noise.push_back(
                        colour::DeltaE00({p.lab[0], p.lab[1], p.lab[2]}, truth[static_cast<size_t>(i)]));
                } else {
                    ++t.spillRows;
                    t.spillFlagged += f;
                }
                continue;
            }
            // The size of an injected misread is its ΔE00 from the true value, and that size picks
            // its bin.
            const double size =
                colour::DeltaE00({p.lab[0], p.lab[1], p.lab[2]}, truth[static_cast<size_t>(i)]);
            auto& bin = t.bySize[sizeBin(size)];
            bin.first += f;
            ++bin.second;
            auto& kind = t.byKind[label];
            kind.first += f;
            ++kind.second;
            // A "shift" row marks this chart for the strip tally below.
            if (label == "shift")
                stripSeen = true;
        }
        if (stripSeen) {
            ++t.strips;
            for (const auto& r : outcome.results)
                if (r.kind == Kind::StripShift)
                    for (int row : r.rows)
                        stripNamed |= labels[static_cast<size_t>(row)] == "shift";
            t.stripsNamed += stripNamed;
        }
    }

    // Prints one table per noise name. Tallies under any other noise name are never printed.
    for (const char* noise : {"reference", "instrument"}) {
        std::printf("\nnoise: %s\n", noise);
        std::printf(
            "| chart | rows | read noise dE00 median / p99 | clean charts with a finding | false alarms, "
            "clean "
            "charts | false alarms, faulty charts | found <1 | 1-3 | 3-5 | 5-10 | >=10 | strips named |\n");
        std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|\n");
        for (const std::string& name : order) {
            const auto it = tallies.find({name, noise});
            if (it == tallies.end())
                continue;
            Tally& t = it->second;
            // Uses operator[], so a size bin that was never filled is created empty and shows as
            // "-".
            const auto bin = [&](const char* b) {
                const auto& v = t.bySize[b];
                return share(v.first, v.second);
            };
            std::printf(
                "| %s | %ld | %.2f / %.2f | %d of %d | %s | %s | %s | %s | %s | %s | %s | %d of %d |\n",
                name.c_str(), t.cleanCharts ? t.cleanRows / t.cleanCharts : 0, percentile(t.noise, 0.5),
                percentile(t.noise, 0.99), t.cleanChartsWithFinding, t.cleanCharts,
                share(t.cleanFlagged, t.cleanRows).c_str(), share(t.spillFlagged, t.spillRows).c_str(),
                bin("<1").c_str(), bin("1-3").c_str(), bin("3-5").c_str(), bin("5-10").c_str(),
                bin(">=10").c_str(), t.stripsNamed, t.strips);
        }
        std::printf("\nby kind (%s): ", noise);
        // Sums each label across all chart names for this noise.
        std::map<std::string, std::pair<long, long>> kinds;
        for (const auto& [key, t] : tallies)
            if (key.second == noise)
                for (const auto& [k, v] : t.byKind) {
                    kinds[k].first += v.first;
                    kinds[k].second += v.second;
                }
        for (const auto& [k, v] : kinds)
            std::printf("%s %s; ", k.c_str(), share(v.first, v.second).c_str());
        std::printf("\n");
    }
    return 0;
}
