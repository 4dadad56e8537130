// "Import Instrument File…": an instrument's export converted and loaded as if the converted pair
// had been opened, saved first when asked; a refused export changes nothing; and the hint a
// refused open leaves when the file is such an export.

#include "import/InstrumentImport.h"
#include "ImportTestSupport.h"
#include "builders/SaveDocument.h"
#include "cgats/CgatsDocument.h"
#include "measure/Conversion.h"

#include <QDir>

namespace {

// Instrument exports are kept in the convert fixture folder, next to the import folder that
// fixture() points at.
QString exportFile(const char* name) {
    return QStringLiteral(LUMETRA_TEST_DATA "/convert/") + QString::fromUtf8(name);
}

struct ConvertedPair {
    QByteArray spectral, lab;
};

// The pair as lumetra-cli convert writes it: what the window must end up showing.
ConvertedPair convertedPair(const QString& path) {
    // Converts with an empty options argument, so the bytes are the reference the window is
    // checked against.
    const measure::Conversion c = measure::Convert(cgats::ReadDocumentFile(path), {});
    return {c.spectral, c.lab};
}

// The window after opening the pair's files with the open buttons.
FormState openedPair(const QString& spectralPath, const QString& labPath) {
    FormState form = startedForm();
    ScriptedToolkit toolkit;
    // The two answers are queued in order: the spectral open takes the first path and the L*a*b*
    // open takes the second.
    toolkit.answerOpen(spectralPath);
    toolkit.answerOpen(labPath);
    EXPECT_TRUE(btnOpenCGATSFileClick(form, toolkit, MeasurementKind::Spectral).accepted);
    EXPECT_TRUE(btnOpenCGATSFileClick(form, toolkit, MeasurementKind::Lab).accepted);
    // Any message from either open fails the test, and the messages are printed joined by '|'.
    EXPECT_TRUE(toolkit.messages().isEmpty()) << toolkit.messages().join(u'|').toStdString();
    return form;
}

QByteArray readBytes(const QString& path) {
    QFile file(path);
    // Returns an empty array for a file that cannot be opened, so a file that was never written
    // compares unequal to the expected bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList filesIn(const QTemporaryDir& dir) {
    // Only plain files, sorted by name, so comparing with a QStringList does not depend on the
    // order of the directory listing.
    return QDir(dir.path()).entryList(QDir::Files, QDir::Name);
}

TEST(InstrumentImport, LoadShowsThePairAsOpenedFilesWouldBeUnderTheExportsName) {
    // Each export goes two ways: it is converted and the pair is opened with the open buttons, and
    // it is loaded through the import; the two windows must match.
    for (const char* name : {"xrite.txt", "i1profiler.txt"}) {
        SCOPED_TRACE(name);
        const QString path = exportFile(name);
        QTemporaryDir dir;
        const ConvertedPair pair = convertedPair(path);
        const FormState opened = openedPair(writeFile(dir, QStringLiteral("s.txt"), pair.spectral),
                                            writeFile(dir, QStringLiteral("l.txt"), pair.lab));

        FormState form = startedForm();
        ScriptedToolkit toolkit;
        toolkit.answerOpen(path);
        toolkit.answerConversion(ConversionChoice::Load);
        const ImportResult result = btnImportInstrumentFileClick(form, toolkit);

        EXPECT_TRUE(result.accepted);
        EXPECT_EQ(result.fileName, path);
        EXPECT_TRUE(toolkit.messages().isEmpty()) << toolkit.messages().join(u'|').toStdString();
        EXPECT_EQ(toolkit.unexpectedDialogs, 0);
        EXPECT_EQ(toolkit.conversions().size(), 1);
        WindowView expected = windowOf(opened);
        // The one expected difference is the name label on both panes, which reads for example
        // "xrite.txt (converted)".
        expected.spectral.name = expected.lab.name = QString::fromUtf8(name) + QStringLiteral(" (converted)");
        EXPECT_EQ(windowOf(form), expected);
        // After Load, both panes record the export itself as their source path.
        EXPECT_EQ(form.memoInput.SourcePath, path);
        EXPECT_EQ(form.memoCGATSLab.SourcePath, path);
    }
}

TEST(InstrumentImport, SummaryIsTheConvertSummary) {
    FormState form = startedForm();
    ScriptedToolkit toolkit;
    toolkit.answerOpen(exportFile("i1profiler.txt"));
    // Cancelling at the summary still records the summary text, so the text can be checked without
    // loading anything. It gives the row count, the bands, the condition and where it was found,
    // and a warning that the SAMPLE_IDs were renumbered.
    toolkit.answerConversion(ConversionChoice::Cancel);
    btnImportInstrumentFileClick(form, toolkit);
    EXPECT_EQ(toolkit.conversions(),
              QStringList{QStringLiteral(
                  "i1profiler.txt: 6 rows, bands 380–730 nm every 10 nm (reflectance), condition M0 from "
                  "MEASUREMENT_SOURCE (line 4), L*a*b* computed from the spectra (D50/2°), rows in file "
                  "order\nwarning: the SAMPLE_IDs are not 1..6 (the first is \"210\"): rows kept in file "
                  "order and numbered 1..6\n")});
}

// An export of L*a*b* alone fills the L*a*b* pane and leaves the spectral pane as it was; its
// save asks for the L*a*b* file only.
TEST(InstrumentImport, LabOnlyExportFillsTheLabPaneAlone) {
    FormState form = startedForm();
    // Taken right after FormCreate, so the spectral pane can be checked as untouched field by
    // field.
    const WindowView before = windowOf(form);
    ScriptedToolkit toolkit;
    toolkit.answerOpen(exportFile("lab-only.txt"));
    toolkit.answerConversion(ConversionChoice::Load);
    EXPECT_TRUE(btnImportInstrumentFileClick(form, toolkit).accepted);
    EXPECT_TRUE(toolkit.messages().isEmpty()) << toolkit.messages().join(u'|').toStdString();
    ASSERT_EQ(toolkit.conversions().size(), 1);
    EXPECT_TRUE(toolkit.conversions().front().contains(
        QStringLiteral("no spectral columns: only the L*a*b* pane is filled\n")));
    const WindowView after = windowOf(form);
    EXPECT_EQ(after.spectral, before.spectral);
    EXPECT_EQ(after.lab.name, QStringLiteral("lab-only.txt (converted)"));
    EXPECT_EQ(form.memoCGATSLab.Lines.Count(), 17); // the header, the format and six rows

    QTemporaryDir dir;
    // A second run chooses Save on a fresh form: only one save dialog is answered, and the folder
    // must end up holding just that file.
    FormState saved = startedForm();
    ScriptedToolkit saving;
    saving.answerOpen(exportFile("lab-only.txt"));
    saving.answerConversion(ConversionChoice::Save);
    saving.answerSave(dir.filePath(QStringLiteral("lab.txt")));
    EXPECT_TRUE(btnImportInstrumentFileClick(saved, saving).accepted);
    EXPECT_EQ(saving.unexpectedDialogs, 0);
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("lab.txt")});
}

