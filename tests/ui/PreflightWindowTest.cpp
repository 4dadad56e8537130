/*
 * Tests the preflight status labels on the main window, the non-modal Preflight details window,
 * and the row model behind its table. Each test builds a Fixture: a TTabbedForm over a
 * ScriptedToolkit whose preflight provider is replaced by a lambda. For the Spec kind the lambda
 * hands back the fixture's specReport field, and for any other kind its report field. A test fills
 * those fields from the sample:: reports, then calls reload() or details() so the status labels
 * and the window show them. Dialogs and errors go through the scripted toolkit, so saves, opens
 * and refusals can be queued and read back from its log.
 */
#include "ui/PreflightWindow.h"
#include "SampleReport.h"
#include "ScriptedToolkit.h"
#include "preflight/Preflight.h"
#include "report/ReportText.h"
#include "ui/ChartView.h"
#include "ui/LinePane.h"
#include "ui/PreflightRowModel.h"
#include "ui/PreflightStatus.h"
#include "ui/SpectralPlotView.h"
#include "ui/unitUlvarTabbed.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

using Kind = PreflightStatus::Kind;

// Uses EXPECT rather than ASSERT because gtest's ASSERT cannot be used in a function that returns
// a value. A missing widget is recorded as a failure, and the function returns null for the caller
// to check.
template <class W = QWidget> W* widget(const QWidget& window, const char* name) {
    W* w = window.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Builds the path of a file under the test data's import folder, for the scripted open dialog to
// answer with.
QString fixture(const char* name) {
    return QStringLiteral(LUMETRA_TEST_DATA "/import/") + QLatin1String(name);
}

// A window whose preflight hands out the report the test puts in `report`, with the given tab
// open and shown.
struct Fixture {
    // Declared before window because members are initialised in declaration order, and the window
    // is constructed with this toolkit. The reports come after the window, but the provider reads
    // them only when it is called.
    ScriptedToolkit toolkit;
    TTabbedForm window{toolkit};
    preflight::PreflightReport report;
    preflight::PreflightReport specReport;
    // Gets one entry per provider call, holding whether a window handler was running at that
    // moment; the ordering test requires every entry to be false.
    std::vector<bool> calledInHandler;

    // Tab 2 is the default because that tab holds the smoothing status label the tests look at.
    // The provider is installed before the tab is shown.
    explicit Fixture(int tab = 2) {
        reload();
        show(tab);
    }
    // Makes the preflight run again with the reports as they are now.
    void reload() {
        // The lambda captures this and returns a copy of whichever report is current when the run
        // happens. A test therefore changes f.report first and calls reload() afterwards, and the
        // Fixture must stay where it was built.
        window.preflight().setProvider([this](const FormState&, Kind kind) {
            calledInHandler.push_back(window.handlerRunning());
            return kind == Kind::Spec ? specReport : report;
        });
        // Setting a provider makes the preflight run once, but that run waits for the event loop;
        // this call lets it happen before the test reads any label.
        QCoreApplication::processEvents();
    }
    void show(int tab) {
        FormState& form = window.form();
        // Enables the tabs that hold the status labels, so that setting ActiveTab to 2 or 4 and
        // syncing actually brings them to the front.
        form.TabItem3.Enabled = form.TabItem5.Enabled = true;
        form.ActiveTab = tab;
        window.syncFromState();
        QCoreApplication::processEvents();
    }
    // Reloads first so the window opens on the report as it is now. The resize gives the chart
    // enough width for patch rectangles and clicks; the tooltip test asserts a width above 100.
    PreflightWindow* details(Kind kind = Kind::Smoothing) {
        reload();
        window.preflight().openDetails(kind);
        PreflightWindow* w = window.preflight().detailsWindow();
        w->resize(1000, 700);
        QCoreApplication::processEvents();
        return w;
    }
};

// Starts from a clean report and marks the row at index 2 with a Warning. It also adds a finding
// that names index 2, whose text counts rows from 1 and so says "Row 3".
preflight::PreflightReport withWarning(int rows) {
    preflight::PreflightReport r = sample::CleanReport(rows);
    r.rows[2].worst = preflight::Severity::Warning;
    r.findings.append(
        {preflight::Severity::Warning, QStringLiteral("Row 3: the L*a*b* value is rounded"), {2}, false,
         QStringLiteral("test")});
    return r;
}

// Reads the colour as rgba so the alpha byte is included, matching the full 0xFF-prefixed values
// in the cases.
QRgb textColour(const QLabel* label) {
    return label->palette().color(QPalette::WindowText).rgba();
}

} // namespace

