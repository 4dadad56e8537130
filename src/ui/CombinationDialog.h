#pragma once

#include "form/CombinationPreview.h"
#include "form/Toolkit.h"
#include "report/ChartPainter.h"

#include <QDialog>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class SpectralPlotView;

// The chart of combined readings: every patch in its combined colour, framed by how far its
// readings part (none within 0.5 ΔE00, amber up to 1.0, red beyond: a pair that disagrees or a
// reading left out). A click selects one patch.
class CombinationChartView : public QWidget {
public:
    explicit CombinationChartView(const CombinationPreview& preview, QWidget* parent = nullptr);

    int selected() const { return m_selected; }
    void select(int patch);
    std::function<void(int)> onSelected;
    const report::ChartGrid& grid() const { return m_grid; }
    const report::ChartPicture& picture() const { return m_picture; }
    QSize sizeHint() const override { return QSize(520, 300); }

    // The frame a patch gets for its spread.
    static preflight::Severity FrameFor(const CombinedPatchPreview& patch);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    report::ChartPicture m_picture;
    report::ChartGrid m_grid;
    std::vector<char> m_marks;
    int m_selected = -1;
};

// The box "Combine Measurements…" shows: the summary, the chart, the selected patch's readings
// plotted, and "Load", "Save combined files…", "Cancel".
class CombinationDialog : public QDialog {
public:
    CombinationDialog(const CombinationPreview& preview, QWidget* owner);
    ConversionChoice choice() const { return m_choice; }
    // Reading r's curve colour in the plot.
    static QRgb ReadingColour(int reading);

private:
    void showPatch(int patch);

    const CombinationPreview& m_preview;
    CombinationChartView* m_chart = nullptr;
    SpectralPlotView* m_plot = nullptr;
    QLabel* m_patchText = nullptr;
    ConversionChoice m_choice = ConversionChoice::Cancel;
};
