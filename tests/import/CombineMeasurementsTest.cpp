// "Combine Measurements…": readings combined as `lumetra-cli average` combines them, shown patch by
// patch, and loaded (or saved first) as if the combined pair had been opened; a refusal shows its
// reason and changes nothing; a cancel anywhere changes nothing.

#include "import/CombineMeasurements.h"
#include "ChartReadings.h"
#include "ImportTestSupport.h"
#include "builders/SaveDocument.h"
#include "measure/Averaging.h"

#include <QDir>

namespace {

using testchart::kChart;
using testchart::Patch;
using testchart::readingOf;

// Takes the patches by value, so kChart itself stays as it was and each reading gets its own copy
// with one patch's level changed.
std::vector<Patch> withLevel(std::vector<Patch> patches, size_t row, double level) {
    patches[row].level = level;
    return patches;
}

// Three readings of the chart, the third misread on patch 2.
QStringList threeReadings(const QTemporaryDir& dir) {
    // Reading b reads patch 1 at 0.802 instead of 0.80, and reading c reads patch 2 at 0.40
    // instead of 0.50, the levels the preview test lists.
    return {writeFile(dir, QStringLiteral("a.txt"), readingOf(kChart)),
            writeFile(dir, QStringLiteral("b.txt"), readingOf(withLevel(kChart, 0, 0.802))),
            writeFile(dir, QStringLiteral("c.txt"), readingOf(withLevel(kChart, 1, 0.40)))};
}

// The bytes of the combined spectral and L*a*b* files and the summary text, as the averaging code
// produces them.
struct CombinedPair {
    QByteArray spectral, lab;
    QString summary;
};

// What lumetra-cli average writes and prints for the same files: what the window must show.
CombinedPair averageOf(const QStringList& paths) {
    // Runs the same reading, averaging and summary functions directly, so each test compares the
    // window against their output instead of against fixed numbers.
    const std::vector<cgats::Document> docs = measure::ReadReadings(paths);
    const measure::Averaged averaged = measure::Average(docs);
    return {averaged.pair.spectral, averaged.pair.lab,
            measure::AverageSummary(averaged, docs)};
}

// The window after opening the pair's files with the open buttons.
FormState openedPair(const QString& spectralPath, const QString& labPath) {
    // The two queued answers are taken in call order: the first by the spectral button, the second
    // by the L*a*b* button.
    FormState form = startedForm();
    ScriptedToolkit toolkit;
    toolkit.answerOpen(spectralPath);
    toolkit.answerOpen(labPath);
    EXPECT_TRUE(btnOpenCGATSFileClick(form, toolkit, MeasurementKind::Spectral).accepted);
    EXPECT_TRUE(btnOpenCGATSFileClick(form, toolkit, MeasurementKind::Lab).accepted);
    EXPECT_TRUE(toolkit.messages().isEmpty()) << toolkit.messages().join(u'|').toStdString();
    return form;
}

QByteArray readBytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty bytes, so a missing output fails the comparison
    // with the expected content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList filesIn(const QTemporaryDir& dir) {
    // Names only, sorted by name, so an expected list of a.txt, b.txt and c.txt means that no
    // other file was written in the folder.
    return QDir(dir.path()).entryList(QDir::Files, QDir::Name);
}

TEST(CombineMeasurements, LoadShowsTheCombinedPairAsOpenedFilesWouldBeUnderTheFirstReadingsName) {
    QTemporaryDir dir;
    const QStringList paths = threeReadings(dir);
    QTemporaryDir pairDir;
    const CombinedPair pair = averageOf(paths);
    // The combined pair is written under other names in its own folder and opened with the open
    // buttons; only the shown names then differ from the loaded result, which is why the expected
    // view's two names are replaced below.
    const FormState opened = openedPair(writeFile(pairDir, QStringLiteral("s.txt"), pair.spectral),
                                        writeFile(pairDir, QStringLiteral("l.txt"), pair.lab));

    FormState form = startedForm();
    ScriptedToolkit toolkit;
    // The multi-file open dialog takes all three paths at once; the preview is answered with Load,
    // so no save dialog is queued.
    toolkit.answerOpenMany(paths);
    toolkit.answerCombination(ConversionChoice::Load);
    const ImportResult result = btnCombineMeasurementsClick(form, toolkit);

    EXPECT_TRUE(result.accepted);
    EXPECT_EQ(result.fileName, paths.first());
    EXPECT_TRUE(toolkit.messages().isEmpty()) << toolkit.messages().join(u'|').toStdString();
    EXPECT_EQ(toolkit.unexpectedDialogs, 0);
    // Exactly one preview is shown, and its summary text equals what the averaging summary gives
    // for the same files.
    EXPECT_EQ(toolkit.combinations(), QStringList{pair.summary});
    WindowView expected = windowOf(opened);
    expected.spectral.name = expected.lab.name = QStringLiteral("a.txt (combined)");
    EXPECT_EQ(windowOf(form), expected);
    // Both panes record the first reading as their source path, as the result's file name does.
    EXPECT_EQ(form.memoInput.SourcePath, paths.first());
    EXPECT_EQ(form.memoCGATSLab.SourcePath, paths.first());
    // The files picked from the instrument's exports, not the road's own.
    EXPECT_EQ(toolkit.shownOpenDialogs.at(0).Filter, form.dlgOpenInstrumentFile.Filter);
}