// For each report, the status label's text must equal StatusText, it must have the expected
// colour, and the details link must show only when the report has a warning or an error.
TEST(PreflightStatus, TextAndColourFollowTheReport) {
    struct Case {
        const char* name;
        preflight::PreflightReport report;
        QRgb colour;
        bool details;
    } cases[] = {
        {"clean", sample::CleanReport(30), 0xFF1E7B1E, false},
        {"warnings only", withWarning(30), 0xFFB36200, true},
        {"errors", sample::ReversedReport(30), 0xFFC00000, true},
    };
    Fixture f;
    QLabel* label = widget<QLabel>(f.window, "labelPreflight");
    QLabel* link = widget<QLabel>(f.window, "labelPreflightDetails");
    ASSERT_TRUE(label && link);
    EXPECT_TRUE(label->isHidden()) << "nothing checked yet, nothing to say";
    // The same fixture is reused across the cases: each one only swaps the report and reloads, so
    // the label must follow every change.
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.report = c.report;
        f.reload();
        EXPECT_FALSE(label->isHidden());
        EXPECT_EQ(label->text(), preflight::StatusText(c.report));
        EXPECT_EQ(textColour(label), c.colour);
        EXPECT_EQ(!link->isHidden(), c.details);
        EXPECT_TRUE(widget(f.window, "TabItem3")->isAncestorOf(label));
    }
    // The spec tab has its own status.
    f.specReport = sample::SpecReport(12);
    f.show(4);
    QLabel* spec = widget<QLabel>(f.window, "labelPreflightSpec");
    ASSERT_NE(spec, nullptr);
    EXPECT_EQ(spec->text(), preflight::StatusText(f.specReport));
    EXPECT_FALSE(spec->isHidden());
}

// Checks that the preflight runs only after a handler has returned, never from inside the event
// pumps the handler makes. It also checks that it runs only when an input changed or its tab came
// back into view.
TEST(PreflightStatus, RunsAfterTheHandlerNeverInsideItsPumps) {
    Fixture f;
    f.report = sample::CleanReport(3);
    // Real pumps: a zero-timer queued by the preflight would fire inside them.
    f.toolkit.everyPump = [] { QCoreApplication::processEvents(); };
    const int before = f.window.preflight().runs();
    int linesSeen = -1;
    // The replaced provider also notes how many lines the memo held. This shows the run saw the
    // file's lines after the import, not a half-filled memo.
    f.window.preflight().setProvider([&](const FormState& form, Kind) {
        f.calledInHandler.push_back(f.window.handlerRunning());
        linesSeen = form.memoInput.Lines.Count();
        return f.report;
    });
    QCoreApplication::processEvents();
    const int afterSet = f.window.preflight().runs();
    EXPECT_EQ(afterSet, before + 1);

    f.toolkit.answerOpen(fixture("spectral.txt"));
    widget<QPushButton>(f.window, "btnOpenSpecMeasurement")->click();
    // If the import made no pumps, the test would not show anything about pumps, so it stops here
    // instead.
    ASSERT_GT(f.toolkit.count(ScriptedToolkit::Event::Pump), 0) << "the import should pump";
    QCoreApplication::processEvents();
    // Exactly one run for the whole import, however many pumps it made.
    EXPECT_EQ(f.window.preflight().runs(), afterSet + 1);
    EXPECT_EQ(linesSeen, f.window.form().memoInput.Lines.Count());
    for (bool inHandler : f.calledInHandler)
        EXPECT_FALSE(inHandler);

    // Nothing changed: nothing runs.
    QCoreApplication::processEvents();
    EXPECT_EQ(f.window.preflight().runs(), afterSet + 1);

    // The swatch choice is an input.
    widget<QCheckBox>(f.window, "cbScrambledSwatch")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.window.preflight().runs(), afterSet + 2);

    // Coming back to the tab looks again: the swatch files may have changed on disk.
    auto* tabs = widget<QTabWidget>(f.window, "TabControl1");
    // While tab 0 is current the status label is hidden, so no run happens. Returning to tab 2
    // brings exactly one.
    tabs->setCurrentIndex(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.window.preflight().runs(), afterSet + 2) << "a hidden status is not worked out";
    tabs->setCurrentIndex(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.window.preflight().runs(), afterSet + 3);
}

