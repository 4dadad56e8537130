/*
 * Renders a preflight report into an A4 PDF held in memory. The first page holds the status, a
 * table of the files, a ΔE00 histogram for smoothing reports, and the findings. Then come the
 * chart, the worst rows and the rows the misread check flags; each of these starts a new page. A
 * single PageFlow keeps the current height on the page for every page function, so they must run
 * in order. The painter works in the writer's units at kDpi, which mm converts millimetres into.
 * WritePreflightReportPdf renders the bytes and saves them, turning any failure into an error
 * text.
 */
#include "report/PreflightPdf.h"

#include "builders/SaveDocument.h"
#include "doc/Error.h"
#include "preflight/Preflight.h"
#include "report/ChartPainter.h"
#include "report/HistogramPainter.h"
#include "report/ReportText.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <functional>
#include <numeric>

namespace report {
namespace {

// This value sets both the writer's resolution and mm's conversion, so the two stay in step.
constexpr int kDpi = 300;
constexpr int kWorstRows = 50;
constexpr int kFlaggedRows = 200; // rows of the misread check's table, the largest ΔE00 first
constexpr int kListedRows = 60;   // row numbers under a misread finding

// The misread check's findings concern single patches to measure again: their rows are listed
// under the text, which need not name them all.
bool listsRows(const preflight::Finding& f) {
    static const QStringList kinds = {QStringLiteral("misread"), QStringLiteral("duplicate"),
                                      QStringLiteral("strip_shift"), QStringLiteral("ramp"),
                                      QStringLiteral("misread_unchecked")};
    // Findings of other kinds, and findings with no rows, get no row list.
    return !f.rows.isEmpty() && kinds.contains(f.kind);
}

// "Rows 3, 7, 12" with at most kListedRows numbers, then how many more.
QString rowNumbers(const preflight::PreflightReport& report, const QList<int>& rows) {
    QStringList numbers;
    for (qsizetype i = 0; i < rows.size() && i < kListedRows; ++i)
        numbers.append(QString::number(report.rows[rows[i]].row));
    QString text =
        (rows.size() == 1 ? QStringLiteral("Row ") : QStringLiteral("Rows ")) + numbers.join(u", ");
    // Example: 75 rows print 60 numbers, then " and 15 more".
    if (rows.size() > kListedRows)
        text += QStringLiteral(" and %1 more").arg(rows.size() - kListedRows);
    return text;
}

double mm(double millimetres) {
    // Example: 15 mm is about 177 units at 300 dpi.
    return millimetres * kDpi / 25.4;
}

QFont font(double points, bool bold = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    // No ligatures: a joined "fi" or "fl" would leave the PDF's text unsearchable for "file"
    // and "preflight".
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

// Writes text downwards on the page, starting a new page when the next block would not fit.
class PageFlow {
public:
    PageFlow(QPdfWriter& writer, QPainter& painter)
        : m_writer(writer), m_painter(painter), m_width(writer.width()), m_height(writer.height()) {}

    double width() const { return m_width; }
    double y() const { return m_y; }
    double room() const { return m_height - m_y; }
    void skip(double height) { m_y += height; }

    void newPage() {
        m_writer.newPage();
        m_y = 0;
    }
    void need(double height) {
        // At the top of a page no new page is started, even for a block taller than the page; the
        // block overflows instead of producing blank pages.
        if (m_y > 0 && m_y + height > m_height)
            newPage();
    }
    // A wrapped paragraph at x, as wide as what is left of the line.
    void paragraph(const QString& text, const QFont& f, double x = 0, QColor colour = Qt::black) {
        m_painter.setFont(f);
        const QRectF box(x, 0, m_width - x, m_height);
        // The text is measured in a box as tall as the page, so the wrapped height is known before
        // deciding whether it fits here.
        const QRectF used = m_painter.boundingRect(box, Qt::TextWordWrap, text);
        need(used.height());
        m_painter.setPen(colour);
        m_painter.drawText(QRectF(x, m_y, m_width - x, used.height()), Qt::TextWordWrap, text);
        m_y += used.height();
    }

private:
    QPdfWriter& m_writer;
    QPainter& m_painter;
    double m_width;
    double m_height;
    double m_y = 0;
};

QString kindText(const preflight::PreflightReport& report) {
    return report.kind == preflight::PreflightReport::Kind::Spec ? QStringLiteral("spec file")
                                                                 : QStringLiteral("smoothing file");
}

QColor severityColour(preflight::Severity s) {
    switch (s) {
    case preflight::Severity::Error:
        return QColor(0xB0, 0x00, 0x00);
    case preflight::Severity::Warning:
        return QColor(0xA0, 0x60, 0x00);
    case preflight::Severity::Info:
        break;
    }
    return QColor(0x20, 0x20, 0x20);
}

// Columns of a simple table; each cell's text is elided to its column.
void tableRow(QPainter& p, double y, double h, const QList<double>& widths, const QStringList& cells) {
    double x = 0;
    const QFontMetricsF fm(p.font());
    for (qsizetype i = 0; i < cells.size() && i < widths.size(); ++i) {
        // Each cell gets 1.5 mm less than its column, which is the space between columns. Cells
        // beyond the list of widths are dropped.
        const QString text = fm.elidedText(cells[i], Qt::ElideRight, widths[i] - mm(1.5));
        p.drawText(QRectF(x, y, widths[i] - mm(1.5), h), Qt::AlignLeft | Qt::AlignVCenter, text);
        x += widths[i];
    }
}

// A table of small type from the flow's place on: the head in bold, then a row for each index in
// its own colour, carried on to new pages as they fill.
void rowTable(PageFlow& flow, QPainter& p, const QList<double>& widths, const QStringList& head,
              const std::vector<int>& rows, const std::function<QColor(int)>& colourOf,
              const std::function<QStringList(int)>& cellsOf) {
    p.setFont(font(6.5, true));
    // The row height is 1.35 times the line height of the small font, for both the head and the
    // body.
    const double rowH = QFontMetricsF(p.font()).height() * 1.35;
    p.setPen(Qt::black);
    tableRow(p, flow.y(), rowH, widths, head);
    flow.skip(rowH);
    p.setFont(font(6.5));
    for (int i : rows) {
        // A row that would not fit goes to a new page, where the head is not repeated.
        if (flow.room() < rowH) {
            flow.newPage();
            p.setFont(font(6.5));
        }
        p.setPen(colourOf(i));
        tableRow(p, flow.y(), rowH, widths, cellsOf(i));
        flow.skip(rowH);
    }
}

void filesPage(PageFlow& flow, QPainter& p, const preflight::PreflightReport& report, const QDateTime& when) {
    flow.paragraph(QStringLiteral("Lumetra preflight — %1").arg(kindText(report)), font(16, true));
    flow.paragraph(QLocale::system().toString(when, QLocale::LongFormat), font(9), 0,
                   QColor(0x50, 0x50, 0x50));
    flow.skip(mm(4));
    flow.paragraph(preflight::StatusText(report), font(11, true));
    flow.skip(mm(3));

    flow.paragraph(QStringLiteral("Files"), font(11, true));
    p.setFont(font(9));
    const double rowH = QFontMetricsF(p.font()).height() * 1.3;
    // The five fractions add up to the full width.
    const QList<double> widths{flow.width() * 0.40, flow.width() * 0.12, flow.width() * 0.13,
                               flow.width() * 0.18, flow.width() * 0.17};
    p.setPen(QColor(0x50, 0x50, 0x50));
    tableRow(p, flow.y(), rowH, widths,
             {QStringLiteral("Name"), QStringLiteral("Lines"), QStringLiteral("Data rows"),
              QStringLiteral("NUMBER_OF_SETS"), QStringLiteral("Size")});
    flow.skip(rowH);
    p.setPen(Qt::black);
    for (const preflight::FileSummary& f : report.files) {
        // Each row checks for room on its own, so a long file list can break across pages.
        flow.need(rowH);
        p.setFont(font(9));
        tableRow(p, flow.y(), rowH, widths,
                 {f.name, QString::number(f.lines), QString::number(f.dataRows),
                  f.declaredSets < 0 ? QStringLiteral("—") : QString::number(f.declaredSets),
                  f.bytes < 0 ? QStringLiteral("—") : QStringLiteral("%1 bytes").arg(f.bytes)});
        flow.skip(rowH);
    }
    flow.skip(mm(3));
    flow.paragraph(QStringLiteral("Condition: %1").arg(ConditionText(report.condition)), font(10));
    flow.paragraph(QStringLiteral("Rows: %1").arg(report.rows.size()), font(10));
    flow.paragraph(DeltaSummaryText(report.dE00), font(10));

    // The histogram is drawn only for a smoothing report with at least one ΔE00 value.
    if (report.kind == preflight::PreflightReport::Kind::Smoothing && report.dE00.count > 0) {
        flow.skip(mm(2));
        const QRectF box(0, flow.y(), mm(110), mm(45));
        // box serves only for its size; the histogram is painted at flow.y() after need, in case
        // need started a new page.
        flow.need(box.height());
        p.setFont(font(6.5));
        p.setPen(Qt::black);
        PaintHistogram(p, QRectF(0, flow.y(), box.width(), box.height()), MakeHistogram(report));
        flow.skip(box.height() + mm(1));
        flow.paragraph(
            QStringLiteral(
                "ΔE00 histogram, bins of 0.25; the last bin (5+) holds every pair of 5 and above."),
            font(7), 0, QColor(0x50, 0x50, 0x50));
    }

    flow.skip(mm(4));
    flow.paragraph(QStringLiteral("Findings (%1)").arg(report.findings.size()), font(11, true));
    if (report.findings.isEmpty())
        flow.paragraph(QStringLiteral("None."), font(9));
    for (const preflight::Finding& f : report.findings) {
        flow.paragraph(QStringLiteral("%1: %2").arg(SeverityText(f.severity), f.text), font(9), mm(2),
                       severityColour(f.severity));
        if (listsRows(f))
            flow.paragraph(rowNumbers(report, f.rows), font(8), mm(6), QColor(0x50, 0x50, 0x50));
        flow.skip(mm(0.8));
    }
}

void chartPage(PageFlow& flow, QPainter& p, const preflight::PreflightReport& report) {
    flow.newPage();
    flow.paragraph(QStringLiteral("Chart — %1 patches in row order").arg(report.rows.size()), font(12, true));
    flow.paragraph(
        report.kind == preflight::PreflightReport::Kind::Spec
            ? QStringLiteral("Each patch in the colour of its spectral row (D50, sRGB). "
                             "Red frame: an error; amber frame: a warning.")
            : QStringLiteral(
                  "Upper-left half: the L*a*b* file; lower-right half: computed from the "
                  "spectral row (D50, sRGB). Red frame: an error; amber frame: a warning, or a row "
                  "the misread check flags."),
        font(8), 0, QColor(0x50, 0x50, 0x50));
    flow.skip(mm(3));
    // The chart takes all the room left below its headings; ChartGrid picks the columns for it.
    const QRectF area(0, flow.y(), flow.width(), flow.room());
    const ChartGrid grid(static_cast<int>(report.rows.size()), area);
    // With no clip and no selection, every patch is painted. The PDF engine is not the raster one,
    // so PaintChart draws vectors here.
    PaintChart(p, grid, MakeChartPicture(report));
}

void worstRowsPage(PageFlow& flow, QPainter& p, const preflight::PreflightReport& report) {
    std::vector<int> order;
    // Only rows with a ΔE00, or with a finding above Info, are ranked.
    for (int i = 0; i < report.rows.size(); ++i)
        if (report.rows[i].dE00 || report.rows[i].worst != preflight::Severity::Info)
            order.push_back(i);
    if (order.empty())
        return;
    auto key = [&](int i) {
        const preflight::PreflightRow& r = report.rows[i];
        // Rows are ranked by severity first, then by ΔE00, with a missing ΔE00 ranked below every
        // real one. Example: (Error, 0.5) comes before (Warning, 9.0).
        return std::pair(static_cast<int>(r.worst), r.dE00.value_or(-1));
    };
    const size_t n = std::min<size_t>(order.size(), kWorstRows);
    // Only the first n places are sorted. Equal keys fall back to row order, so the result does
    // not depend on the sort.
    std::partial_sort(order.begin(), order.begin() + n, order.end(), [&](int a, int b) {
        const auto ka = key(a);
        const auto kb = key(b);
        return ka != kb ? ka > kb : a < b;
    });
    order.resize(n);

    flow.newPage();
    flow.paragraph(QStringLiteral("The %1 worst rows").arg(n), font(12, true));
    flow.skip(mm(2));
    const bool spec = report.kind == preflight::PreflightReport::Kind::Spec;
    const double w = flow.width();
    // Each set of fractions adds up to the full width. The head and each row's cells must match
    // their widths in count, or tableRow drops the extra cells.
    const QList<double> widths =
        spec ? QList<double>{w * 0.06, w * 0.07, w * 0.16, w * 0.07, w * 0.24, w * 0.24, w * 0.16}
             : QList<double>{w * 0.05, w * 0.065, w * 0.065, w * 0.09,  w * 0.09,
                             w * 0.05, w * 0.21,  w * 0.155, w * 0.155, w * 0.07};
    const QStringList head =
        spec ? QStringList{"Row", "Line", "SAMPLE_ID", "Patch", "CMYK %", "L*a*b* from spectrum", "Finding"}
             : QStringList{"Row",   "Sp. line", "Lab line",    "Spectral ID",     "L*a*b* ID",
                           "Patch", "CMYK %",   "L*a*b* file", "L*a*b* spectrum", "ΔE00"};
    rowTable(
        flow, p, widths, head, order, [&](int i) { return severityColour(report.rows[i].worst); },
        [&](int i) {
            const preflight::PreflightRow& r = report.rows[i];
            return
            spec ? QStringList{QString::number(r.row), IndexText(r.spectralLine), r.spectralId,
                               IndexText(r.patch),     CmykText(r.cmyk),          LabText(r.labSpectra),
                               SeverityText(r.worst)}
                 : QStringList{QString::number(r.row),
                               IndexText(r.spectralLine),
                               IndexText(r.labLine),
                               r.spectralId,
                               r.labId,
                               IndexText(r.patch),
                               CmykText(r.cmyk),
                               LabText(r.labFile),
                               LabText(r.labSpectra),
                               DeltaText(r.dE00)};
        });
}

// The rows the misread check judged suspect or misread: what was measured, what the CMYK
// neighbours predict and how far apart they are, misreads first, then the largest ΔE00.
void flaggedRowsPage(PageFlow& flow, QPainter& p, const preflight::PreflightReport& report) {
    std::vector<int> order;
    // Only rows that have a neighbour ΔE00 are kept, so the sort below can dereference
    // dENeighbours.
    for (int i = 0; i < report.rows.size(); ++i)
        if (report.rows[i].dENeighbours && report.rows[i].verdict != preflight::Verdict::Ok)
            order.push_back(i);
    if (order.empty())
        return;
    // Rows are sorted by verdict in descending enum order, then by neighbour ΔE00 from largest to
    // smallest. The stable sort keeps row order among rows that are equal on both.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const preflight::PreflightRow& x = report.rows[a];
        const preflight::PreflightRow& y = report.rows[b];
        if (x.verdict != y.verdict)
            return x.verdict > y.verdict;
        return *x.dENeighbours > *y.dENeighbours;
    });
    const size_t flagged = order.size();
    // flagged keeps the full count for the title. Example: 250 flagged rows list 200 and are
    // titled "(of 250)".
    order.resize(std::min<size_t>(flagged, kFlaggedRows));

