// Value ranges: spectral values a reflectance cannot have. Found while the rows are read, where
// the values are still on the file's own scale (SpectralValuesOutOfRange); told here.

#include "preflight/checks/Steps.h"

namespace preflight {

void warnOnSpectralRange(PreflightReport& report, const QList<int>& rows, const QString& file) {
    if (!rows.isEmpty())
        addFinding(report, Severity::Warning, "value_range",
                   QStringLiteral("Spectral values outside 0–1.5 (0–150 %) in %1 of %2: %3.")
                       .arg(plural(rows.size(), "row", "rows"), file, rowList(report.rows, rows)),
                   rows);
}

} // namespace preflight