// The link opens a separate top-level window that is not modal. That window then follows reports
// made after it opened.
TEST(PreflightWindow, DetailsOpenANonModalWindowThatFollowsNewReports) {
    Fixture f;
    f.report = sample::ReversedReport(30);
    f.reload();
    QLabel* link = widget<QLabel>(f.window, "labelPreflightDetails");
    ASSERT_FALSE(link->isHidden());
    // Emitting the signal stands in for clicking the link, with the same "details" argument the
    // label passes.
    emit link->linkActivated(QStringLiteral("details"));
    PreflightWindow* details = f.window.preflight().detailsWindow();
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(details->isVisible());
    EXPECT_FALSE(details->isModal());
    EXPECT_TRUE(details->isWindow());
    // The findings list has one item per finding, and the table has one row per report row (30
    // here).
    EXPECT_EQ(details->findings()->count(), f.report.findings.size());
    EXPECT_EQ(details->findings()->item(0)->text(), f.report.findings[0].text);
    EXPECT_EQ(details->model()->rowCount(), 30);
    EXPECT_TRUE(details->summary()->text().startsWith(preflight::StatusText(f.report)));

    // Another file read on another tab: the open window follows.
    f.show(1);
    f.report = sample::CleanReport(40);
    f.window.form().memoCGATSLab.Lines.Add(QStringLiteral("a new line"));
    f.window.preflight().inputsMayHaveChanged();
    QCoreApplication::processEvents();
    EXPECT_EQ(details->model()->rowCount(), 40);
    // A report without findings shows a single placeholder item instead of an empty list.
    EXPECT_EQ(details->findings()->item(0)->text(), QStringLiteral("No findings."));
    // The window holds the same report object the preflight keeps, not a copy; the test compares
    // the pointers.
    EXPECT_EQ(details->report(), f.window.preflight().report(Kind::Smoothing).get());
}

// The chart's tooltip for a patch is RowDescription of that row. The literal pins its first lines,
// including the two IDs set here.
TEST(PreflightWindow, TooltipDescribesThePatchUnderTheMouse) {
    Fixture f;
    f.report = sample::CleanReport(50);
    f.report.rows[7].spectralId = QStringLiteral("H8");
    f.report.rows[7].labId = QStringLiteral("H8-lab");
    PreflightWindow* details = f.details();
    ChartView* chart = details->chart();
    ASSERT_GT(chart->width(), 100);
    const QPoint centre = chart->grid().patchRect(7).center().toPoint();
    const QString text = chart->toolTipAt(centre);
    EXPECT_EQ(text, report::RowDescription(f.report.rows[7], f.report.kind));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Row 8, patch 7\nSpectral line 27, SAMPLE_ID H8\n"
                                               "L*a*b* line 27, SAMPLE_ID H8-lab\n")))
        << text.toStdString();
    // A point in the chart's corner lies on no patch and gives an empty tooltip.
    EXPECT_TRUE(chart->toolTipAt(QPoint(1, 1)).isEmpty());

    // A real ToolTip event must show the same text through QToolTip. It is hidden afterwards so it
    // does not stay up into later tests.
    QHelpEvent help(QEvent::ToolTip, centre, chart->mapToGlobal(centre));
    QApplication::sendEvent(chart, &help);
    EXPECT_EQ(QToolTip::text(), text);
    QToolTip::hideText();
}