// An export carrying CMYK is held against the swatch the build will take for its row count.
TEST(InstrumentImport, SummarySaysWhetherTheExportsCmykAgreeWithTheSwatch) {
    QTemporaryDir dir;
    // An export with CMYK columns and 36 spectral bands, from 380 to 730 nm in steps of 10 nm.
    QByteArray text = "CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K";
    for (int nm = 380; nm <= 730; nm += 10)
        text += " SPECTRAL_NM" + QByteArray::number(nm);
    text += "\nEND_DATA_FORMAT\nBEGIN_DATA\n";
    // Row 1 has all inks at 0 and row 2 has K at 100; each row gets 36 values of 0.5, one for each
    // band.
    for (const char* row : {"1 0 0 0 0", "2 0 0 0 100"}) {
        text += row;
        for (int b = 0; b < 36; ++b)
            text += " 0.5";
        text += '\n';
    }
    text += "END_DATA\n";
    const QString path = writeFile(dir, QStringLiteral("cmyk.txt"), text);
    // The swatches go under CMYK/ in the temporary folder. Quick.IccSwa has patches [0 0 0 0] and
    // [0 0 0 255]. QuickU.IccSwa has [0 0 0 0] and [255 0 0 0]. As the expected summaries show,
    // 255 compares as 100.00.
    QDir(dir.path()).mkdir(QStringLiteral("CMYK"));
    writeFile(dir, QStringLiteral("CMYK/Quick.IccSwa"),
              "IccSwa 1\r\nSwatch {\r\n   Patches {\r\n    [0 0 0 0],\r\n    [0 0 0 255],\r\n   }\r\n}\r\n");
    writeFile(dir, QStringLiteral("CMYK/QuickU.IccSwa"),
              "IccSwa 1\r\nSwatch {\r\n   Patches {\r\n    [0 0 0 0],\r\n    [255 0 0 0],\r\n   }\r\n}\r\n");
    // The guard points the current directory at the temporary folder, where CMYK/ was just
    // written.
    const CurrentDirGuard inDir(dir.path());

    // When the scrambled box is checked, the summary names Quick.IccSwa, and both rows match it.
    // When it is unchecked, it names QuickU.IccSwa: row 1 matches, but row 2's K of 100 sits in C
    // in the swatch, hence "1 of 2 rows".
    for (const bool scrambled : {true, false}) {
        FormState form = startedForm();
        form.cbScrambledSwatch.IsChecked = scrambled;
        ScriptedToolkit toolkit;
        toolkit.answerOpen(path);
        toolkit.answerConversion(ConversionChoice::Cancel);
        btnImportInstrumentFileClick(form, toolkit);
        ASSERT_EQ(toolkit.conversions().size(), 1);
        const QString summary = toolkit.conversions().front();
        if (scrambled)
            EXPECT_TRUE(summary.contains(
                QStringLiteral("the CMYK of all 2 rows agree with the swatch \"Quick.IccSwa\" (within 0.5 %)\n")))
                << summary.toStdString();
        else
            EXPECT_TRUE(summary.contains(QStringLiteral(
                "warning: the CMYK of 1 of 2 rows differ from the swatch \"QuickU.IccSwa\" by more than 0.5 % "
                "(first: row 2, 0.00 0.00 0.00 100.00 in the export and 100.00 0.00 0.00 0.00 in the swatch)")))
                << summary.toStdString();
    }
}