// The preview holds every reading of every patch as read, which went in, and the spread: what the
// chart frames and the plot draws.
TEST(CombineMeasurements, PreviewHoldsEveryReadingOfEveryPatch) {
    // Cancel at the preview lets the test read what the preview held while the window stays as
    // started, which the last check confirms.
    QTemporaryDir dir;
    const QStringList paths = threeReadings(dir);
    FormState form = startedForm();
    ScriptedToolkit toolkit;
    toolkit.answerOpenMany(paths);
    toolkit.answerCombination(ConversionChoice::Cancel);
    btnCombineMeasurementsClick(form, toolkit);

    ASSERT_EQ(toolkit.shownCombinations.size(), 1u);
    const CombinationPreview& preview = toolkit.shownCombinations[0];
    EXPECT_EQ(preview.readingNames, (QStringList{"a.txt", "b.txt", "c.txt"}));
    ASSERT_EQ(preview.patches.size(), kChart.size());
    // Rows are readings a, b and c and columns are patches 1 to 4: b differs on patch 1 and c on
    // patch 2, as threeReadings writes them.
    const double levels[3][4] = {
        {0.80, 0.50, 0.30, 0.18}, {0.802, 0.50, 0.30, 0.18}, {0.80, 0.40, 0.30, 0.18}};
    for (size_t i = 0; i < kChart.size(); ++i) {
        SCOPED_TRACE(i);
        const CombinedPatchPreview& p = preview.patches[i];
        // Sample IDs count from 1 in chart order.
        EXPECT_EQ(p.sampleId, int(i) + 1);
        ASSERT_EQ(p.readings.size(), 3u);
        for (size_t r = 0; r < 3; ++r)
            EXPECT_NEAR(p.readings[r][17], levels[r][i], 1e-12) << "reading " << r + 1;
        EXPECT_FALSE(p.flagged);
    }
    // Patch 2: the third reading left out, the other two agree exactly.
    EXPECT_EQ(preview.patches[1].used, (std::vector<char>{1, 1, 0}));
    // With reading c left out, patch 2's combined value is the mean of a and b, both 0.50.
    EXPECT_NEAR(preview.patches[1].combined[0], 0.50, 1e-12);
    // The spread thresholds only bracket the two cases: above 1.0 where one reading was 0.10 off,
    // below 0.5 where one was 0.002 off.
    EXPECT_GT(preview.patches[1].spread, 1.0);
    EXPECT_EQ(preview.patches[0].used, (std::vector<char>{1, 1, 1}));
    EXPECT_LT(preview.patches[0].spread, 0.5);
    // Patch 1 keeps all three readings: (0.80 + 0.802 + 0.80) / 3 = 2.402 / 3, about 0.80067,
    // checked at index 0 of the combined values.
    EXPECT_NEAR(preview.patches[0].combined[0], (0.80 + 0.802 + 0.80) / 3, 1e-12);
    EXPECT_EQ(windowOf(form), windowOf(startedForm()));
}

// A reading of the chart printed in another layout pairs by CMYK: each patch's plot must show
// that reading's row of the same colour, not the row in the same place.
TEST(CombineMeasurements, PreviewOfAnotherLayoutShowsEachPatchsOwnRow) {
    QTemporaryDir dir;
    // A reversed copy puts the patches in the other order; renumbering the IDs 1 to 4 makes each
    // ID name a different colour than in a.txt, so only pairing by CMYK matches the right rows.
    std::vector<Patch> reversed(kChart.rbegin(), kChart.rend());
    static const char* const ids[] = {"1", "2", "3", "4"};
    for (size_t i = 0; i < reversed.size(); ++i) {
        reversed[i].id = ids[i]; // the IDs now name other colours
        // The 0.001 offset tells reading b's values apart from reading a's in the preview.
        reversed[i].level += 0.001;
    }
    const QStringList paths = {writeFile(dir, QStringLiteral("a.txt"), readingOf(kChart)),
                               writeFile(dir, QStringLiteral("b.txt"), readingOf(reversed))};
    FormState form = startedForm();
    ScriptedToolkit toolkit;
    toolkit.answerOpenMany(paths);
    toolkit.answerCombination(ConversionChoice::Cancel);
    btnCombineMeasurementsClick(form, toolkit);

    ASSERT_EQ(toolkit.shownCombinations.size(), 1u);
    const CombinationPreview& preview = toolkit.shownCombinations[0];
    ASSERT_EQ(preview.patches.size(), kChart.size());
    for (size_t i = 0; i < kChart.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(preview.patches[i].readings.size(), 2u);
        // Patch i shows a's row i and then b's row of the same colour, whose level is the same
        // plus 0.001, not b's row i from the reversed file.
        EXPECT_NEAR(preview.patches[i].readings[0][0], kChart[i].level, 1e-12);
        EXPECT_NEAR(preview.patches[i].readings[1][0], kChart[i].level + 0.001, 1e-12);
    }
}