// The misread check's result, filled by hand as that check fills it: row 8 judged misread, row 9
// flagged without a residual (a duplicate), row 10 judged ok. No finding names them.
TEST(PreflightWindow, MisreadCheckShowsInTooltipsColumnAndFrames) {
    // The row at index 7 gets file and predicted values with a residual of 7.3. Index 8 gets the
    // Suspect verdict without a residual. Index 9 gets a residual of 0.5, with its prediction
    // equal to its file value. Index 10 is left as the clean report made it.
    Fixture f;
    f.report = sample::CleanReport(50);
    preflight::PreflightRow& misread = f.report.rows[7];
    misread.labFile = colour::Lab{52.1, 3.02, -4.2};
    misread.dENeighbours = 7.3;
    misread.predicted = colour::Lab{47.03, 1.2, -3.9};
    misread.verdict = preflight::Verdict::Misread;
    f.report.rows[8].verdict = preflight::Verdict::Suspect;
    f.report.rows[9].dENeighbours = 0.5;
    f.report.rows[9].predicted = f.report.rows[9].labFile;
    // The row's own severity is Info. The Warning frame expected below can therefore come only
    // from the verdict.
    ASSERT_EQ(misread.worst, preflight::Severity::Info);
    PreflightWindow* details = f.details();
    ChartView* chart = details->chart();
    PreflightRowModel* model = details->model();

    const struct {
        int row;
        const char* ends;
        preflight::Severity frame;
    } cases[] = {
        {7, "\nL*a*b* file: 52.10 3.02 -4.20\n", preflight::Severity::Warning},
        {8, "\nMisread check: suspect", preflight::Severity::Warning},
        {9, "\nΔE00 to neighbours: 0.50 (ok)", preflight::Severity::Info},
        {10, "\nΔE00: ", preflight::Severity::Info},
    };
    // Each case checks four things: its tooltip contains the expected piece, the table's
    // Neighbours cell gives the same tooltip, the chart frame has the expected severity, and a
    // table background appears only when that severity is not Info.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const QString tip = chart->toolTipAt(chart->grid().patchRect(c.row).center().toPoint());
        EXPECT_TRUE(tip.contains(QString::fromUtf8(c.ends))) << tip.toStdString();
        EXPECT_EQ(
            model->data(model->index(model->modelRow(c.row), PreflightRowModel::Neighbours), Qt::ToolTipRole)
                .toString(),
            tip)
            << "the table's tooltip is the chart's";
        EXPECT_EQ(chart->picture().patches[c.row].worst, c.frame);
        EXPECT_EQ(model->data(model->index(model->modelRow(c.row), 0), Qt::BackgroundRole).isNull(),
                  c.frame == preflight::Severity::Info);
    }
    // The misread row's tooltip ends with the neighbours' prediction and the residual, both shown
    // to two decimals.
    EXPECT_TRUE(chart->toolTipAt(chart->grid().patchRect(7).center().toPoint())
                    .endsWith(QStringLiteral("\nNeighbours predict: 47.03 1.20 -3.90\n"
                                             "ΔE00 to neighbours: 7.30 (misread)")));
    EXPECT_FALSE(chart->toolTipAt(chart->grid().patchRect(10).center().toPoint()).contains("eighbours"))
        << "a row the check did not judge says nothing of it";

    // The column: the judged rows' ΔE00 to their neighbours, largest first when sorted.
    QTableView* table = details->table();
    EXPECT_EQ(model->headerData(PreflightRowModel::Neighbours, Qt::Horizontal).toString(),
              QStringLiteral("ΔE00 neighbours"));
    EXPECT_FALSE(table->isColumnHidden(PreflightRowModel::Neighbours));
    // Sorted largest first, index 7 (7.30) comes before index 9 (0.50). The third row has no
    // residual, so its cell is an empty string. That includes index 8, which is suspect but has no
    // value.
    table->sortByColumn(PreflightRowModel::Neighbours, Qt::DescendingOrder);
    EXPECT_EQ(model->reportRow(0), 7);
    EXPECT_EQ(model->reportRow(1), 9);
    EXPECT_EQ(model->data(model->index(0, PreflightRowModel::Neighbours)).toString(), QStringLiteral("7.30"));
    EXPECT_EQ(model->data(model->index(2, PreflightRowModel::Neighbours)).toString(), QString());

    // A spec report has no misread check, so its table hides the column.
    f.specReport = sample::SpecReport(20);
    PreflightWindow* spec = f.details(Kind::Spec);
    EXPECT_TRUE(spec->table()->isColumnHidden(PreflightRowModel::Neighbours));
}

