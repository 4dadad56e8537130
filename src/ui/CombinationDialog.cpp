/*
 * Shows a preview of combined measurements in a dialog: a read-only summary, a chart of the
 * combined patches and a plot of the selected patch's readings. The chart turns each preview patch
 * into a one-colour chart patch framed by FrameFor and keeps one mark for the selected patch.
 * select reports that patch through onSelected, which the dialog wires to showPatch. Load and Save
 * record m_choice before accepting, and Cancel rejects with the default choice. The dialog keeps a
 * reference to the preview, so the preview must outlive it.
 */
#include "ui/CombinationDialog.h"

#include "measure/Combination.h"
#include "report/SrgbColour.h"
#include "ui/SpectralPlotView.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {
constexpr int kMargin = 6;
}

CombinationChartView::CombinationChartView(const CombinationPreview& preview, QWidget* parent)
    : QWidget(parent) {
    setMinimumSize(160, 120);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_picture.split = false;
    m_picture.patches.reserve(preview.patches.size());
    for (const CombinedPatchPreview& p : preview.patches) {
        report::ChartPatch patch;
        // Both halves get the combined colour, converted from Lab to sRGB.
        patch.upper = patch.lower = report::LabToSrgb(p.lab);
        patch.hasUpper = patch.hasLower = true;
        patch.worst = FrameFor(p);
        m_picture.patches.push_back(patch);
    }
    // One mark flag per patch, read by PaintChart; select keeps at most one of them set.
    m_marks.assign(m_picture.patches.size(), 0);
}

preflight::Severity CombinationChartView::FrameFor(const CombinedPatchPreview& patch) {
    // Checked first, so a flagged patch or one with a reading left out (used 0) is an Error even
    // when its spread is small.
    if (patch.flagged || patch.spread > measure::kPairFlagDe00 ||
        std::find(patch.used.begin(), patch.used.end(), 0) != patch.used.end())
        return preflight::Severity::Error;
    // A spread above kDriftDe00 and up to kPairFlagDe00 is a Warning; a spread equal to kDriftDe00
    // or below it is Info.
    if (patch.spread > measure::kDriftDe00)
        return preflight::Severity::Warning;
    return preflight::Severity::Info;
}

void CombinationChartView::select(int patch) {
    // Rejects negative indexes, such as the -1 the constructor passes for an empty preview, and
    // any index past the end.
    if (patch < 0 || patch >= int(m_marks.size()))
        return;
    if (m_selected >= 0)
        m_marks[size_t(m_selected)] = 0;
    m_selected = patch;
    m_marks[size_t(patch)] = 1;
    update();
    // Called even when the same patch is clicked again, so the dialog redraws that patch's
    // readings.
    if (onSelected)
        onSelected(patch);
}

void CombinationChartView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Base));
    report::PaintChart(painter, m_grid, m_picture, &m_marks, QRectF(event->rect()));
}

void CombinationChartView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The grid is laid out only here; painting and clicks use whatever grid was last built.
    m_grid = report::ChartGrid(int(m_picture.patches.size()),
                               QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin));
}

void CombinationChartView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    select(m_grid.indexAt(event->position()));
}

QRgb CombinationDialog::ReadingColour(int reading) {
    // Told apart at a glance, none of them the black of the combined curve.
    static const QRgb kColours[] = {0xFF1F77B4, 0xFF2CA02C, 0xFFFF7F0E, 0xFF9467BD, 0xFF8C564B, 0xFFE377C2};
    // Wraps past the sixth colour: reading 6 reuses reading 0's colour, and reading 7 reuses
    // reading 1's.
    return kColours[size_t(reading) % std::size(kColours)];
}