TEST(InstrumentImport, SaveWritesBothFilesThenShowsThemAsOpened) {
    const QString path = exportFile("xrite.txt");
    QTemporaryDir dir;
    const QString spectralPath = dir.filePath(QStringLiteral("pair_spectral.txt"));
    // No extension is given here; the reads below expect ".txt" to be added to this path.
    const QString labPath = dir.filePath(QStringLiteral("pair_lab"));

    FormState form = startedForm();
    ScriptedToolkit toolkit;
    toolkit.answerOpen(path);
    toolkit.answerConversion(ConversionChoice::Save);
    toolkit.answerSave(spectralPath);
    toolkit.answerSave(labPath); // the default extension is added
    EXPECT_TRUE(btnImportInstrumentFileClick(form, toolkit).accepted);

    // The save dialogs are pre-filled in the export's folder with its base name plus _spectral.txt
    // and _lab.txt.
    ASSERT_EQ(toolkit.shownSaveDialogs.size(), 2u);
    EXPECT_EQ(toolkit.shownSaveDialogs[0].FileName, exportFile("xrite_spectral.txt"));
    EXPECT_EQ(toolkit.shownSaveDialogs[1].FileName, exportFile("xrite_lab.txt"));
    const ConvertedPair pair = convertedPair(path);
    EXPECT_EQ(readBytes(spectralPath), pair.spectral);
    EXPECT_EQ(readBytes(labPath + QStringLiteral(".txt")), pair.lab);
    // Opening the two written files must give the same window, and the L*a*b* pane's source is the
    // written file rather than the export.
    const FormState opened = openedPair(spectralPath, labPath + QStringLiteral(".txt"));
    EXPECT_EQ(windowOf(form), windowOf(opened));
    EXPECT_EQ(form.memoCGATSLab.SourcePath, labPath + QStringLiteral(".txt"));
}

