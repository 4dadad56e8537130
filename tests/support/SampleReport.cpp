/*
 * Builds synthetic preflight reports for tests. Each row gets a CMYK step, and a simple ink model
 * turns that into a reflectance spectrum. A rough RGB reading of the spectrum becomes L*a*b*
 * through LittleCMS, and the file's L*a*b* is shifted slightly from it. Recheck recomputes every
 * ΔE00, the summary and the severity marks, and rebuilds the colour-agreement findings.
 * ReversedReport and SpecReport start from CleanReport and change rows, then call Recheck again so
 * marks and summary match the changed rows.
 */
#include "SampleReport.h"

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace sample {
namespace {

// A logistic ramp: 0.5 at edge, with width setting how fast it rises. smoothStep(595, 580, 15) = 1
// / (1 + e^-1) ≈ 0.73.
double smoothStep(double x, double edge, double width) {
    return 1.0 / (1.0 + std::exp(-(x - edge) / width));
}

// Each ink multiplies the paper's reflectance by 1 − strength × coverage × its absorption curve,
// and black absorbs evenly. Full cyan at 700 nm gives about 0.88 × (1 − 0.92) ≈ 0.07.
colour::Spectrum reflectanceOf(const std::array<double, 4>& cmyk) {
    colour::Spectrum r{};
    for (int i = 0; i < colour::kBandCount; ++i) {
        const double nm = colour::kFirstBandNm + i * colour::kBandStepNm;
        const double cyan = smoothStep(nm, 580, 15);                    // absorbs red
        const double magenta = std::exp(-std::pow((nm - 540) / 45, 2)); // absorbs green
        const double yellow = 1 - smoothStep(nm, 500, 12);              // absorbs blue
        // The paper is 0.88, dipping towards the violet end: at 380 nm it is 0.88 − 0.04 × 0.98 ≈
        // 0.84.
        double v = 0.88 - 0.04 * (1 - smoothStep(nm, 420, 10));         // the paper
        v *= 1 - 0.92 * cmyk[0] / 100 * cyan;
        v *= 1 - 0.9 * cmyk[1] / 100 * magenta;
        v *= 1 - 0.9 * cmyk[2] / 100 * yellow;
        v *= 1 - 0.93 * cmyk[3] / 100;
        // The floor keeps every band above zero, even under full coverage of all four inks.
        r[i] = std::max(0.005, v);
    }
    return r;
}

// Averages the bands whose wavelength lies between fromNm and toNm inclusive. The callers' ranges
// each contain bands.
double bandMean(const colour::Spectrum& r, int fromNm, int toNm) {
    double sum = 0;
    int n = 0;
    for (int i = 0; i < colour::kBandCount; ++i) {
        const int nm = colour::kFirstBandNm + i * colour::kBandStepNm;
        if (nm >= fromNm && nm <= toNm) {
            sum += r[i];
            ++n;
        }
    }
    return sum / n;
}

// Not colorimetry, only a plausible colour for a spectrum: its three broad bands taken as
// linear sRGB, then to L*a*b* (D50) through LittleCMS.
colour::Lab labOf(const colour::Spectrum& r) {
    // The transform is created on the first call and kept for the rest of the run. The profiles
    // can be closed once the transform holds what it needs.
    static const cmsHTRANSFORM toLab = [] {
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
        cmsHTRANSFORM t =
            cmsCreateTransform(srgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
        cmsCloseProfile(srgb);
        cmsCloseProfile(lab);
        return t;
    }();
    // Dividing by 0.88 makes bare paper linear 1, which is white, before the sRGB curve: 0.44
    // becomes 0.5, then about 0.735.
    auto encode = [](double linear) {
        linear = std::clamp(linear / 0.88, 0.0, 1.0);
        return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    };
    // The red, green and blue channels are the means over 600–700, 500–580 and 400–480 nm.
    const double rgb[3] = {encode(bandMean(r, 600, 700)), encode(bandMean(r, 500, 580)),
                           encode(bandMean(r, 400, 480))};
    cmsCIELab out;
    cmsDoTransform(toLab, rgb, &out, 1);
    return {out.L, out.a, out.b};
}

double deltaE00(const colour::Lab& a, const colour::Lab& b) {
    const cmsCIELab x{a.L, a.a, a.b};
    const cmsCIELab y{b.L, b.a, b.b};
    // CIEDE2000 with all three weighting factors at 1.
    return cmsCIE2000DeltaE(&x, &y, 1, 1, 1);
}

} // namespace

void Recheck(preflight::PreflightReport& report) {
    // Findings marked Info survive. All others are dropped and rebuilt below from the current
    // rows.
    report.findings.erase(
        std::remove_if(report.findings.begin(), report.findings.end(),
                       [](const preflight::Finding& f) { return f.severity != preflight::Severity::Info; }),
        report.findings.end());
    std::vector<double> all;
    QList<int> errors, warnings;
    for (int i = 0; i < report.rows.size(); ++i) {
        preflight::PreflightRow& row = report.rows[i];
        row.worst = preflight::Severity::Info;
        // A row lacking either value loses its ΔE00, stays unmarked and is left out of the
        // summary.
        if (!row.labFile || !row.labSpectra) {
            row.dE00.reset();
            continue;
        }
        row.dE00 = deltaE00(*row.labFile, *row.labSpectra);
        all.push_back(*row.dE00);
        // Above 3 is an error and above 1.5 a warning: exactly 3 is a warning, and exactly 1.5 is
        // unmarked.
        if (*row.dE00 > 3) {
            row.worst = preflight::Severity::Error;
            errors.append(i);
        } else if (*row.dE00 > 1.5) {
            row.worst = preflight::Severity::Warning;
            warnings.append(i);
        }
    }
    // Reset first, so a report without any pair keeps an empty summary.
    report.dE00 = {};
    if (!all.empty()) {
        std::vector<double> sorted = all;
        std::sort(sorted.begin(), sorted.end());
        double sum = 0;
        for (double v : all)
            sum += v;
        report.dE00.count = static_cast<int>(all.size());
        report.dE00.mean = sum / all.size();
        // A nearest-rank 95th percentile at index ceil(0.95 n) − 1. For 10 values ceil(9.5) = 10
        // gives index 9, the largest; for 1 value it gives index 0.
        report.dE00.p95 =
            sorted[std::min(sorted.size() - 1, static_cast<size_t>(std::ceil(0.95 * sorted.size())) - 1)];
        report.dE00.max = sorted.back();
    }
    if (!errors.isEmpty())
        report.findings.append(
            {preflight::Severity::Error,
             QStringLiteral("%1 of %2 pairs differ by more than ΔE00 3 (first: row %3): the "
                            "L*a*b* rows may not follow the spectral rows")
                 .arg(errors.size())
                 .arg(all.size())
                 .arg(report.rows[errors.first()].row),
             errors, false, QStringLiteral("colour_agreement")});
    if (!warnings.isEmpty())
        report.findings.append({preflight::Severity::Warning,
                                QStringLiteral("%1 pairs differ by ΔE00 1.5 to 3").arg(warnings.size()),
                                warnings, false, QStringLiteral("colour_agreement")});
}

preflight::PreflightReport CleanReport(int rows) {
    preflight::PreflightReport report;
    report.kind = preflight::PreflightReport::Kind::Smoothing;
    const int headerLines = 20;
    report.files = {{QStringLiteral("Standard_spectral.txt"), rows + headerLines + 1, rows, rows, 512345},
                    {QStringLiteral("Standard_lab.txt"), rows + headerLines + 1, rows, rows, 98765}};
    report.rows.reserve(rows);
    const double steps[] = {0, 10, 25, 40, 55, 70, 85, 100};
    for (int i = 0; i < rows; ++i) {
        preflight::PreflightRow row;
        row.row = i + 1;
        row.spectralLine = headerLines + i;
        row.labLine = headerLines + i;
        row.spectralId = QString::number(i + 1);
        row.labId = QString::number(i + 1);
        row.patch = i;
        // Cyan cycles through the eight steps row by row, magenta every 8 rows, yellow every 64,
        // and black every 512 through the first four steps times 0.6. Row 73 gives (10, 10, 10,
        // 0).
        row.cmyk = std::array<double, 4>{steps[i % 8], steps[(i / 8) % 8], steps[(i / 64) % 8],
                                         steps[(i / 512) % 4] * 0.6};
        row.reflectance = reflectanceOf(*row.cmyk);
        row.labSpectra = labOf(*row.reflectance);
        // The file's values a little off, as a real measurement and its export would be.
        const double wobble = 0.015 * std::sin(i * 0.7);
        row.labFile = colour::Lab{row.labSpectra->L + wobble, row.labSpectra->a - wobble,
                                  row.labSpectra->b + 0.5 * wobble};
        report.rows.append(std::move(row));
    }
    Recheck(report);
    return report;
}

// Swaps the L*a*b* side (value, ID and line) between row i and row n − 1 − i. With an odd count
// the middle row keeps its own.
preflight::PreflightReport ReversedReport(int rows) {
    preflight::PreflightReport report = CleanReport(rows);
    const int n = static_cast<int>(report.rows.size());
    for (int i = 0; i < n / 2; ++i) {
        std::swap(report.rows[i].labFile, report.rows[n - 1 - i].labFile);
        std::swap(report.rows[i].labId, report.rows[n - 1 - i].labId);
        std::swap(report.rows[i].labLine, report.rows[n - 1 - i].labLine);
    }
    Recheck(report);
    return report;
}

// With the L*a*b* side removed, Recheck finds no pairs. Every row loses its ΔE00, the summary
// stays empty and no colour finding is added.
preflight::PreflightReport SpecReport(int rows) {
    preflight::PreflightReport report = CleanReport(rows);
    report.kind = preflight::PreflightReport::Kind::Spec;
    report.files = {{QStringLiteral("Standard_optimized.txt"), rows + 21, rows, rows, 400000}};
    for (preflight::PreflightRow& row : report.rows) {
        row.labFile.reset();
        row.labLine = -1;
        row.labId.clear();
        row.cmyk.reset();
        row.patch = -1;
    }
    Recheck(report);
    return report;
}

} // namespace sample