CombinationDialog::CombinationDialog(const CombinationPreview& preview, QWidget* owner)
    : QDialog(owner), m_preview(preview) {
    setObjectName(QStringLiteral("dlgCombination"));
    setWindowTitle(QStringLiteral("Combine Measurements"));
    auto* column = new QVBoxLayout(this);
    column->addWidget(
        new QLabel(QStringLiteral("The readings were combined; nothing is loaded yet. Click a patch "
                                  "to see its readings (a red frame: they disagree, or one was "
                                  "left out; amber: over 0.5 ΔE00 apart)."),
                   this));
    auto* split = new QSplitter(Qt::Vertical, this);
    auto* text = new QPlainTextEdit(split);
    text->setObjectName(QStringLiteral("memoCombinationSummary"));
    text->setReadOnly(true);
    text->setPlainText(preview.summary.trimmed());
    text->setMinimumSize(560, 100);
    m_chart = new CombinationChartView(preview, split);
    m_chart->setObjectName(QStringLiteral("chartCombination"));
    auto* lower = new QWidget(split);
    auto* lowerColumn = new QVBoxLayout(lower);
    lowerColumn->setContentsMargins(0, 0, 0, 0);
    m_patchText = new QLabel(QStringLiteral("No patch selected."), lower);
    m_patchText->setObjectName(QStringLiteral("labelCombinationPatch"));
    m_patchText->setTextFormat(Qt::RichText);
    m_patchText->setWordWrap(true);
    lowerColumn->addWidget(m_patchText);
    m_plot = new SpectralPlotView(lower);
    m_plot->setObjectName(QStringLiteral("plotCombinationReadings"));
    lowerColumn->addWidget(m_plot, 1);
    // Stretch factors for the chart and the lower pane; the summary at index 0 keeps the default.
    split->setStretchFactor(1, 2);
    split->setStretchFactor(2, 2);
    column->addWidget(split, 1);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* load = buttons->addButton(QStringLiteral("Load"), QDialogButtonBox::AcceptRole);
    QPushButton* save =
        buttons->addButton(QStringLiteral("Save combined files…"), QDialogButtonBox::ActionRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    load->setObjectName(QStringLiteral("btnCombinationLoad"));
    save->setObjectName(QStringLiteral("btnCombinationSave"));
    load->setDefault(true);
    column->addWidget(buttons);
    connect(load, &QPushButton::clicked, this, [this] {
        // The choice is stored before accept, so choice() after exec tells Load from Save;
        // rejecting leaves Cancel.
        m_choice = ConversionChoice::Load;
        accept();
    });
    connect(save, &QPushButton::clicked, this, [this] {
        m_choice = ConversionChoice::Save;
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Wired before the first select below, so the opening selection already fills the plot and the
    // label.
    m_chart->onSelected = [this](int patch) { showPatch(patch); };
    resize(720, 640);
    // The patch whose readings part most is the one worth a look first.
    int widest = -1;
    // The comparison is strict, so the first of equal spreads wins: {0.3, 0.9, 0.9} picks 1. With
    // no patches widest stays -1 and nothing is selected.
    for (size_t i = 0; i < preview.patches.size(); ++i)
        if (widest < 0 || preview.patches[i].spread > preview.patches[size_t(widest)].spread)
            widest = int(i);
    m_chart->select(widest);
}

void CombinationDialog::showPatch(int patch) {
    // The index comes only from select, which has already range-checked it.
    const CombinedPatchPreview& p = m_preview.patches[size_t(patch)];
    // The combination underneath: readings that agree lie on it and must stay visible.
    QList<report::SpectralCurve> curves{{p.combined, 0xFF000000}};
    QStringList parts;
    for (size_t r = 0; r < p.readings.size(); ++r) {
        const QRgb colour = ReadingColour(int(r));
        curves.append({p.readings[r], colour});
        // Each reading gets a swatch in its curve colour, its 1-based number, its escaped name
        // (empty past the end of readingNames) and a note if it was left out.
        parts << QStringLiteral("<span style=\"color:%1\">■</span> %2 %3%4")
                     .arg(QColor(colour).name(), QString::number(r + 1),
                          m_preview.readingNames.value(qsizetype(r)).toHtmlEscaped(),
                          p.used.at(r) ? QString() : QStringLiteral(" <b>(left out)</b>"));
    }
    m_plot->setCurves(std::move(curves));
    // The two-argument arg fills %3 with the flagged note and %4 with the reading list; the spread
    // shows two decimals, so 0.734 becomes 0.73.
    m_patchText->setText(
        QStringLiteral("Patch %1: spread %2 ΔE00%3. Readings: %4; ■ combined.")
            .arg(p.sampleId)
            .arg(p.spread, 0, 'f', 2)
            .arg(p.flagged ? QStringLiteral(", flagged") : QString(), parts.join(QStringLiteral(", "))));
}
