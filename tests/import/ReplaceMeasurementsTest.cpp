// The Preflight window's "Replace with Re-measurement…": the spectral pane's document with the
// re-measured patches put in as `lumetra-cli replace` puts them, loaded into both panes; a refusal
// shows its reason and changes nothing; a cancel changes nothing.

#include "import/ReplaceMeasurements.h"
#include "ChartReadings.h"
#include "ImportTestSupport.h"
#include "builders/SaveDocument.h"
#include "cgats/CgatsDocument.h"
#include "measure/Averaging.h"
#include "measure/Conversion.h"

namespace {

using testchart::kChart;
using testchart::readingOf;

struct Pair {
    // Paths of the two files that roadPair wrote, not their bytes.
    QString spectral, lab;
};

// The chart's reading converted to the road's pair, written as s.txt and l.txt.
Pair roadPair(const QTemporaryDir& dir) {
    const measure::Conversion c =
        measure::Convert(cgats::ReadDocument(readingOf(kChart), QStringLiteral("a.txt")), {});
    return {writeFile(dir, QStringLiteral("s.txt"), c.spectral), writeFile(dir, QStringLiteral("l.txt"), c.lab)};
}

FormState opened(const Pair& pair) {
    FormState form = startedForm();
    ScriptedToolkit toolkit;
    // The spectral open takes the first queued answer and the L*a*b* open the second.
    toolkit.answerOpen(pair.spectral);
    toolkit.answerOpen(pair.lab);
    EXPECT_TRUE(btnOpenCGATSFileClick(form, toolkit, MeasurementKind::Spectral).accepted);
    EXPECT_TRUE(btnOpenCGATSFileClick(form, toolkit, MeasurementKind::Lab).accepted);
    EXPECT_TRUE(toolkit.messages().isEmpty()) << toolkit.messages().join(u'|').toStdString();
    return form;
}

// Patch 2 measured again, a little lighter.
QByteArray strip() {
    // One row: SAMPLE_ID 2, CMYK 100 0 0 0, value 0.52. The second check of the first test finds
    // it as "2 0.5200" at the start of row 2.
    return readingOf({{"2", {100, 0, 0, 0}, 0.52}});
}

TEST(ReplaceMeasurements, LoadPutsTheReplacedPairInBothPanesAsReplaceWritesIt) {
    QTemporaryDir dir;
    const Pair pair = roadPair(dir);
    const QString stripPath = writeFile(dir, QStringLiteral("strip.txt"), strip());
    // What lumetra-cli replace writes and prints for the same files.
    const cgats::Document base = cgats::ReadDocumentFile(pair.spectral);
    const cgats::Document remeasured = cgats::ReadDocumentFile(stripPath);
    // The expected window is built by opening Replace's own output pair from separate files, so
    // the import must match opening that output.
    const measure::Replaced replaced = measure::Replace(base, remeasured);
    QTemporaryDir out;
    const FormState expectedForm =
        opened({writeFile(out, QStringLiteral("s.txt"), replaced.pair.spectral),
                writeFile(out, QStringLiteral("l.txt"), replaced.pair.lab)});

    FormState form = opened(pair);
    ScriptedToolkit toolkit;
    toolkit.answerOpen(stripPath);
    toolkit.answerReplacement(true);
    EXPECT_TRUE(btnReplaceWithRemeasurementClick(form, toolkit).accepted);

    ASSERT_EQ(toolkit.replacements().size(), 1);
    // The summary shown must be exactly what ReplaceSummary gives for the same files; it names
    // s.txt, with 1 of 4 patches replaced.
    EXPECT_EQ(toolkit.replacements()[0], measure::ReplaceSummary(replaced, base, remeasured));
    EXPECT_TRUE(toolkit.replacements()[0].startsWith(
        QStringLiteral("s.txt: 1 of 4 patches replaced from strip.txt, paired by SAMPLE_ID")))
        << toolkit.replacements()[0].toStdString();
    EXPECT_TRUE(toolkit.messages().isEmpty()) << toolkit.messages().join(u'|').toStdString();
    EXPECT_EQ(toolkit.unexpectedDialogs, 0);
    WindowView expected = windowOf(expectedForm);
    expected.spectral.name = expected.lab.name = QStringLiteral("s.txt (re-measured)");
    expected.barFront = windowOf(form).barFront; // raised by every import, and this window saw two more
    EXPECT_EQ(windowOf(form), expected);

    // A second strip goes into the replaced document; the name is marked once.
    const QString again =
        writeFile(dir, QStringLiteral("strip2.txt"), readingOf({{"3", {0, 100, 0, 0}, 0.31}}));
    toolkit.answerOpen(again);
    toolkit.answerReplacement(true);
    EXPECT_TRUE(btnReplaceWithRemeasurementClick(form, toolkit).accepted);
    EXPECT_TRUE(toolkit.replacements()[1].startsWith(
        QStringLiteral("s.txt: 1 of 4 patches replaced from strip2.txt, paired by SAMPLE_ID")))
        << toolkit.replacements()[1].toStdString();
    // A second replacement keeps the same name and does not add the mark again.
    EXPECT_EQ(form.labelMeasurementFileName.Text, QStringLiteral("s.txt (re-measured)"));
    const QStringList lines = form.memoInput.Lines.lines();
    // BEGIN_DATA is followed by row 1, so +2 is row 2; it still starts with the first strip's
    // 0.52, written with four decimals, after the second strip replaced patch 3.
    const QString row2 = lines[lines.indexOf(QStringLiteral("BEGIN_DATA")) + 2];
    EXPECT_TRUE(row2.startsWith(QStringLiteral("2 0.5200 "))) << row2.toStdString();
}

TEST(ReplaceMeasurements, CancelChangesNothing) {
    for (bool openAnswered : {false, true}) {
        SCOPED_TRACE(openAnswered ? "summary" : "open dialog");
        QTemporaryDir dir;
        const Pair pair = roadPair(dir);
        FormState form = opened(pair);
        const WindowView before = windowOf(form);
        ScriptedToolkit toolkit;
        // When openAnswered is false, the open dialog is cancelled; when it is true, the strip is
        // opened and the summary is declined.
        toolkit.answerOpen(openAnswered
                               ? std::optional<QString>(writeFile(dir, QStringLiteral("strip.txt"), strip()))
                               : std::nullopt);
        if (openAnswered)
            toolkit.answerReplacement(false);
        EXPECT_FALSE(btnReplaceWithRemeasurementClick(form, toolkit).accepted);
        EXPECT_EQ(windowOf(form), before);
        EXPECT_TRUE(toolkit.errors().isEmpty());
        EXPECT_EQ(toolkit.unexpectedDialogs, 0);
    }
}

TEST(ReplaceMeasurements, RefusalsShowTheirReasonAndChangeNothing) {
    QTemporaryDir dir;
    const Pair pair = roadPair(dir);
    const QString unknown =
        writeFile(dir, QStringLiteral("other.txt"), readingOf({{"9", {0, 0, 100, 0}, 0.6}}));
    const QString missing = dir.filePath(QStringLiteral("missing.txt"));
    const struct {
        const char* name;
        bool loaded;
        std::optional<QString> answer;
        QString error; // empty: starts with the missing file's path
    } cases[] = {
        {"nothing in the spectral pane", false, std::nullopt,
         "Open the spectral file first: the re-measured patches go into it."},
        {"a patch the chart does not have", true, unknown, QString()},
        {"a file that cannot be read", true, missing, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormState form = c.loaded ? opened(pair) : startedForm();
        const WindowView before = windowOf(form);
        ScriptedToolkit toolkit;
        if (c.answer)
            toolkit.answerOpen(*c.answer);
        RunGuarded(toolkit, [&] { btnReplaceWithRemeasurementClick(form, toolkit); });
        ASSERT_EQ(toolkit.errors().size(), 1);
        if (!c.error.isEmpty())
            EXPECT_EQ(toolkit.errors()[0].toStdString(), c.error.toStdString());
        else
            EXPECT_TRUE(toolkit.errors()[0].contains(QFileInfo(*c.answer).fileName()))
                << toolkit.errors()[0].toStdString();
        EXPECT_EQ(toolkit.count(ScriptedToolkit::Event::Replacement), 0);
        EXPECT_EQ(windowOf(form), before);
        EXPECT_EQ(toolkit.unexpectedDialogs, 0);
    }
}

} // namespace
