/*
 * Builds the Preflight details window and keeps its views in step with one shared report.
 * setReport fills the summary, histogram, findings list, row table and chart, then restores the
 * earlier selection by each row's own number. Chart selection changes arrive through
 * chartSelectionChanged and are copied into the table; table selection changes go through
 * tableSelectionChanged into the chart. Both paths end in showSelection, which plots the chosen
 * rows' spectra. m_syncing is raised while code drives the table, so the table's own selection
 * signal is not copied back into the chart.
 */
#include "ui/PreflightWindow.h"

#include "builders/SaveDocument.h"
#include "form/Controls.h"
#include "form/Toolkit.h"
#include "preflight/Preflight.h"
#include "report/PreflightPdf.h"
#include "report/ReportText.h"
#include "report/SrgbColour.h"
#include "ui/ChartView.h"
#include "ui/HistogramView.h"
#include "ui/PreflightRowModel.h"
#include "ui/SpectralPlotView.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Error and Warning get the style's critical and warning icons; Info and any other value fall
// through to the information icon.
QIcon severityIcon(const QWidget* w, preflight::Severity s) {
    switch (s) {
    case preflight::Severity::Error:
        return w->style()->standardIcon(QStyle::SP_MessageBoxCritical);
    case preflight::Severity::Warning:
        return w->style()->standardIcon(QStyle::SP_MessageBoxWarning);
    case preflight::Severity::Info:
        break;
    }
    return w->style()->standardIcon(QStyle::SP_MessageBoxInformation);
}

// Only Error and Warning get a fixed colour; Info returns an invalid QColor, which setReport reads
// as "keep the list's default text colour".
QColor severityColour(preflight::Severity s) {
    switch (s) {
    case preflight::Severity::Error:
        return QColor(0xB0, 0x00, 0x00);
    case preflight::Severity::Warning:
        return QColor(0x9A, 0x5B, 0x00);
    case preflight::Severity::Info:
        break;
    }
    return {};
}

} // namespace

