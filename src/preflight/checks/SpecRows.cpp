// The spec file: the rows the spec build copies from the optimized pane, from the first spectral
// field to the end of each row. The values are written as they stand; only the preview needs them
// as numbers.

#include "preflight/checks/Steps.h"

#include "builders/SpecFields.h"
#include "doc/SpectralBands.h"

#include <cmath>

namespace preflight {

// Exactly 100 lines already fails; the stop is reported and false returned.
bool checkSpecLineCount(PreflightReport& report, const LineList& optimized, const QString& file) {
    if (optimized.Count() > 100)
        return true;
    addStop(report, "line_count",
            QStringLiteral("%1 has only %2; the spec build needs more than 100.")
                .arg(capitalised(file), plural(optimized.Count(), "line", "lines")));
    return false;
}

// On -1 the stop is recorded and -1 is still returned, so the caller can tell there is no column
// to read from.
int findSpecColumn(PreflightReport& report, const LineList& optimized, const QString& file) {
    const int first = FirstSpecField(optimized);
    if (first < 0)
        addStop(
            report, "spec_column",
            QStringLiteral("%1 has no field name starting with SPEC on the line below BEGIN_DATA_FORMAT: the "
                           "build would stop.")
                .arg(capitalised(file)));
    return first;
}

SpecRows readSpecRows(PreflightReport& report, const LineList& optimized, const CgatsTable& table,
                      int first) {
    SpecRows found;
    found.formatFields = static_cast<int>(table.fieldNames.size());
    const colour::Xyz white = colour::WhitePoint(report.condition);
    int written = 0;
    QString scratch;
    // The builder's own range: BEGIN_DATA and END_DATA as whole lines (a missing start takes line 0).
    for (int r = table.beginData + 1; r <= table.endData - 1; ++r) {
        const FieldViews fields = SplitFields(optimized.view(r, scratch));
        // The row lacks even the first spectral field, so it gets no report row and no row number.
        if (fields.size() <= first)
            continue; // the build shows this row's failure itself and leaves it out
        PreflightRow row;
        // Numbers count only the rows kept, so they follow what the build writes, not the line
        // numbers.
        row.row = ++written;
        row.spectralLine = r;
        row.spectralId = idOf(table, fields);
        const int index = static_cast<int>(report.rows.size());
        // A format with no field names gives formatFields 0, which turns this check off.
        if (found.formatFields > 0 && fields.size() != found.formatFields)
            found.wrongCount.append(index);
        colour::Spectrum raw{};
        // All kBandCount values must lie at or after the first spectral field; extra fields beyond
        // them are ignored.
        const bool enough = fields.size() - first >= colour::kBandCount;
        bool ok = enough;
        // Stops at the first value that is not a finite number, leaving later bands unread.
        for (int i = 0; ok && i < colour::kBandCount; ++i) {
            const std::optional<double> v = ReadNumber(fields.at(first + i));
            ok = v && std::isfinite(*v);
            if (ok)
                raw[size_t(i)] = *v;
        }
        if (ok) {
            if (SpectralValuesOutOfRange(raw))
                found.outOfRange.append(index);
            row.reflectance = colour::NormalisedReflectance(raw);
            // Uses report.condition and its white point, so the condition must be set on the
            // report before this is called.
            row.labSpectra =
                colour::XyzToLab(colour::SpectrumToXyz(*row.reflectance, report.condition), white);
        } else {
            (enough ? found.unreadable : found.fewBands).append(index);
        }
        report.rows.append(std::move(row));
    }
    return found;
}

// Severities step down: a wrong field count is an error, unreadable values a warning, too few
// bands only information.
void checkSpecRows(PreflightReport& report, const SpecRows& rows, const QString& file) {
    if (!rows.wrongCount.isEmpty())
        addFinding(
            report, Severity::Error, "spec_rows",
            QStringLiteral("A field count other than the data format's %3 in %1 of %2 (line %4 first).")
                .arg(plural(rows.wrongCount.size(), "row", "rows"), file)
                .arg(rows.formatFields)
                .arg(report.rows.at(rows.wrongCount.front()).spectralLine),
            rows.wrongCount);
    if (!rows.unreadable.isEmpty())
        addFinding(report, Severity::Warning, "unreadable_values",
                   QStringLiteral("Spectral values that are not numbers in %1 of %2 (line %3 first).")
                       .arg(plural(rows.unreadable.size(), "row", "rows"), file)
                       .arg(report.rows.at(rows.unreadable.front()).spectralLine),
                   rows.unreadable);
    if (!rows.fewBands.isEmpty())
        addFinding(
            report, Severity::Info, "spec_rows",
            QStringLiteral("Fewer than %3 spectral values (%4 to %5 nm) in %1 of %2: no colour for them.")
                .arg(plural(rows.fewBands.size(), "row", "rows"), file)
                .arg(kSpectralBandCount)
                .arg(kSpectralFirstNm)
                .arg(kSpectralLastNm),
            rows.fewBands);
    warnOnSpectralRange(report, rows.outOfRange, file);
}

} // namespace preflight