// Clicks on the chart drive the table's selection and the spectral plot, and sorting the table or
// clicking a finding moves the chart's selection too.
TEST(PreflightWindow, SelectionIsSharedByChartAndTable) {
    Fixture f;
    f.report = sample::ReversedReport(60);
    PreflightWindow* details = f.details();
    ChartView* chart = details->chart();
    QTableView* table = details->table();
    PreflightRowModel* model = details->model();
    auto tableRows = [&] {
        QList<int> rows;
        for (const QModelIndex& i : table->selectionModel()->selectedRows())
            rows.append(model->reportRow(i.row()));
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    auto click = [&](int patch, Qt::KeyboardModifiers mods = {}) {
        QTest::mouseClick(chart, Qt::LeftButton, mods, chart->grid().patchRect(patch).center().toPoint());
    };

    // A plain click selects one patch. The plot then draws one curve, coloured with that patch's
    // lower colour.
    click(3);
    EXPECT_EQ(tableRows(), QList<int>({3}));
    EXPECT_EQ(details->plot()->curves().size(), 1);
    EXPECT_EQ(details->plot()->curves()[0].colour, chart->picture().patches[3].lower);
    // A Shift-click extends from 3 to 6 (four rows and four curves). A Ctrl-click then toggles 5
    // out, leaving 3, 4 and 6.
    click(6, Qt::ShiftModifier);
    EXPECT_EQ(tableRows(), QList<int>({3, 4, 5, 6}));
    EXPECT_EQ(details->plot()->curves().size(), 4);
    click(5, Qt::ControlModifier);
    EXPECT_EQ(tableRows(), QList<int>({3, 4, 6}));

    // A double-click takes the patch's whole grid row.
    QTest::mouseDClick(chart, Qt::LeftButton, {},
                       chart->grid().patchRect(chart->grid().columns() + 1).center().toPoint());
    // Clicking patch columns()+1 lies in the second grid row, so the selection becomes indices
    // columns() to 2*columns()-1. With 10 columns, for example, that would be 10 to 19.
    QList<int> gridRow;
    for (int i = chart->grid().columns(); i < 2 * chart->grid().columns(); ++i)
        gridRow.append(i);
    EXPECT_EQ(chart->selection(), gridRow);
    EXPECT_EQ(tableRows(), gridRow);

    // The table sorted by ΔE00, largest first: its first line is the worst pair, in the chart too.
    table->sortByColumn(PreflightRowModel::Delta, Qt::DescendingOrder);
    EXPECT_EQ(tableRows(), gridRow) << "sorting keeps the selection";
    // After the descending ΔE00 sort, table row 0 is the pair with the largest dE00. The lookup
    // dereferences dE00 for every row, which relies on each row of the reversed report having one.
    table->selectRow(0);
    const auto worst = std::max_element(f.report.rows.begin(), f.report.rows.end(),
                                        [](const auto& a, const auto& b) { return *a.dE00 < *b.dE00; });
    EXPECT_EQ(chart->selection(), QList<int>({static_cast<int>(worst - f.report.rows.begin())}));

    // A finding selects the rows it marks.
    QListWidgetItem* error = details->findings()->item(0);
    // Clicking the first finding's item selects exactly the rows that finding lists.
    QTest::mouseClick(details->findings()->viewport(), Qt::LeftButton, {},
                      details->findings()->visualItemRect(error).center());
    EXPECT_EQ(chart->selection(), f.report.findings[0].rows);
}

// A double-click on a table cell makes that side's pane current and selects the whole file line.
// The report rows point at the lines it chose.
TEST(PreflightWindow, DoubleClickShowsTheRowInItsPane) {
    // Starts on tab 0, where the open buttons are; each button's file dialog is answered from the
    // script.
    Fixture f(0);
    f.toolkit.answerOpen(fixture("spectral.txt"));
    widget<QPushButton>(f.window, "btnOpenSpecMeasurement")->click();
    f.toolkit.answerOpen(fixture("lab.txt"));
    widget<QPushButton>(f.window, "btnOpenLabMeasuremdent")->click();
    ASSERT_TRUE(f.toolkit.errors().isEmpty()) << f.toolkit.errors().join(u'\n').toStdString();
    f.report = sample::CleanReport(3);
    for (int i = 0; i < 3; ++i) {
        f.report.rows[i].spectralLine = 9 + i;
        f.report.rows[i].labLine = 10 + i;
    }
    f.show(2);
    PreflightWindow* details = f.details();
    // The details window's own tabs are switched to their second page before the table's cells are
    // located and clicked.
    widget<QTabWidget>(*details, "PreflightTabs")->setCurrentIndex(1);
    QTableView* table = details->table();
    QCoreApplication::processEvents();

    struct Case {
        int column;
        const char* pane;
        int tab;
        int line;
    } cases[] = {
        {PreflightRowModel::SpectralId, "memoInput", 0, 10},
        {PreflightRowModel::LabId, "memoCGATSLab", 1, 11},
        {PreflightRowModel::Delta, "memoInput", 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pane);
        // The previous double-click moved the main window to tab 0 or 1. Each case starts back on
        // tab 2, so the tab change it checks is its own.
        f.window.form().ActiveTab = 2;
        f.window.syncFromState();
        const QModelIndex index = details->model()->index(details->model()->modelRow(1), c.column);
        table->scrollTo(index);
        // A view takes a double-click on the cell its press went to: press first, as a mouse would.
        const QPoint at = table->visualRect(index).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
        auto* pane = dynamic_cast<LinePane*>(widget(f.window, c.pane));
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->cursorLine(), c.line);
        // The selection covers the whole line the cursor went to, and nothing more.
        EXPECT_EQ(pane->selectedText(), pane->lines().Get(c.line));
        EXPECT_EQ(widget<QTabWidget>(f.window, "TabControl1")->currentIndex(), c.tab);
        EXPECT_EQ(f.window.form().ActiveTab, c.tab);
    }
}