// A top-level window even when given a parent. The top row holds the summary and its buttons
// beside the histogram; below it, a splitter holds the findings list and the tabs (chart over
// spectral plot, and the row table).
PreflightWindow::PreflightWindow(Toolkit& toolkit, QWidget* parent)
    : QWidget(parent, Qt::Window), m_toolkit(toolkit) {
    setObjectName(QStringLiteral("PreflightWindow"));
    setWindowTitle(QStringLiteral("Preflight"));
    resize(1000, 700);

    auto* column = new QVBoxLayout(this);

    // Summary, histogram and the save button across the top.
    auto* top = new QHBoxLayout;
    auto* summaryColumn = new QVBoxLayout;
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("labelPreflightSummary"));
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setWordWrap(true);
    m_summary->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    summaryColumn->addWidget(m_summary, 1);
    m_save = new QPushButton(QStringLiteral("Save report…"), this);
    m_save->setObjectName(QStringLiteral("btnSavePreflightReport"));
    m_save->setAutoDefault(false);
    connect(m_save, &QPushButton::clicked, this, [this] { saveReport(); });
    m_replace = new QPushButton(QStringLiteral("Replace with Re-measurement…"), this);
    m_replace->setObjectName(QStringLiteral("btnReplaceWithRemeasurement"));
    m_replace->setAutoDefault(false);
    // Hidden until setReport receives a smoothing report.
    m_replace->setVisible(false);
    connect(m_replace, &QPushButton::clicked, this, [this] {
        if (onReplaceWithRemeasurement)
            onReplaceWithRemeasurement();
    });
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(m_save);
    buttonRow->addWidget(m_replace);
    buttonRow->addStretch(1);
    summaryColumn->addLayout(buttonRow);
    top->addLayout(summaryColumn, 1);
    m_histogram = new HistogramView(this);
    m_histogram->setObjectName(QStringLiteral("PreflightHistogram"));
    m_histogram->setFixedSize(320, 120);
    top->addWidget(m_histogram);
    column->addLayout(top);

    auto* split = new QSplitter(Qt::Horizontal, this);
    m_findings = new QListWidget(split);
    m_findings->setObjectName(QStringLiteral("PreflightFindings"));
    m_findings->setWordWrap(true);
    m_findings->setTextElideMode(Qt::ElideNone);
    connect(m_findings, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // Each finding stores its index into the report's findings. The "No findings." placeholder
        // stores nothing, so toInt gives 0, which the size check rejects because the placeholder
        // only appears when there are no findings.
        const int at = item->data(Qt::UserRole).toInt();
        if (!m_report || at < 0 || at >= m_report->findings.size())
            return;
        const QList<int>& rows = m_report->findings[at].rows;
        // A finding that names no rows leaves the current selection as it is.
        if (!rows.isEmpty())
            selectRows(rows);
    });

    m_tabs = new QTabWidget(split);
    m_tabs->setObjectName(QStringLiteral("PreflightTabs"));
    auto* chartSplit = new QSplitter(Qt::Vertical);
    m_chart = new ChartView(chartSplit);
    m_chart->setObjectName(QStringLiteral("PreflightChart"));
    m_plot = new SpectralPlotView(chartSplit);
    m_plot->setObjectName(QStringLiteral("PreflightSpectra"));
    // The chart takes three fifths of the tab's height and the spectra two fifths.
    chartSplit->setStretchFactor(0, 3);
    chartSplit->setStretchFactor(1, 2);
    m_tabs->addTab(chartSplit, QStringLiteral("Chart"));

    m_table = new QTableView;
    m_table->setObjectName(QStringLiteral("PreflightRows"));
    m_model = new PreflightRowModel(m_table);
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setSortingEnabled(true);
    // The initial order is by report row number; setReport later re-sorts by whatever column the
    // user has chosen since.
    m_table->sortByColumn(PreflightRowModel::Row, Qt::AscendingOrder);
    m_table->verticalHeader()->hide();
    // Fixed row heights: a table of 161,700 rows never measures its rows one by one.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are the font's height plus 6 pixels of padding.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_table->horizontalHeader()->setDefaultSectionSize(78);
    m_tabs->addTab(m_table, QStringLiteral("Rows"));
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 3);
    // Opening widths of 260 and 740 match the 1:3 stretch between findings and tabs.
    split->setSizes({260, 740});
    column->addWidget(split, 1);

    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { tableSelectionChanged(); });
    connect(m_table, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // The view row is mapped back through the model's sorting to a report row index; a
        // negative result means no report row and is ignored.
        const int row = m_model->reportRow(index.row());
        if (row >= 0 && onRowActivated)
            onRowActivated(row, PreflightRowModel::IsLabColumn(index.column()));
    });
    // The destructor clears this callback, because the chart is a child widget and is destroyed
    // only after the window's own destructor body has run.
    m_chart->onSelectionChanged = [this](const QList<int>& rows) { chartSelectionChanged(rows); };
}

PreflightWindow::~PreflightWindow() {
    m_chart->onSelectionChanged = nullptr;
}