TEST(CombineMeasurements, SaveWritesBothFilesThenShowsThemAsOpened) {
    QTemporaryDir dir;
    const QStringList paths = threeReadings(dir);
    QTemporaryDir out;
    const QString spectralPath = out.filePath(QStringLiteral("chart_spectral.txt"));
    // Given without an extension: the file lands at this path plus ".txt", which the checks below
    // read.
    const QString labPath = out.filePath(QStringLiteral("chart_lab"));

    FormState form = startedForm();
    ScriptedToolkit toolkit;
    toolkit.answerOpenMany(paths);
    toolkit.answerCombination(ConversionChoice::Save);
    toolkit.answerSave(spectralPath);
    toolkit.answerSave(labPath); // the default extension is added
    EXPECT_TRUE(btnCombineMeasurementsClick(form, toolkit).accepted);

    ASSERT_EQ(toolkit.shownSaveDialogs.size(), 2u);
    // The suggested names sit beside the first reading and are built from its base name a plus
    // _combined_spectral.txt or _combined_lab.txt.
    EXPECT_EQ(toolkit.shownSaveDialogs[0].FileName, dir.filePath(QStringLiteral("a_combined_spectral.txt")));
    EXPECT_EQ(toolkit.shownSaveDialogs[1].FileName, dir.filePath(QStringLiteral("a_combined_lab.txt")));
    const CombinedPair pair = averageOf(paths);
    EXPECT_EQ(readBytes(spectralPath), pair.spectral);
    EXPECT_EQ(readBytes(labPath + QStringLiteral(".txt")), pair.lab);
    // The window must equal one in which the two saved files were opened with the open buttons,
    // with the L*a*b* source being the extended path.
    const FormState opened = openedPair(spectralPath, labPath + QStringLiteral(".txt"));
    EXPECT_EQ(windowOf(form), windowOf(opened));
    EXPECT_EQ(form.memoCGATSLab.SourcePath, labPath + QStringLiteral(".txt"));
}

