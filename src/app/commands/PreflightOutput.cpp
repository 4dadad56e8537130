// The preflight report on the command line: text for people, csv and json for scripts. Numbers
// always take a full stop; line indices are 0-based, as in the window's panes.

#include "app/commands/PreflightOutput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

namespace cli {

namespace {

using preflight::Finding;
using preflight::PreflightReport;
using preflight::PreflightRow;
using preflight::Severity;
using preflight::Verdict;

// Info, and any value not listed, prints as "info".
QString severityName(Severity s) {
    switch (s) {
    case Severity::Error:
        return QStringLiteral("error");
    case Severity::Warning:
        return QStringLiteral("warning");
    case Severity::Info:
        break;
    }
    return QStringLiteral("info");
}

// Ok, and any value not listed, prints as "ok".
QString verdictName(Verdict v) {
    switch (v) {
    case Verdict::Suspect:
        return QStringLiteral("suspect");
    case Verdict::Misread:
        return QStringLiteral("misread");
    case Verdict::Ok:
        break;
    }
    return QStringLiteral("ok");
}

// "D50/2", the option's own spelling.
QString conditionOption(colour::Condition c) {
    // The display name with its degree sign removed.
    return colour::ConditionName(c).remove(u'°');
}

// QString::number always uses a full stop, whatever the locale.
QString fixed(double v, int decimals) {
    return QString::number(v, 'f', decimals);
}

bool isSpec(const PreflightReport& r) {
    return r.kind == PreflightReport::Kind::Spec;
}

// The misread check's two columns come last on both, after the columns scripts already read.
QStringList columns(const PreflightReport& r) {
    // This order must match what cells() appends, because csv takes its header from here and its
    // records from cells().
    return QString::fromLatin1(
               isSpec(r) ? "row,spectral_line,spectral_id,L_spectra,a_spectra,b_spectra,dE_neighbours,verdict"
                         : "row,lab_line,spectral_line,lab_id,spectral_id,patch,C,M,Y,K,L_file,a_file,b_file,"
                           "L_spectra,a_spectra,b_spectra,dE00,dE_neighbours,verdict")
        .split(u',');
}

// The cells of one record, by column name; a value that does not exist is left out.
QList<std::pair<QString, QJsonValue>> cells(const PreflightReport& r, const PreflightRow& row) {
    // A value that does not exist is appended as null, so every record has every column in
    // columns() order. It becomes an empty CSV cell and a JSON null.
    QList<std::pair<QString, QJsonValue>> out;
    // Numbers are rounded through text and back, so JSON carries the value CSV prints: 1.234567 at
    // 4 decimals becomes 1.2346.
    const auto number = [&](const char* name, double v, int decimals) {
        out.append({QString::fromLatin1(name), QJsonValue(fixed(v, decimals).toDouble())});
    };
    out.append({"row", row.row});
    if (!isSpec(r))
        out.append({"lab_line", row.labLine});
    out.append({"spectral_line", row.spectralLine});
    if (!isSpec(r))
        out.append({"lab_id", row.labId.isEmpty() ? QJsonValue() : QJsonValue(row.labId)});
    out.append({"spectral_id", row.spectralId.isEmpty() ? QJsonValue() : QJsonValue(row.spectralId)});
    if (!isSpec(r)) {
        // A negative patch means none and becomes null.
        out.append({"patch", row.patch >= 0 ? QJsonValue(row.patch) : QJsonValue()});
        const char* inks[] = {"C", "M", "Y", "K"};
        for (int i = 0; i < 4; ++i) {
            if (row.cmyk)
                number(inks[i], (*row.cmyk)[size_t(i)], 2);
            else
                out.append({inks[i], QJsonValue()});
        }
        if (row.labFile) {
            number("L_file", row.labFile->L, 4);
            number("a_file", row.labFile->a, 4);
            number("b_file", row.labFile->b, 4);
        } else {
            out.append({"L_file", QJsonValue()});
            out.append({"a_file", QJsonValue()});
            out.append({"b_file", QJsonValue()});
        }
    }
    if (row.labSpectra) {
        number("L_spectra", row.labSpectra->L, 4);
        number("a_spectra", row.labSpectra->a, 4);
        number("b_spectra", row.labSpectra->b, 4);
    } else {
        out.append({"L_spectra", QJsonValue()});
        out.append({"a_spectra", QJsonValue()});
        out.append({"b_spectra", QJsonValue()});
    }
    if (!isSpec(r)) {
        if (row.dE00)
            number("dE00", *row.dE00, 4);
        else
            out.append({"dE00", QJsonValue()});
    }
    // The misread check: a row it judged has its ΔE00 to what the neighbours predict and a verdict;
    // a row it flags without judging (a duplicate, a value it cannot read) has the verdict alone.
    if (row.dENeighbours)
        number("dE_neighbours", *row.dENeighbours, 4);
    else
        out.append({"dE_neighbours", QJsonValue()});
    // A verdict is shown when the row was judged or flagged. An unjudged row that is Ok gets null
    // rather than "ok".
    if (row.dENeighbours || row.verdict != Verdict::Ok)
        out.append({"verdict", verdictName(row.verdict)});
    else
        out.append({"verdict", QJsonValue()});
    return out;
}

// A cell holding a comma, quote or line break is quoted and its quotes are doubled: a"b,c becomes
// "a""b,c".
QString csvCell(const QString& text) {
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QByteArray csv(const PreflightReport& r) {
    // The header line is written even when there are no rows.
    QByteArray out = columns(r).join(u',').toUtf8() + '\n';
    for (const PreflightRow& row : r.rows) {
        QStringList record;
        const QStringList names = columns(r);
        const auto values = cells(r, row);
        for (const auto& [name, value] : values) {
            // QJsonValue keeps integers as doubles, so the columns that hold counts are picked by
            // name. Inks get 2 decimals, other measures get 4, and row, the line columns and patch
            // print as integers.
            if (value.isNull())
                record.append(QString());
            else if (value.isString())
                record.append(csvCell(value.toString()));
            else if (name == QLatin1String("C") || name == QLatin1String("M") || name == QLatin1String("Y") ||
                     name == QLatin1String("K"))
                record.append(fixed(value.toDouble(), 2));
            else if (value.isDouble() && name != QLatin1String("row") &&
                     !name.endsWith(QLatin1String("line")) && name != QLatin1String("patch"))
                record.append(fixed(value.toDouble(), 4));
            else
                record.append(QString::number(value.toInteger()));
        }
        out += record.join(u',').toUtf8() + '\n';
    }
    return out;
}

QByteArray json(const PreflightReport& r) {
    QJsonObject root;
    root.insert("condition", conditionOption(r.condition));
    root.insert("measurement_condition", r.measurement.isEmpty() ? QJsonValue() : QJsonValue(r.measurement));
    root.insert("rows", static_cast<int>(r.rows.size()));
    QJsonObject delta;
    // With no ΔE00 values, mean, p95 and max are null rather than zero.
    delta.insert("mean", r.dE00.count ? QJsonValue(fixed(r.dE00.mean, 4).toDouble()) : QJsonValue());
    delta.insert("p95", r.dE00.count ? QJsonValue(fixed(r.dE00.p95, 4).toDouble()) : QJsonValue());
    delta.insert("max", r.dE00.count ? QJsonValue(fixed(r.dE00.max, 4).toDouble()) : QJsonValue());
    root.insert("dE00", delta);
    QJsonArray findings;
    for (const Finding& f : r.findings) {
        QJsonArray rows;
        // A finding holds indices into r.rows, and each is reported as that row's own row number:
        // index 0 whose row is 12 gives 12.
        for (int i : f.rows)
            rows.append(r.rows.at(i).row);
        findings.append(QJsonObject{
            {"severity", severityName(f.severity)}, {"kind", f.kind}, {"text", f.text}, {"rows", rows}});
    }
    root.insert("findings", findings);
    QJsonArray table;
    for (const PreflightRow& row : r.rows) {
        QJsonObject record;
        for (const auto& [name, value] : cells(r, row))
            record.insert(name, value);
        table.append(record);
    }
    root.insert("table", table);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

QByteArray text(const PreflightReport& r) {
    // ΔE00 statistics appear only when there are any. The measurement condition, when present,
    // precedes the colour condition, separated by a comma.
    QString out = QStringLiteral("Preflight: %1 rows").arg(r.rows.size());
    if (r.dE00.count > 0)
        out += QStringLiteral(", ΔE00 mean %1, p95 %2, max %3 (%4%5)")
                   .arg(fixed(r.dE00.mean, 2), fixed(r.dE00.p95, 2), fixed(r.dE00.max, 2),
                        r.measurement.isEmpty() ? QString() : r.measurement + QStringLiteral(", "),
                        colour::ConditionName(r.condition));
    out += u'\n';
    if (r.findings.isEmpty())
        out += QStringLiteral("No problems found.\n");
    for (const Finding& f : r.findings)
        out += severityName(f.severity) + QStringLiteral(": ") + f.text + u'\n';
    return out.toUtf8();
}

} // namespace

// On an unknown name, format is left unchanged and the result is false.
bool ParseReportFormat(const QString& text, ReportFormat& format) {
    if (text == QLatin1String("text"))
        format = ReportFormat::Text;
    else if (text == QLatin1String("json"))
        format = ReportFormat::Json;
    else if (text == QLatin1String("csv"))
        format = ReportFormat::Csv;
    else
        return false;
    return true;
}

// Text is the default for any value not listed.
QByteArray FormatReport(const PreflightReport& report, ReportFormat format) {
    switch (format) {
    case ReportFormat::Json:
        return json(report);
    case ReportFormat::Csv:
        return csv(report);
    case ReportFormat::Text:
        break;
    }
    return text(report);
}

// Info findings are left out; each warning and error gets one "preflight:" line.
QByteArray FindingLines(const PreflightReport& report) {
    QByteArray out;
    for (const Finding& f : report.findings)
        if (f.severity != Severity::Info)
            out += QStringLiteral("preflight: %1: %2\n").arg(severityName(f.severity), f.text).toUtf8();
    return out;
}

// Errors decide first: any error gives 5, otherwise any warning gives 4, otherwise 0.
ExitCode PreflightExit(const PreflightReport& report) {
    if (report.count(Severity::Error) > 0)
        return ExitCode::PreflightErrors;
    if (report.count(Severity::Warning) > 0)
        return ExitCode::Warnings;
    return ExitCode::Ok;
}

} // namespace cli
