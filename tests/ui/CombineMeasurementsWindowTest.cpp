// "Combine Measurements…" in the window: the button on the spectral tab, the preview with its
// chart and the readings of the patch selected, and a Load that fills both panes.

#include "ChartReadings.h"
#include "ScriptedToolkit.h"
#include "TestApp.h"
#include "TestFiles.h"
#include "ui/CombinationDialog.h"
#include "ui/LinePane.h"
#include "ui/QtToolkit.h"
#include "ui/SpectralPlotView.h"
#include "ui/unitUlvarTabbed.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The files chosen from the script; the preview shown in the real dialog.
class PreviewInQt : public ScriptedToolkit {
public:
    // The base call records the preview in the scripted log. Its answer is dropped, and the real
    // dialog's result is returned, so the button pressed in the shown dialog decides what happens.
    ConversionChoice ShowCombination(const CombinationPreview& preview) override {
        ScriptedToolkit::ShowCombination(preview);
        return qt.ShowCombination(preview);
    }
    // The real toolkit that shows the dialog. The test gives it the window as owner before
    // clicking.
    QtToolkit qt;
};

// Three readings of the test chart are written as a.txt, b.txt and c.txt; only c.txt reads the
// second patch differently. The button combines them in a real preview dialog, and its Load must
// fill both panes.
TEST(CombineMeasurementsWindow, PreviewPlotsTheSelectedPatchsReadingsAndLoadFillsBothPanes) {
    using testchart::kChart;
    QTemporaryDir dir;
    std::vector<testchart::Patch> misread = kChart;
    // Only the patch at index 1 differs, so it alone has a spread. It is the patch the preview
    // opens on and the only one framed as an error.
    misread[1].level = 0.40;
    QStringList paths;
    const std::vector<testchart::Patch>* readings[] = {&kChart, &kChart, &misread};
    for (int r = 0; r < 3; ++r) {
        // r adds to the letter a, so the three files are a.txt, b.txt and c.txt. The misread
        // reading goes into c.txt.
        paths << dir.filePath(QStringLiteral("%1.txt").arg(QChar(u'a' + r)));
        ASSERT_TRUE(WriteBytes(paths.back(), testchart::readingOf(*readings[r])));
    }

    PreviewInQt toolkit;
    TTabbedForm window(toolkit);
    toolkit.qt.setOwner(&window);
    window.show();
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("TabControl1"));
    ASSERT_NE(tabs, nullptr);
    auto* button = tabs->widget(0)->findChild<QPushButton*>(QStringLiteral("btnCombineMeasurements"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Combine Measurements…"));

    // Answers the multi-file dialog the button opens with all three paths at once.
    toolkit.answerOpenMany(paths);
    QString summary, firstPatch, clickedPatch;
    int firstCurves = 0, patches = 0;
    std::vector<preflight::Severity> frames;
    QList<report::SpectralCurve> clickedCurves;
    // The dialog's widgets are read and Load is pressed from inside this callback, set up before
    // the click that opens the dialog. The values are captured here and checked after the click.
    whenModal([&](QWidget* modal) {
        auto* chart = modal->findChild<CombinationChartView*>(QStringLiteral("chartCombination"));
        auto* plot = modal->findChild<SpectralPlotView*>(QStringLiteral("plotCombinationReadings"));
        auto* patch = modal->findChild<QLabel*>(QStringLiteral("labelCombinationPatch"));
        if (auto* text = modal->findChild<QPlainTextEdit*>(QStringLiteral("memoCombinationSummary")))
            summary = text->toPlainText();
        // Nothing is read unless all three widgets are found. A missing one leaves the captured
        // values empty, and the checks below then fail.
        if (chart && plot && patch) {
            patches = chart->grid().count();
            for (const report::ChartPatch& p : chart->picture().patches)
                frames.push_back(p.worst);
            // Opened on the patch whose readings part most: the misread one.
            firstPatch = patch->text();
            firstCurves = int(plot->curves().size());
            // Clicks the first patch, which is the same in all three readings, to see the label
            // and plot follow the selection.
            QTest::mouseClick(chart, Qt::LeftButton, {}, chart->grid().patchRect(0).center().toPoint());
            clickedPatch = patch->text();
            clickedCurves = plot->curves();
        }
        // Load is pressed last, after everything else has been read. It is the choice the real
        // dialog returns.
        if (auto* load = modal->findChild<QPushButton*>(QStringLiteral("btnCombinationLoad")))
            load->click();
    });
    QTest::mouseClick(button, Qt::LeftButton);

    EXPECT_TRUE(summary.startsWith(QStringLiteral("3 readings of 4 patches averaged")))
        << summary.toStdString();
    EXPECT_EQ(patches, 4);
    // One frame per patch, in patch order: only index 1, the misread patch, is an error.
    EXPECT_EQ(frames,
              (std::vector<preflight::Severity>{preflight::Severity::Info, preflight::Severity::Error,
                                                preflight::Severity::Info, preflight::Severity::Info}));
    // The label counts patches from 1, so index 1 is "Patch 2". c.txt is the reading marked as
    // left out.
    EXPECT_TRUE(firstPatch.startsWith(QStringLiteral("Patch 2: spread"))) << firstPatch.toStdString();
    EXPECT_TRUE(firstPatch.contains(QStringLiteral("c.txt <b>(left out)</b>"))) << firstPatch.toStdString();
    EXPECT_EQ(firstCurves, 4); // the combination and three readings
    // Every reading of patch 1 matches the chart, so its spread is 0.00. All four curves share the
    // same first reflectance value.
    EXPECT_TRUE(clickedPatch.startsWith(QStringLiteral("Patch 1: spread 0.00")))
        << clickedPatch.toStdString();
    ASSERT_EQ(clickedCurves.size(), 4);
    for (const report::SpectralCurve& c : clickedCurves)
        EXPECT_NEAR(c.reflectance[0], 0.80, 1e-12);

    EXPECT_TRUE(toolkit.errors().isEmpty()) << toolkit.errors().join(u'|').toStdString();
    // Both panes are named after the first file read, followed by "(combined)".
    for (const char* name : {"labelMeasurementFileName", "labelLabFileName"}) {
        auto* label = window.findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->text(), QStringLiteral("a.txt (combined)")) << name;
    }
    // Both panes take the four patches, and tab 2 is enabled once data is loaded.
    EXPECT_EQ(window.form().NumberBoxPatches.Value(), 4);
    EXPECT_EQ(window.form().NumberBoxPatchesLab.Value(), 4);
    EXPECT_TRUE(tabs->isTabEnabled(2));
}

} // namespace