void PreflightWindow::setReport(std::shared_ptr<const preflight::PreflightReport> report) {
    // Patches are measured again for a smoothing build; the spec file has no measurements.
    m_replace->setVisible(report && report->kind == preflight::PreflightReport::Kind::Smoothing);
    // Keep the chosen rows by their row number: a new import may have moved or dropped them.
    QList<int> numbers;
    // selectedRows gives indices into the old report, so they are turned into the rows' own
    // numbers before m_report is replaced.
    if (m_report)
        for (int r : selectedRows())
            numbers.append(m_report->rows[r].row);

    m_report = std::move(report);
    // A null report is shown as an empty default report, so every view is cleared by the same code
    // that fills it.
    static const preflight::PreflightReport empty;
    const preflight::PreflightReport& r = m_report ? *m_report : empty;
    const bool spec = r.kind == preflight::PreflightReport::Kind::Spec;
    setWindowTitle(spec ? QStringLiteral("Preflight — spec file")
                        : QStringLiteral("Preflight — smoothing file"));

    QStringList summary;
    summary << preflight::StatusText(r);
    summary << QStringLiteral("Condition %1").arg(report::ConditionText(r.condition));
    for (const preflight::FileSummary& f : r.files)
        summary << QStringLiteral("%1: %2 lines, %3 data rows").arg(f.name).arg(f.lines).arg(f.dataRows);
    // The spec kind gets no ΔE00 summary line, no histogram, and none of the L*a*b* or ΔE columns
    // below.
    if (!spec)
        summary << report::DeltaSummaryText(r.dE00);
    m_summary->setText(summary.join(u'\n'));
    m_histogram->setHistogram(report::MakeHistogram(r));
    m_histogram->setVisible(!spec);

    m_findings->clear();
    for (int i = 0; i < r.findings.size(); ++i) {
        const preflight::Finding& f = r.findings[i];
        auto* item = new QListWidgetItem(severityIcon(this, f.severity), f.text, m_findings);
        item->setData(Qt::UserRole, i);
        if (const QColor c = severityColour(f.severity); c.isValid())
            item->setForeground(c);
        item->setToolTip(report::SeverityText(f.severity) + QStringLiteral(": ") + f.text);
    }
    // A placeholder keeps the list from looking blank; it carries no finding index.
    if (r.findings.isEmpty())
        new QListWidgetItem(severityIcon(this, preflight::Severity::Info), QStringLiteral("No findings."),
                            m_findings);

    // Raised while the model and the chart take the new report, so selection signals fired
    // meanwhile are not copied between the views.
    m_syncing = true;
    m_model->setReport(m_report);
    // The new rows are sorted by the header's current sort indicator, so the user's chosen order
    // survives a new report.
    const int sortColumn = m_table->horizontalHeader()->sortIndicatorSection();
    m_model->sort(sortColumn, m_table->horizontalHeader()->sortIndicatorOrder());
    for (int c : {PreflightRowModel::LabLine, PreflightRowModel::LabId, PreflightRowModel::LFile,
                  PreflightRowModel::AFile, PreflightRowModel::BFile, PreflightRowModel::Delta,
                  PreflightRowModel::Neighbours})
        m_table->setColumnHidden(c, spec);
    // Every header readable; the cells' numbers are never wider than their header's text.
    const QFontMetrics headerMetrics(m_table->horizontalHeader()->font());
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const QString title = m_model->headerData(c, Qt::Horizontal).toString();
        // For example, a title 30 pixels wide gives max(70, 58) = 70, and one 60 pixels wide gives
        // 88.
        m_table->setColumnWidth(c, std::max(70, headerMetrics.horizontalAdvance(title) + 28));
    }
    m_chart->setReport(m_report);
    m_syncing = false;

    // This maps row number to its index in the new report. Old numbers missing from the new report
    // drop out: a row numbered 42 that sat at index 5 may now be at index 3, or gone.
    QHash<int, int> byNumber;
    for (int i = 0; i < r.rows.size(); ++i)
        byNumber.insert(r.rows[i].row, i);
    QList<int> again;
    for (int n : numbers)
        if (auto it = byNumber.constFind(n); it != byNumber.constEnd())
            again.append(*it);
    // This runs even with an empty list, so the table selection and the spectra are cleared for a
    // report that shares no rows.
    selectRows(again);
}

QList<int> PreflightWindow::selectedRows() const {
    // The chart's selection is the one the window reports; the table follows it.
    return m_chart->selection();
}

