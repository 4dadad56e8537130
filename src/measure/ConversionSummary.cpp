/*
 * Builds the plain-text report of a Conversion that the user sees. It uses one header line, a note
 * line per note and a "warning: " line per warning, with every line ending in a newline. The
 * header line omits the band part when there are no spectra and omits the L*a*b* part when
 * labSource is empty.
 */
#include "measure/ConversionSummary.h"

#include "doc/FileName.h"

namespace measure {

namespace {

// Six significant digits in 'g' form, so 380.0 prints as "380" and 3.3333333 prints as "3.33333",
// and whole wavelengths never show a trailing ".0".
QString nm(double value) {
    return QString::number(value, 'g', 6);
}

} // namespace

QString ConversionSummary(const Conversion& c, const QString& exportPath) {
    QString text = QStringLiteral("%1: %2 rows").arg(FileNameWithoutFolder(exportPath)).arg(c.rows);
    // An empty scale means the export had no spectra, so the band range and step are left out.
    if (!c.scale.isEmpty())
        text += QStringLiteral(", bands %1–%2 nm every %3 nm (%4)")
                    .arg(nm(c.firstNm), nm(c.lastNm), nm(c.stepNm), c.scale);
    text += QStringLiteral(", condition %1").arg(ConditionName(c.condition.m));
    if (!c.condition.from.isEmpty())
        text += QStringLiteral(" from %1").arg(c.condition.from);
    if (!c.labSource.isEmpty())
        text += c.labSource == QLatin1String("file")
                    ? QStringLiteral(", L*a*b* from the file")
                    : QStringLiteral(", L*a*b* computed from the spectra (D50/2°)");
    // Any order other than "sample_id" is reported as file order.
    text += c.order == QLatin1String("sample_id") ? QStringLiteral(", rows in SAMPLE_ID order\n")
                                                  : QStringLiteral(", rows in file order\n");
    // Notes come before warnings and carry no prefix.
    for (const QString& n : c.notes)
        text += n + u'\n';
    for (const QString& w : c.warnings)
        text += QStringLiteral("warning: %1\n").arg(w);
    return text;
}

} // namespace measure