    flow.newPage();
    flow.paragraph(flagged > order.size() ? QStringLiteral("The %1 rows the misread check flags most (of %2)")
                                                .arg(order.size())
                                                .arg(flagged)
                                          : QStringLiteral("Rows the misread check flags (%1)").arg(flagged),
                   font(12, true));
    flow.paragraph(QStringLiteral("Each row's L*a*b* against what the rows of neighbouring CMYK predict for "
                                  "it; misreads first, then the largest ΔE00."),
                   font(8), 0, QColor(0x50, 0x50, 0x50));
    flow.skip(mm(2));
    const double w = flow.width();
    const QList<double> widths{w * 0.06, w * 0.06, w * 0.2, w * 0.19, w * 0.19, w * 0.17, w * 0.13};
    const QStringList head{
        "Row", "Patch", "CMYK %", "L*a*b* file", "Neighbours predict", "ΔE00 neighbours", "Verdict"};
    rowTable(
        flow, p, widths, head, order,
        [&](int i) {
            // Colour follows the verdict: red for a misread, amber for any other flagged verdict.
            return severityColour(report.rows[i].verdict == preflight::Verdict::Misread
                                      ? preflight::Severity::Error
                                      : preflight::Severity::Warning);
        },
        [&](int i) {
            const preflight::PreflightRow& r = report.rows[i];
            return QStringList{QString::number(r.row), IndexText(r.patch),     CmykText(r.cmyk),
                               LabText(r.labFile),     LabText(r.predicted), DeltaText(r.dENeighbours),
                               VerdictText(r.verdict)};
        });
}

} // namespace

