// Wording, report and reading helpers the preflight's steps share.

#include "preflight/checks/Steps.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace preflight {

namespace {

constexpr int kListed = 5; // rows or lines named in one finding

// Takes the values by copy, sorts them and interpolates linearly at position 0.95·(n−1). With 11
// values the position is 9.5, halfway between the 10th and 11th sorted values; an empty list gives
// 0.
double percentile95(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const double at = 0.95 * static_cast<double>(values.size() - 1);
    const size_t low = static_cast<size_t>(std::floor(at));
    // Clamped so a single value (position 0) reads index 0 twice instead of running past the end.
    const size_t high = std::min(values.size() - 1, low + 1);
    return values[low] + (values[high] - values[low]) * (at - static_cast<double>(low));
}

} // namespace

// in keeps a reference to the input, which must outlive this object; both tables are parsed once,
// here.
SmoothingFiles::SmoothingFiles(const SmoothingInput& input)
    : in(input), spectral(ReadCgatsTable(input.spectral)), lab(ReadCgatsTable(input.lab)),
      spectralFile(quoted(input.spectralName, QStringLiteral("spectral file"))),
      labFile(quoted(input.labName, QStringLiteral("L*a*b* file"))) {}

QString quoted(const QString& name, const QString& what) {
    return name.isEmpty() ? QStringLiteral("the %1").arg(what)
                          : QStringLiteral("the %1 \"%2\"").arg(what, name);
}

QString capitalised(QString text) {
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

QString plural(qsizetype n, const char* one, const char* many) {
    // Only exactly 1 takes the singular, so 0 gives "0 rows".
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

QString number(double value, int decimals) {
    return QString::number(value, 'f', decimals);
}

// Shows the rows' own numbers, not their report indices, at most kListed of them, then a count of
// the rest.
QString rowList(const QList<PreflightRow>& rows, const QList<int>& indices) {
    QStringList shown;
    for (int i = 0; i < indices.size() && i < kListed; ++i)
        shown.append(QString::number(rows.at(indices.at(i)).row));
    QString text =
        (indices.size() == 1 ? QStringLiteral("row ") : QStringLiteral("rows ")) + shown.join(u", ");
    if (indices.size() > kListed)
        text += QStringLiteral(" and %1 more").arg(indices.size() - kListed);
    return text;
}

// Resolves against the process's current directory and removes "." and ".." parts.
QString fullPath(const QString& path) {
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

// A row's worst severity is only ever raised, relying on a worse Severity comparing greater. Every
// index must be a valid position in report.rows.
void addFinding(PreflightReport& report, Severity severity, const QString& kind, const QString& text,
                const QList<int>& rows) {
    for (int i : rows) {
        Severity& worst = report.rows[i].worst;
        worst = std::max(worst, severity);
    }
    report.findings.append(Finding{severity, text, rows, false, kind});
}

void addStop(PreflightReport& report, const QString& kind, const QString& text) {
    addFinding(report, Severity::Error, kind, text);
    // Marks the finding just appended, so nothing may be appended between the two calls.
    report.findings.last().stopsBuild = true;
}

// NUMBER_OF_SETS becomes -1 when undeclared; the byte size is filled only when the path names an
// existing regular file.
FileSummary summaryOf(const QString& name, const QString& path, const LineList& lines,
                      const CgatsTable& table) {
    FileSummary summary{name, lines.Count(), static_cast<int>(table.rows.size()),
                        table.numberOfSets.value_or(-1)};
    if (const QFileInfo file(path); !path.isEmpty() && file.isFile())
        summary.bytes = file.size();
    return summary;
}

void summarise(PreflightReport& report) {
    std::vector<double> all;
    for (const PreflightRow& row : report.rows)
        if (row.dE00)
            all.push_back(*row.dE00);
    report.dE00.count = static_cast<int>(all.size());
    // With no ΔE00 at all, only the count is set and mean, max and p95 keep their earlier values.
    if (all.empty())
        return;
    report.dE00.mean = std::accumulate(all.begin(), all.end(), 0.0) / static_cast<double>(all.size());
    report.dE00.max = *std::max_element(all.begin(), all.end());
    report.dE00.p95 = percentile95(all);
}

QList<int> rowsAbove(const PreflightReport& report, double low, double high) {
    QList<int> found;
    for (int i = 0; i < report.rows.size(); ++i)
        if (report.rows.at(i).dE00 && *report.rows.at(i).dE00 > low && *report.rows.at(i).dE00 <= high)
            found.append(i);
    // Stable, so rows with equal ΔE00 keep their order in the file.
    std::stable_sort(found.begin(), found.end(),
                     [&](int a, int b) { return *report.rows.at(a).dE00 > *report.rows.at(b).dE00; });
    return found;
}

// No averaging for an even count: the upper middle value is taken, so {1, 2, 3, 4} gives 3.
double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    const auto mid = values.begin() + values.size() / 2;
    std::nth_element(values.begin(), mid, values.end());
    return *mid;
}

QList<int> valueColumns(const CgatsTable& table, const QStringList& names) {
    QList<int> columns;
    for (int i = 0; i < names.size(); ++i) {
        const int at = table.column(names.at(i));
        // A name not found falls back to its position plus one. With LAB_A missing, column 2 is
        // used whatever the format says.
        columns.append(at >= 0 ? at : i + 1);
    }
    return columns;
}

// out must hold one slot per column. On false, the values before the failing column may already
// have been written.
bool readValues(const FieldViews& fields, const QList<int>& columns, double* out) {
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i) >= fields.size())
            return false;
        const std::optional<double> v = ReadNumber(fields.at(columns.at(i)));
        if (!v || !std::isfinite(*v))
            return false;
        out[i] = *v;
    }
    return true;
}

QString idOf(const CgatsTable& table, const FieldViews& fields) {
    // Empty both when the table has no SAMPLE_ID column and when this row is too short to reach
    // it.
    if (table.sampleIdColumn < 0 || table.sampleIdColumn >= fields.size())
        return QString();
    return fields.at(table.sampleIdColumn).toString();
}

} // namespace preflight
