/*
 * Turns preflight values into the fixed texts the window and the PDF show: numbers go through
 * Number with a full stop and fixed decimals, absent values and negative indices become a dash,
 * and enums become fixed English words. RowDescription assembles a row's lines from these helpers,
 * choosing them by report kind and by whether the misread check judged the row. DeltaSummaryText
 * condenses the ΔE00 statistics into one line.
 */
#include "report/ReportText.h"

namespace report {

namespace {
const QString kNone = QStringLiteral("—");
}

QString Number(double value, int decimals) {
    // QString::number ignores the locale: always a full stop.
    QString text = QString::number(value, 'f', decimals);
    // A rounded negative zero holds only its sign, the point and zeros, so its zero count is the
    // size minus two (minus one with no decimals). For example, -0.004 at 2 decimals gives
    // "-0.00": 3 zeros against 5 - 2, so the sign goes and "0.00" remains. "-10.00" has 3 zeros
    // against 4 and keeps its sign.
    if (text.startsWith(u'-') && text.count(u'0') == text.size() - (decimals > 0 ? 2 : 1))
        text.remove(0, 1);
    return text;
}

QString ConditionText(colour::Condition condition) {
    return colour::ConditionName(condition);
}

QString SeverityText(preflight::Severity severity) {
    switch (severity) {
    case preflight::Severity::Error:
        return QStringLiteral("Error");
    case preflight::Severity::Warning:
        return QStringLiteral("Warning");
    case preflight::Severity::Info:
        // Info, like any value the switch does not list, ends up as "Note".
        break;
    }
    return QStringLiteral("Note");
}

QString IndexText(int index) {
    // Any negative index, not only -1, gives the dash.
    return index < 0 ? kNone : QString::number(index);
}

QString LabText(const std::optional<colour::Lab>& lab) {
    if (!lab)
        return kNone;
    return QStringLiteral("%1 %2 %3").arg(Number(lab->L), Number(lab->a), Number(lab->b));
}

QString CmykText(const std::optional<std::array<double, 4>>& cmyk) {
    if (!cmyk)
        return kNone;
    const auto& v = *cmyk;
    return QStringLiteral("%1 %2 %3 %4").arg(Number(v[0]), Number(v[1]), Number(v[2]), Number(v[3]));
}

QString DeltaText(const std::optional<double>& dE00) {
    return dE00 ? Number(*dE00) : kNone;
}

QString VerdictText(preflight::Verdict verdict) {
    switch (verdict) {
    case preflight::Verdict::Suspect:
        return QStringLiteral("suspect");
    case preflight::Verdict::Misread:
        return QStringLiteral("misread");
    case preflight::Verdict::Ok:
        break;
    }
    return QStringLiteral("ok");
}

namespace {
QString idText(const QString& id) {
    return id.isEmpty() ? kNone : id;
}
} // namespace

QString RowDescription(const preflight::PreflightRow& row, preflight::PreflightReport::Kind kind) {
    // A spec report names its first line Optimized and leaves out the L*a*b* file line, the file's
    // L*a*b* and the ΔE00.
    const bool spec = kind == preflight::PreflightReport::Kind::Spec;
    QStringList lines;
    lines << QStringLiteral("Row %1, patch %2").arg(row.row).arg(IndexText(row.patch));
    lines << QStringLiteral("%1 line %2, SAMPLE_ID %3")
                 .arg(spec ? QStringLiteral("Optimized") : QStringLiteral("Spectral"),
                      IndexText(row.spectralLine), idText(row.spectralId));
    if (!spec)
        lines
            << QStringLiteral("L*a*b* line %1, SAMPLE_ID %2").arg(IndexText(row.labLine), idText(row.labId));
    // In a spec report the CMYK line appears only when there are CMYK values. In other reports it
    // is always there, with a dash when they are absent.
    if (row.cmyk || !spec)
        lines << QStringLiteral("CMYK %: %1").arg(CmykText(row.cmyk));
    if (!spec)
        lines << QStringLiteral("L*a*b* file: %1").arg(LabText(row.labFile));
    lines << QStringLiteral("L*a*b* from spectrum: %1").arg(LabText(row.labSpectra));
    if (!spec)
        lines << QStringLiteral("ΔE00: %1").arg(DeltaText(row.dE00));
    // A ΔE00 to the neighbours means the check judged the row, so the prediction and the verdict
    // appear together. Without it, only a verdict other than Ok is reported.
    if (row.dENeighbours) {
        lines << QStringLiteral("Neighbours predict: %1").arg(LabText(row.predicted));
        lines << QStringLiteral("ΔE00 to neighbours: %1 (%2)")
                     .arg(DeltaText(row.dENeighbours), VerdictText(row.verdict));
    } else if (row.verdict != preflight::Verdict::Ok) {
        lines << QStringLiteral("Misread check: %1").arg(VerdictText(row.verdict));
    }
    return lines.join(u'\n');
}

QString DeltaSummaryText(const preflight::DeltaSummary& s) {
    // A zero or negative count gets a fixed sentence instead of a mean, percentile and maximum
    // over nothing.
    if (s.count <= 0)
        return QStringLiteral("ΔE00: no pairs to compare");
    return QStringLiteral("ΔE00 over %1 pairs: mean %2, 95th percentile %3, max %4")
        .arg(s.count)
        .arg(Number(s.mean), Number(s.p95), Number(s.max));
}

} // namespace report