TEST(CombineMeasurements, CancelAnywhereChangesNothingAndWritesNothing) {
    // Each case stops the flow at a different dialog; savesAnswered counts the save dialogs given
    // a real path before the one that is cancelled.
    const struct {
        const char* name;
        bool openAnswered;
        std::optional<ConversionChoice> choice;
        int savesAnswered; // before the one cancelled
    } cases[] = {
        {"open dialog", false, std::nullopt, 0},
        {"preview", true, ConversionChoice::Cancel, 0},
        {"spectral save dialog", true, ConversionChoice::Save, 0},
        {"L*a*b* save dialog", true, ConversionChoice::Save, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QStringList paths = threeReadings(dir);
        FormState form = startedForm();
        ScriptedToolkit toolkit;
        // A null answer cancels the open dialog, so for that case no preview or save answer is
        // queued.
        toolkit.answerOpenMany(c.openAnswered ? std::optional<QStringList>(paths) : std::nullopt);
        if (c.choice)
            toolkit.answerCombination(*c.choice);
        for (int i = 0; i < c.savesAnswered; ++i)
            toolkit.answerSave(dir.filePath(QStringLiteral("s.txt")));
        if (c.choice == ConversionChoice::Save)
            toolkit.answerSave(std::nullopt);

        EXPECT_FALSE(btnCombineMeasurementsClick(form, toolkit).accepted);
        EXPECT_EQ(windowOf(form), windowOf(startedForm()));
        EXPECT_EQ(filesIn(dir), (QStringList{"a.txt", "b.txt", "c.txt"}));
        EXPECT_TRUE(toolkit.messages().isEmpty());
        EXPECT_TRUE(toolkit.errors().isEmpty());
        EXPECT_EQ(toolkit.unexpectedDialogs, 0);
    }
}

// Each refusal is shown in the error box before any preview, and the window is as it was.
TEST(CombineMeasurements, RefusalsShowTheirReasonAndChangeNothing) {
    QTemporaryDir dir;
    const QString a = writeFile(dir, QStringLiteral("a.txt"), readingOf(kChart));
    std::vector<Patch> otherCmyk = kChart;
    // Patch 4 becomes ID 14 with CMYK 0 0 0 60, so it pairs with no row of a.txt either by ID or
    // by device values, the two ways the expected message names.
    otherCmyk[3] = {"14", {0, 0, 0, 60}, 0.18};
    const QString other = writeFile(dir, QStringLiteral("other.txt"), readingOf(otherCmyk));
    // The second argument makes M2 the reading's measurement condition; the expected text shows
    // a.txt read under M1.
    const QString m2 = writeFile(dir, QStringLiteral("m2.txt"), readingOf(kChart, "M2"));
    // Never written, so reading it fails.
    const QString missing = dir.filePath(QStringLiteral("missing.txt"));
    const struct {
        const char* name;
        QStringList paths;
        QString error;
    } cases[] = {
        {"one reading",
         {a},
         "Combining takes two or more readings of the chart: choose them together (Ctrl-click adds a file)"},
        {"rows that do not pair",
         {a, other},
         QStringLiteral(
             "%1 does not pair with %2: by SAMPLE_ID, %1 line 10 (SAMPLE_ID \"14\") has no row of "
             "that ID in %2; by device values, %1 line 10 (CMYK 0 0 0 60) has no row of those values "
             "left in %2.")
             .arg(other, a)},
        {"conditions that differ",
         {a, m2},
         m2 + ":2: measured under M2 (MEASUREMENT_CONDITION (line 2)), a.txt under M1 (MEASUREMENT_CONDITION "
              "(line 2)): readings of different measurement conditions are not combined."},
        {"a file that cannot be read", {a, missing}, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormState form = startedForm();
        ScriptedToolkit toolkit;
        toolkit.answerOpenMany(c.paths);
        // RunGuarded catches the refusal and records it in errors(), the way a real click would
        // show it.
        RunGuarded(toolkit, [&] { btnCombineMeasurementsClick(form, toolkit); });
        ASSERT_EQ(toolkit.errors().size(), 1);
        if (c.error.isEmpty())
            EXPECT_TRUE(toolkit.errors()[0].startsWith(missing)) << toolkit.errors()[0].toStdString();
        else
            EXPECT_EQ(toolkit.errors()[0].toStdString(), c.error.toStdString());
        // No preview was shown, so each refusal comes before the combination dialog.
        EXPECT_EQ(toolkit.count(ScriptedToolkit::Event::Combination), 0);
        EXPECT_EQ(windowOf(form), windowOf(startedForm()));
    }
}

// The combined files are never written over a reading (it would be lost) nor both to one file.
TEST(CombineMeasurements, SaveOverAReadingOrBothToOneFileWritesNothing) {
    QTemporaryDir dir;
    const QStringList paths = threeReadings(dir);
    // b.txt's bytes before the attempt, to show afterwards that it was not written over.
    const QByteArray before = readBytes(paths[1]);
    const QString both = dir.filePath(QStringLiteral("pair.txt"));
    const struct {
        const char* name;
        QString spectral, lab;
        QString error;
    } cases[] = {
        {"over a reading", dir.filePath(QStringLiteral("s.txt")), paths[1],
         QStringLiteral("\"%1\" is one of the readings combined: the combined files are not saved over it.")
             .arg(paths[1])},
        {"one path for both", both, both,
         QStringLiteral("The spectral and the L*a*b* file cannot both be saved as \"%1\"").arg(both)},
    };
    // Both save dialogs are answered in each case, so the refusal comes after both paths are known
    // and before either file is written.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormState form = startedForm();
        ScriptedToolkit toolkit;
        toolkit.answerOpenMany(paths);
        toolkit.answerCombination(ConversionChoice::Save);
        toolkit.answerSave(c.spectral);
        toolkit.answerSave(c.lab);
        RunGuarded(toolkit, [&] { btnCombineMeasurementsClick(form, toolkit); });
        EXPECT_EQ(toolkit.errors(), QStringList{c.error});
        // b.txt is unchanged and the folder holds only the readings: neither combined file was
        // written, not even s.txt in the first case.
        EXPECT_EQ(readBytes(paths[1]), before);
        EXPECT_EQ(filesIn(dir), (QStringList{"a.txt", "b.txt", "c.txt"}));
        EXPECT_EQ(windowOf(form), windowOf(startedForm()));
    }
}

} // namespace