QByteArray PreflightReportPdf(const preflight::PreflightReport& report, const QDateTime& when) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kDpi);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        writer.setTitle(QStringLiteral("Lumetra preflight — %1").arg(kindText(report)));
        writer.setCreator(QStringLiteral("Lumetra"));
        QPainter painter;
        // If the painter cannot start, an empty array is returned, which WritePreflightReportPdf
        // takes as failure.
        if (!painter.begin(&writer))
            return {};
        PageFlow flow(writer, painter);
        filesPage(flow, painter, report, when);
        chartPage(flow, painter, report);
        worstRowsPage(flow, painter, report);
        flaggedRowsPage(flow, painter, report);
        painter.end();
    }
    buffer.close();
    return bytes;
}

bool WritePreflightReportPdf(const preflight::PreflightReport& report, const QString& path, QString* error) {
    // Rendered whole in memory first, then saved the way every other file is.
    const QByteArray bytes = PreflightReportPdf(report, QDateTime::currentDateTime());
    try {
        // Empty bytes are thrown as an Error, so a failed render and a failed write reach the
        // caller the same way.
        if (bytes.isEmpty())
            throw Error(QStringLiteral("Cannot create file \"%1\". The PDF could not be drawn")
                            .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
        WriteDocumentFile(path, bytes);
    } catch (const Error& e) {
        // error may be null, in which case only the false result reports the failure.
        if (error)
            *error = e.message();
        return false;
    }
    return true;
}

} // namespace report
