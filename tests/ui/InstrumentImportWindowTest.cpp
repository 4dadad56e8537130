// The instrument import in the window: the button on the spectral tab, the summary dialog, and a
// Load that fills both panes.

#include "ScriptedToolkit.h"
#include "TestApp.h"
#include "ui/LinePane.h"
#include "ui/QtToolkit.h"
#include "ui/unitUlvarTabbed.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Dialogs answered from the script; the summary shown in the real dialog.
class SummaryInQt : public ScriptedToolkit {
public:
    // The base call records the summary in the scripted log and its answer is dropped. The real
    // dialog's result is returned, so the Load button clicked in the callback decides.
    ConversionChoice ShowConversion(const QString& summary) override {
        ScriptedToolkit::ShowConversion(summary);
        return qt.ShowConversion(summary);
    }
    QtToolkit qt;
};

// The file dialog is answered from the script, and the summary is shown in the real dialog. Load
// must then fill the spectral and L*a*b* panes from the one instrument file.
TEST(InstrumentImportWindow, LoadFromTheSummaryDialogFillsBothPanes) {
    SummaryInQt toolkit;
    TTabbedForm window(toolkit);
    toolkit.qt.setOwner(&window);
    window.show();
    const QString path = QStringLiteral(LUMETRA_TEST_DATA "/convert/xrite.txt");

    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("TabControl1"));
    ASSERT_NE(tabs, nullptr);
    auto* button = tabs->widget(0)->findChild<QPushButton*>(QStringLiteral("btnImportInstrumentFile"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Import Instrument File…"));

    // Queued before the click, because the button's first step is the open dialog.
    toolkit.answerOpen(path);
    QString shown;
    // Reads the summary text and presses Load in the modal dialog. The callback is set up before
    // the click that opens it.
    whenModal([&](QWidget* modal) {
        if (auto* text = modal->findChild<QPlainTextEdit*>(QStringLiteral("memoConversionSummary")))
            shown = text->toPlainText();
        if (auto* load = modal->findChild<QPushButton*>(QStringLiteral("btnConversionLoad")))
            load->click();
    });
    QTest::mouseClick(button, Qt::LeftButton);

    // The summary begins with the file's name, its row count and its band range.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("xrite.txt: 6 rows, bands 380–730 nm")))
        << shown.toStdString();
    // A successful import shows no message box and no error.
    EXPECT_TRUE(toolkit.messages().isEmpty()) << toolkit.messages().join(u'|').toStdString();
    EXPECT_TRUE(toolkit.errors().isEmpty()) << toolkit.errors().join(u'|').toStdString();
    for (const char* name : {"labelMeasurementFileName", "labelLabFileName"}) {
        auto* label = window.findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->text(), QStringLiteral("xrite.txt (converted)")) << name;
        EXPECT_FALSE(label->isHidden()) << name;
    }
    // Both panes hold more lines than the six data rows, since the file text around the data is
    // shown too.
    for (const char* name : {"memoInput", "memoCGATSLab"}) {
        auto* pane = dynamic_cast<LinePane*>(window.findChild<QWidget*>(QString::fromLatin1(name)));
        ASSERT_NE(pane, nullptr) << name;
        EXPECT_GT(pane->lineCount(), 6) << name;
    }
    // Six patches in each pane, with the tabs that need loaded data now enabled.
    EXPECT_EQ(window.form().NumberBoxPatches.Value(), 6);
    EXPECT_EQ(window.form().NumberBoxPatchesLab.Value(), 6);
    EXPECT_TRUE(tabs->isTabEnabled(1));
    EXPECT_TRUE(tabs->isTabEnabled(2));
}

} // namespace