// Three outcomes: a good path writes a file that starts with the PDF signature, a path in a
// missing folder gives one error, and a cancelled dialog adds no error.
TEST(PreflightWindow, SaveReportWritesThePdfOrSaysWhy) {
    Fixture f;
    f.report = sample::ReversedReport(40);
    PreflightWindow* details = f.details();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preflight.pdf"));
    f.toolkit.answerSave(path);
    widget<QPushButton>(*details, "btnSavePreflightReport")->click();
    // The save dialog is checked as it was shown: pdf as the default extension and a suggested
    // name beginning "Preflight_".
    ASSERT_EQ(f.toolkit.shownSaveDialogs.size(), 1u);
    EXPECT_EQ(f.toolkit.shownSaveDialogs[0].DefaultExt, QStringLiteral("pdf"));
    EXPECT_TRUE(f.toolkit.shownSaveDialogs[0].FileName.startsWith(QStringLiteral("Preflight_")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("%PDF-"));
    EXPECT_TRUE(f.toolkit.errors().isEmpty());

    // The second save goes through saveReport() directly. The folder does not exist, so the error
    // box gets one message starting "Cannot create file".
    f.toolkit.answerSave(dir.filePath(QStringLiteral("no/such/folder.pdf")));
    details->saveReport();
    ASSERT_EQ(f.toolkit.errors().size(), 1);
    EXPECT_TRUE(f.toolkit.errors()[0].startsWith(QStringLiteral("Cannot create file")))
        << f.toolkit.errors()[0].toStdString();

    f.toolkit.answerSave(std::nullopt);
    details->saveReport();
    EXPECT_EQ(f.toolkit.errors().size(), 1) << "a cancelled save says nothing";
}

TEST(PreflightRowModel, SortsByValueWithRowsLackingOneLast) {
    // Rows at indices 1 and 4 get no dE00 and the others get 0.5, 2.0 and 0.1. Each row is given a
    // mixed-case ID for the ID sort.
    auto report = std::make_shared<preflight::PreflightReport>(sample::CleanReport(5));
    const double deltas[] = {0.5, -1, 2.0, 0.1, -1}; // -1: no L*a*b* pair
    const char* ids[] = {"A10", "B1", "a2", "A1", "C01"};
    for (int i = 0; i < 5; ++i) {
        if (deltas[i] < 0)
            report->rows[i].dE00.reset();
        else
            report->rows[i].dE00 = deltas[i];
        report->rows[i].spectralId = QString::fromLatin1(ids[i]);
    }
    PreflightRowModel model;
    model.setReport(report);
    auto order = [&] {
        QList<int> rows;
        for (int i = 0; i < model.rowCount(); ++i)
            rows.append(model.reportRow(i));
        return rows;
    };
    // Ascending: 0.1 (row 3), 0.5 (row 0), 2.0 (row 2). Rows 1 and 4 have no value and follow in
    // report order. Descending reverses only the valued rows, so the rows without a value stay
    // last either way.
    model.sort(PreflightRowModel::Delta, Qt::AscendingOrder);
    EXPECT_EQ(order(), QList<int>({3, 0, 2, 1, 4}));
    model.sort(PreflightRowModel::Delta, Qt::DescendingOrder);
    EXPECT_EQ(order(), QList<int>({2, 0, 3, 1, 4}));
    EXPECT_EQ(model.data(model.index(0, PreflightRowModel::Delta)).toString(), QStringLiteral("2.00"));
    EXPECT_EQ(model.data(model.index(3, PreflightRowModel::Delta)).toString(), QString());
    // modelRow and reportRow are inverses for every row, whatever the sort order.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(model.modelRow(model.reportRow(i)), i);
    // The IDs A1, a2, A10, B1, C01 sort as rows 3, 2, 0, 1, 4. Letters compare regardless of case,
    // and digit runs compare by value, so 2 comes before 10.
    model.sort(PreflightRowModel::SpectralId, Qt::AscendingOrder);
    EXPECT_EQ(order(), QList<int>({3, 2, 0, 1, 4})) << "numbers within ids by value, letters by letter";
    model.sort(PreflightRowModel::Row, Qt::AscendingOrder);
    EXPECT_EQ(order(), QList<int>({0, 1, 2, 3, 4}));
}

// "Replace with Re-measurement…" is the main window's handler run from the Preflight window, for a
// smoothing report only: its refusal reaches the error box as any handler's does.
TEST(PreflightWindow, ReplaceWithRemeasurementRunsTheWindowsHandler) {
    // With no spectral file opened, the window's handler refuses. Its message reaches the scripted
    // toolkit's error log as the only error.
    Fixture f;
    f.report = sample::CleanReport(10);
    PreflightWindow* details = f.details(Kind::Smoothing);
    QPushButton* replace = details->replaceButton();
    ASSERT_NE(replace, nullptr);
    EXPECT_EQ(replace->text(), QStringLiteral("Replace with Re-measurement…"));
    EXPECT_FALSE(replace->isHidden());
    QTest::mouseClick(replace, Qt::LeftButton);
    EXPECT_EQ(f.toolkit.errors(),
              QStringList{QStringLiteral("Open the spectral file first: the re-measured patches go into it.")});

    // Given a Spec report, the same window keeps the replace button hidden.
    f.specReport = sample::CleanReport(10);
    f.specReport.kind = preflight::PreflightReport::Kind::Spec;
    EXPECT_TRUE(f.details(Kind::Spec)->replaceButton()->isHidden());
}
