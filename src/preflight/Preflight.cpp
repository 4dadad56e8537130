// The preflight judges the rows a build is about to write, before anything is saved: it pairs the
// rows exactly as the smoothing builder does (ForEachSmoothingRow), recomputes L*a*b* from each
// spectrum and compares it with the L*a*b* file, and checks markers, counts and the swatch. Each
// step lives in checks/; the order of the calls below is the order of the findings.

#include "preflight/Preflight.h"

#include "builders/Build.h"
#include "form/FormState.h"
#include "preflight/checks/Steps.h"

#include <algorithm>

namespace preflight {

namespace {

// Each step appends its findings to report as it runs, so the call order is the order of the
// findings. The order also carries data: chooseCondition reads labFile and reflectance from
// report.rows and fills each row's labSpectra and dE00, which checkColourMatch,
// warnOnColourAgreement and checkMisreads rely on.
PreflightReport smoothingPreflight(const SmoothingInput& in, std::optional<colour::Condition> chosen) {
    PreflightReport report;
    report.kind = PreflightReport::Kind::Smoothing;
    const SmoothingFiles files(in);
    report.files = {summaryOf(in.spectralName, in.spectralPath, in.spectral, files.spectral),
                    summaryOf(in.labName, in.labPath, in.lab, files.lab)};

    checkPatchCounts(report, files);
    checkMarkers(report, files.lab, files.labFile);
    checkDeclaredSets(report, files.lab, files.labFile, in.boxMax);
    checkDeclaredSets(report, files.spectral, files.spectralFile, in.boxMax);
    checkDataStart(report, files);
    // The swatch is loaded before pairing because pairRows takes it, and checkMissingPatches,
    // warnOnSwatchPatches and warnOnUnusedPatches later read both the swatch and the pairing.
    const SwatchChoice swatch = loadSwatch(report, in);
    const PairedRows paired = pairRows(report, files, swatch);
    const ConditionFit fit = chooseCondition(report, chosen);

    checkPairing(report, files, paired);
    checkMissingPatches(report, swatch, paired);
    checkColourMatch(report, files, fit);
    checkSwatchOrder(report, swatch, in.scrambled, fit);
    warnOnColourAgreement(report, files, fit);
    checkDeclaredConditions(report, files);
    warnOnSwatchPatches(report, swatch, paired);
    warnOnSpectralRange(report, paired.spectraOutOfRange, files.spectralFile);
    warnOnUnusedPatches(report, swatch, paired);
    // This step comes last because, for a row without an L*a*b* file value, it falls back to the
    // labSpectra that chooseCondition filled.
    checkMisreads(report);
    return report;
}

// The spec path has no L*a*b* pair to fit a condition to, so the report keeps the first of
// AllConditions, the same default chooseCondition uses. Both early returns leave a report holding
// only the findings made so far, with no rows read.
PreflightReport specPreflight(const LineList& optimized, const QString& name, const QString& path = {}) {
    PreflightReport report;
    report.kind = PreflightReport::Kind::Spec;
    report.condition = colour::AllConditions().front();
    const QString file = quoted(name, QStringLiteral("optimized file"));
    const CgatsTable table = ReadCgatsTable(optimized);
    report.files = {summaryOf(name, path, optimized, table)};

    if (!checkSpecLineCount(report, optimized, file))
        return report;
    checkMarkers(report, table, file);
    checkDeclaredSets(report, table, file, 10000);
    // A negative index means no spec column was found, so the rows below could not be read.
    const int first = findSpecColumn(report, optimized, file);
    if (first < 0)
        return report;
    const SpecRows rows = readSpecRows(report, optimized, table, first);
    summarise(report);
    checkSpecRows(report, rows, file);
    return report;
}

} // namespace

PreflightReport SmoothingPreflight(const FormState& form, std::optional<colour::Condition> condition) {
    // The braces fill SmoothingInput by position, so this order must follow its members: spectral
    // lines, L*a*b* lines, their names, the two patch counts, the box maximum, the scrambled flag
    // and the two source paths.
    const SmoothingInput in{
        form.memoInput.Lines,        form.memoCGATSLab.Lines,          form.labelMeasurementFileName.Text,
        form.labelLabFileName.Text,  form.NumberBoxPatches.Text(),     form.NumberBoxPatchesLab.Text(),
        form.NumberBoxPatches.Max,   form.cbScrambledSwatch.IsChecked, form.memoInput.SourcePath,
        form.memoCGATSLab.SourcePath};
    return smoothingPreflight(in, condition);
}

PreflightReport SpecPreflight(const FormState& form) {
    return specPreflight(form.memoOptimized.Lines, form.LabelOptimizedFileName.Text,
                         form.memoOptimized.SourcePath);
}

PreflightReport SpecPreflight(const LineList& optimized, const QString& name) {
    return specPreflight(optimized, name);
}

const BuildGate& Gate() {
    // The gate is built once, on the first call, and shared after that. Both lambdas return only
    // error texts, so warnings and notes never make the gate ask. The smoothing lambda passes no
    // condition, so the best-fitting one is chosen.
    static const BuildGate gate{[](const FormState& form) { return ErrorTexts(SmoothingPreflight(form)); },
                                [](const LineList& optimized, const QString& name) {
                                    return ErrorTexts(SpecPreflight(optimized, name));
                                }};
    return gate;
}

QStringList ErrorTexts(const PreflightReport& report) {
    QStringList texts;
    for (const Finding& f : report.findings)
        if (f.severity == Severity::Error)
            texts.append(f.text);
    return texts;
}

bool BuildWouldStop(const PreflightReport& report) {
    return std::any_of(report.findings.begin(), report.findings.end(),
                       [](const Finding& f) { return f.stopsBuild; });
}

QString StatusText(const PreflightReport& report) {
    // Example: 1617 rows with a mean ΔE00 of 0.01, files declaring M1 and two warnings give
    // "Preflight: 1617 rows, ΔE00 0.01 mean (M1, D50/2°) — 2 problems". The ΔE00 part appears only
    // when some pair has a ΔE00, and Info findings never count as problems.
    QString text = QStringLiteral("Preflight: %1").arg(plural(report.rows.size(), "row", "rows"));
    if (report.dE00.count > 0)
        text += QStringLiteral(", ΔE00 %1 mean (%2%3)")
                    .arg(number(report.dE00.mean, 2),
                         report.measurement.isEmpty() ? QString() : report.measurement + QStringLiteral(", "),
                         colour::ConditionName(report.condition));
    const int problems = report.count(Severity::Error) + report.count(Severity::Warning);
    if (problems > 0)
        text += QStringLiteral(" — %1").arg(plural(problems, "problem", "problems"));
    return text;
}

} // namespace preflight