TEST(InstrumentImport, CancelAnywhereChangesNothingAndWritesNothing) {
    const struct {
        const char* name;
        bool openAnswered;
        std::optional<ConversionChoice> choice;
        int savesAnswered; // before the one cancelled
    } cases[] = {
        {"open dialog", false, std::nullopt, 0},
        {"summary", true, ConversionChoice::Cancel, 0},
        {"spectral save dialog", true, ConversionChoice::Save, 0},
        {"L*a*b* save dialog", true, ConversionChoice::Save, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        FormState form = startedForm();
        ScriptedToolkit toolkit;
        // A nullopt answer closes the open dialog without choosing a file.
        toolkit.answerOpen(c.openAnswered ? std::optional<QString>(exportFile("xrite.txt")) : std::nullopt);
        if (c.choice)
            toolkit.answerConversion(*c.choice);
        for (int i = 0; i < c.savesAnswered; ++i)
            toolkit.answerSave(dir.filePath(QStringLiteral("s.txt")));
        // When Save is chosen, the next save dialog is cancelled: the first one when savesAnswered
        // is 0, the second when it is 1.
        if (c.choice == ConversionChoice::Save)
            toolkit.answerSave(std::nullopt);

        EXPECT_FALSE(btnImportInstrumentFileClick(form, toolkit).accepted);
        EXPECT_EQ(windowOf(form), windowOf(startedForm()));
        // The folder stays empty even when the spectral path was already answered, so nothing is
        // written before the L*a*b* path is known.
        EXPECT_TRUE(filesIn(dir).isEmpty()) << filesIn(dir).join(u' ').toStdString();
        EXPECT_TRUE(toolkit.messages().isEmpty());
        EXPECT_EQ(toolkit.unexpectedDialogs, 0);
    }
}

TEST(InstrumentImport, RefusalsShowTheirReasonAndChangeNothing) {
    QTemporaryDir dir;
    const struct {
        const char* name;
        QString path;
        QString error; // after the export's path
    } cases[] = {
        {"no colour", writeFile(dir, QStringLiteral("ids-only.txt"),
                                "CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_ID SAMPLE_NAME\nEND_DATA_FORMAT\n"
                                "BEGIN_DATA\n1 A1\nEND_DATA\n"),
         QStringLiteral(":2: no spectral or L*a*b* columns.")},
        {"no table", exportFile("plain-table.txt"),
         QStringLiteral(":3: no BEGIN_DATA_FORMAT: the file holds no CGATS table.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormState form = startedForm();
        ScriptedToolkit toolkit;
        toolkit.answerOpen(c.path);
        RunGuarded(toolkit, [&] { btnImportInstrumentFileClick(form, toolkit); });
        EXPECT_EQ(toolkit.errors(), QStringList{c.path + c.error});
        // The refusal comes before the summary: no conversion event is recorded.
        EXPECT_EQ(toolkit.count(ScriptedToolkit::Event::Conversion), 0);
        EXPECT_EQ(windowOf(form), windowOf(startedForm()));
    }
}

TEST(InstrumentImport, SaveFailuresLoadNothing) {
    QTemporaryDir dir;
    const QString same = dir.filePath(QStringLiteral("pair.txt"));
    // Points into a folder that does not exist, so the L*a*b* file cannot be written there.
    const QString noFolder = dir.filePath(QStringLiteral("missing/lab.txt"));
    const struct {
        const char* name;
        QString spectral, lab;
        QStringList written;
    } cases[] = {
        {"one path for both", same, same, {}},
        // The pair is written whole before either file is put in place: no spectral file alone.
        {"L*a*b* path not writable", dir.filePath(QStringLiteral("s.txt")), noFolder, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is emptied before each case, so filesIn shows only what that case wrote.
        for (const QString& f : filesIn(dir))
            QFile::remove(dir.filePath(f));
        FormState form = startedForm();
        ScriptedToolkit toolkit;
        toolkit.answerOpen(exportFile("xrite.txt"));
        toolkit.answerConversion(ConversionChoice::Save);
        toolkit.answerSave(c.spectral);
        toolkit.answerSave(c.lab);
        RunGuarded(toolkit, [&] { btnImportInstrumentFileClick(form, toolkit); });
        // Exactly one error per case, with no file left behind in either case.
        EXPECT_EQ(toolkit.errors().size(), 1);
        EXPECT_EQ(windowOf(form), windowOf(startedForm()));
        EXPECT_EQ(filesIn(dir), c.written);
    }
}

TEST(InstrumentImport, RefusedOpenOfAnExportLeavesAHintUntilAnImportSucceeds) {
    const QString hintI1 = QStringLiteral("This looks like an instrument export with SPECTRAL_NM380 … "
                                          "SPECTRAL_NM730 bands: use Import Instrument File…");
    const struct {
        const char* name;
        MeasurementKind kind;
        QString file;
        QString message;
        QString hint; // on the kind's tab
    } cases[] = {
        {"spectral open of an export", MeasurementKind::Spectral, exportFile("i1profiler.txt"),
         QString::fromUtf8(kNotSpectral), hintI1},
        {"L*a*b* open of an export", MeasurementKind::Lab, exportFile("xrite.txt"),
         QString::fromUtf8(kNotLab),
         QStringLiteral(
             "This looks like an instrument export with nm380 … nm730 bands: use Import Instrument File…")},
        {"L*a*b* export without spectra", MeasurementKind::Lab, exportFile("lab-only.txt"),
         QString::fromUtf8(kNotLab), QString()},
        {"no CGATS table", MeasurementKind::Spectral, exportFile("plain-table.txt"),
         QString::fromUtf8(kNotSpectral), QString()},
        {"an L*a*b* file opened as spectral", MeasurementKind::Spectral, fixture("lab.txt"),
         QString::fromUtf8(kNotSpectral), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormState form = startedForm();
        ScriptedToolkit toolkit;
        toolkit.answerOpen(c.file);
        EXPECT_FALSE(btnOpenCGATSFileClick(form, toolkit, c.kind).accepted);
        EXPECT_EQ(toolkit.messages(), QStringList{c.message});
        const MeasurementKindInfo& kind = MeasurementKindOf(c.kind);
        EXPECT_EQ(kind.instrumentHint.of(form).Text, c.hint);
        // Only the tab of the kind that was opened may show a hint; kinds whose instrumentHint
        // member is null are skipped.
        for (const MeasurementKindInfo& other : MeasurementKinds()) {
            if (other.kind != c.kind && other.instrumentHint.member) {
                EXPECT_EQ(other.instrumentHint.of(form).Text, QString());
            }
        }

        // A successful open of a proper fixture of the same kind must clear the hint.
        toolkit.answerOpen(fixture(c.kind == MeasurementKind::Spectral ? "spectral.txt" : "lab.txt"));
        EXPECT_TRUE(btnOpenCGATSFileClick(form, toolkit, c.kind).accepted);
        EXPECT_EQ(kind.instrumentHint.of(form).Text, QString());
    }
}

} // namespace