void PreflightWindow::selectRows(const QList<int>& rows) {
    m_chart->setSelection(rows);
    // Reads the chart's selection back rather than reusing the argument, then pushes it to the
    // table and the plot.
    chartSelectionChanged(m_chart->selection());
}

void PreflightWindow::chartSelectionChanged(const QList<int>& rows) {
    if (m_syncing)
        return;
    m_syncing = true;
    // Neighbouring model rows make one range, so a grid row selects in a few steps.
    std::vector<int> modelRows;
    modelRows.reserve(rows.size());
    // Report rows are converted to the table's sorted model rows; rows that have no model row are
    // dropped.
    for (int r : rows)
        if (const int m = m_model->modelRow(r); m >= 0)
            modelRows.push_back(m);
    std::sort(modelRows.begin(), modelRows.end());
    QItemSelection selection;
    const int lastColumn = m_model->columnCount() - 1;
    // Runs of consecutive model rows become single ranges. For example, model rows 4, 5, 6 and 9
    // give two select calls, 4–6 and 9–9, instead of four.
    for (size_t i = 0; i < modelRows.size();) {
        size_t j = i;
        while (j + 1 < modelRows.size() && modelRows[j + 1] == modelRows[j] + 1)
            ++j;
        selection.select(m_model->index(modelRows[i], 0), m_model->index(modelRows[j], lastColumn));
        i = j + 1;
    }
    // ClearAndSelect replaces the table's whole selection, which also covers an empty list.
    m_table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // Scrolls to the last row as given by the caller, not to the last one after sorting.
    if (!rows.isEmpty())
        m_table->scrollTo(m_model->index(m_model->modelRow(rows.last()), 0));
    m_syncing = false;
    showSelection(rows);
}

void PreflightWindow::tableSelectionChanged() {
    if (m_syncing)
        return;
    QList<int> rows;
    // Only fully selected rows count. They are mapped back to report indices and sorted ascending,
    // so the chart gets the same order chartSelectionChanged works with.
    for (const QModelIndex& i : m_table->selectionModel()->selectedRows())
        rows.append(m_model->reportRow(i.row()));
    std::sort(rows.begin(), rows.end());
    m_chart->setSelection(rows);
    showSelection(rows);
}

void PreflightWindow::showSelection(const QList<int>& rows) {
    QList<report::SpectralCurve> curves;
    const report::ChartPicture& picture = m_chart->picture();
    for (int r : rows) {
        // Indices outside the report, and rows without a reflectance, add no curve.
        if (!m_report || r < 0 || r >= m_report->rows.size())
            continue;
        const preflight::PreflightRow& row = m_report->rows[r];
        if (!row.reflectance)
            continue;
        // Each curve takes the lower field of the chart picture's patch at the same index as the
        // report row.
        curves.append({*row.reflectance, picture.patches[r].lower});
    }
    m_plot->setCurves(std::move(curves));
}

void PreflightWindow::saveReport() {
    // With no report shown there is nothing to write, and no dialog opens.
    if (!m_report)
        return;
    SaveDialog dialog;
    // Filter pairs are label|mask; the default name is Preflight_ plus a timestamp, and
    // overwriting an existing file asks first.
    dialog.Filter = QStringLiteral("pdf|*.pdf|*|*");
    dialog.FileName = QStringLiteral("Preflight_") + SaveTimestamp(QDateTime::currentDateTime());
    dialog.DefaultExt = QStringLiteral("pdf");
    dialog.Options = ofOverwritePrompt | ofHideReadOnly | ofEnableSizing;
    if (!m_toolkit.ExecuteSave(dialog))
        return;
    // The report shown when the user pressed the button, even if an import replaced it since.
    const std::shared_ptr<const preflight::PreflightReport> report = m_report;
    QString error;
    // The writer returns false and fills error on failure; the message goes to the toolkit's error
    // box.
    if (!report::WritePreflightReportPdf(*report, dialog.FileName, &error))
        m_toolkit.ShowError(error);
}
