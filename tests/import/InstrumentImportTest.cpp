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

QString exportFile(const char* name) {
    return QStringLiteral(LUMETRA_TEST_DATA "/convert/") + QString::fromUtf8(name);
}

struct ConvertedPair {
    QByteArray spectral, lab;
};

// The pair as lumetra-cli convert writes it: what the window must end up showing.
ConvertedPair convertedPair(const QString& path) {
    const measure::Conversion c = measure::Convert(cgats::ReadDocumentFile(path), {});
    LineList spectral, lab;
    spectral.setLines(c.spectral);
    lab.setLines(c.lab);
    return {EncodeDocument(spectral), EncodeDocument(lab)};
}

// The window after opening the pair's files with the open buttons.
FormState openedPair(const QString& spectralPath, const QString& labPath) {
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
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList filesIn(const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList(QDir::Files, QDir::Name);
}

TEST(InstrumentImport, LoadShowsThePairAsOpenedFilesWouldBeUnderTheExportsName) {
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
        expected.spectral.name = expected.lab.name = QString::fromUtf8(name) + QStringLiteral(" (converted)");
        EXPECT_EQ(windowOf(form), expected);
        EXPECT_EQ(form.memoInput.SourcePath, path);
        EXPECT_EQ(form.memoCGATSLab.SourcePath, path);
    }
}

TEST(InstrumentImport, SummaryIsTheConvertSummary) {
    FormState form = startedForm();
    ScriptedToolkit toolkit;
    toolkit.answerOpen(exportFile("i1profiler.txt"));
    toolkit.answerConversion(ConversionChoice::Cancel);
    btnImportInstrumentFileClick(form, toolkit);
    EXPECT_EQ(toolkit.conversions(),
              QStringList{QStringLiteral(
                  "i1profiler.txt: 6 rows, bands 380–730 nm every 10 nm (reflectance), condition M0 from "
                  "MEASUREMENT_SOURCE (line 4), L*a*b* computed from the spectra (D50/2°), rows in file "
                  "order\nwarning: the SAMPLE_IDs are not 1..6 (the first is \"210\"): rows kept in file "
                  "order and numbered 1..6\n")});
}

TEST(InstrumentImport, SaveWritesBothFilesThenShowsThemAsOpened) {
    const QString path = exportFile("xrite.txt");
    QTemporaryDir dir;
    const QString spectralPath = dir.filePath(QStringLiteral("pair_spectral.txt"));
    const QString labPath = dir.filePath(QStringLiteral("pair_lab"));

    FormState form = startedForm();
    ScriptedToolkit toolkit;
    toolkit.answerOpen(path);
    toolkit.answerConversion(ConversionChoice::Save);
    toolkit.answerSave(spectralPath);
    toolkit.answerSave(labPath); // the default extension is added
    EXPECT_TRUE(btnImportInstrumentFileClick(form, toolkit).accepted);

    ASSERT_EQ(toolkit.shownSaveDialogs.size(), 2u);
    EXPECT_EQ(toolkit.shownSaveDialogs[0].FileName, exportFile("xrite_spectral.txt"));
    EXPECT_EQ(toolkit.shownSaveDialogs[1].FileName, exportFile("xrite_lab.txt"));
    const ConvertedPair pair = convertedPair(path);
    EXPECT_EQ(readBytes(spectralPath), pair.spectral);
    EXPECT_EQ(readBytes(labPath + QStringLiteral(".txt")), pair.lab);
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
        toolkit.answerOpen(c.openAnswered ? std::optional<QString>(exportFile("xrite.txt")) : std::nullopt);
        if (c.choice)
            toolkit.answerConversion(*c.choice);
        for (int i = 0; i < c.savesAnswered; ++i)
            toolkit.answerSave(dir.filePath(QStringLiteral("s.txt")));
        if (c.choice == ConversionChoice::Save)
            toolkit.answerSave(std::nullopt);

        EXPECT_FALSE(btnImportInstrumentFileClick(form, toolkit).accepted);
        EXPECT_EQ(windowOf(form), windowOf(startedForm()));
        EXPECT_TRUE(filesIn(dir).isEmpty()) << filesIn(dir).join(u' ').toStdString();
        EXPECT_TRUE(toolkit.messages().isEmpty());
        EXPECT_EQ(toolkit.unexpectedDialogs, 0);
    }
}

TEST(InstrumentImport, RefusalsShowTheirReasonAndChangeNothing) {
    const struct {
        const char* name;
        const char* file;
        QString error; // after the export's path
    } cases[] = {
        {"no spectra", "lab-only.txt", QStringLiteral(":2: no spectral columns.")},
        {"no table", "plain-table.txt",
         QStringLiteral(":3: no BEGIN_DATA_FORMAT: the file holds no CGATS table.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormState form = startedForm();
        ScriptedToolkit toolkit;
        toolkit.answerOpen(exportFile(c.file));
        RunGuarded(toolkit, [&] { btnImportInstrumentFileClick(form, toolkit); });
        EXPECT_EQ(toolkit.errors(), QStringList{exportFile(c.file) + c.error});
        EXPECT_EQ(toolkit.count(ScriptedToolkit::Event::Conversion), 0);
        EXPECT_EQ(windowOf(form), windowOf(startedForm()));
    }
}

TEST(InstrumentImport, SaveFailuresLoadNothing) {
    QTemporaryDir dir;
    const QString same = dir.filePath(QStringLiteral("pair.txt"));
    const QString noFolder = dir.filePath(QStringLiteral("missing/lab.txt"));
    const struct {
        const char* name;
        QString spectral, lab;
        QStringList written;
    } cases[] = {
        {"one path for both", same, same, {}},
        {"L*a*b* path not writable",
         dir.filePath(QStringLiteral("s.txt")),
         noFolder,
         {QStringLiteral("s.txt")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& f : filesIn(dir))
            QFile::remove(dir.filePath(f));
        FormState form = startedForm();
        ScriptedToolkit toolkit;
        toolkit.answerOpen(exportFile("xrite.txt"));
        toolkit.answerConversion(ConversionChoice::Save);
        toolkit.answerSave(c.spectral);
        toolkit.answerSave(c.lab);
        RunGuarded(toolkit, [&] { btnImportInstrumentFileClick(form, toolkit); });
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
        for (const MeasurementKindInfo& other : MeasurementKinds()) {
            if (other.kind != c.kind && other.instrumentHint.member) {
                EXPECT_EQ(other.instrumentHint.of(form).Text, QString());
            }
        }

        toolkit.answerOpen(fixture(c.kind == MeasurementKind::Spectral ? "spectral.txt" : "lab.txt"));
        EXPECT_TRUE(btnOpenCGATSFileClick(form, toolkit, c.kind).accepted);
        EXPECT_EQ(kind.instrumentHint.of(form).Text, QString());
    }
}

} // namespace
