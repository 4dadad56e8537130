/*
 * Drives "Import Instrument File…": the export is read once and converted into spectral and L*a*b*
 * documents in memory. A swatch comparison and notes are added, and the user is asked through
 * ShowConversion. Load or Save then feeds the bytes to ImportDocument, spectral first. Without
 * spectral columns the spectral side is skipped throughout, from the save dialog to the import.
 */
#include "import/InstrumentImport.h"

#include "builders/SaveDocument.h"
#include "builders/Swatch.h"
#include "cgats/CgatsDocument.h"
#include "doc/Error.h"
#include "form/FormState.h"
#include "form/Toolkit.h"
#include "measure/Conversion.h"
#include "measure/ConversionSummary.h"
#include "measure/SwatchComparison.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Asks where one converted document goes, offering "<export>_<suffix>.txt" beside the export.
bool askSavePath(Toolkit& toolkit, SaveDialog& dialog, const QFileInfo& exportFile, const char* suffix,
                 QString& path) {
    // For "/m/scan.csv" and suffix "lab" the proposal is "/m/scan_lab.txt"; a cancelled dialog
    // leaves path as it was.
    dialog.FileName = exportFile.dir().filePath(exportFile.completeBaseName() + u'_' + QLatin1String(suffix) +
                                                QStringLiteral(".txt"));
    if (!toolkit.ExecuteSave(dialog))
        return false;
    path = dialog.FileName;
    return true;
}

// The export's own CMYK against the swatch the build will take for this many rows, when that
// swatch can be read; an unreadable swatch is the preflight's to report, after the load.
void compareWithSwatch(const FormState& form, measure::Conversion& converted) {
    if (converted.cmyk.empty())
        return;
    // Which swatch is compared depends on the row count and on the scrambled-swatch check box.
    const QString path = SwatchFilePath(converted.rows, form.cbScrambledSwatch.IsChecked);
    LineList patches;
    // A swatch that cannot be loaded adds no note here.
    if (SwatchPatchCache::shared().load(path, patches))
        measure::NoteSwatchComparison(converted,
                                      measure::CompareWithSwatch(converted, patches, FileNameWithoutFolder(path)));
}

} // namespace

ImportResult btnImportInstrumentFileClick(FormState& form, Toolkit& toolkit) {
    OpenDialog& dialog = form.dlgOpenInstrumentFile;
    if (!toolkit.ExecuteOpen(dialog))
        return {};
    ImportResult result;
    result.fileName = dialog.FileName;
    const QString exportPath = dialog.FileName;

    // A refused export throws here, before any dialog or pane is touched.
    const cgats::Document doc = cgats::ReadDocumentFile(exportPath);
    // An export of L*a*b* alone fills the L*a*b* pane alone.
    const bool hasSpectra = !measure::FindColumns(doc).bands.empty();
    measure::Conversion converted = measure::Convert(doc, {.spectral = hasSpectra, .lab = true});
    // Runs before the summary is built, so what it records on converted is part of what
    // ShowConversion shows.
    compareWithSwatch(form, converted);
    if (!hasSpectra)
        converted.notes << QStringLiteral("no spectral columns: only the L*a*b* pane is filled");
    const ConversionChoice choice = toolkit.ShowConversion(measure::ConversionSummary(converted, exportPath));
    if (choice == ConversionChoice::Cancel)
        return result;

    // These are local copies: the ImportSources point at them, so they must live until both
    // imports are done.
    const QByteArray spectral = hasSpectra ? converted.spectral : QByteArray();
    const QByteArray lab = converted.lab;
    const QString convertedName = FileNameWithoutFolder(exportPath) + QStringLiteral(" (converted)");
    ImportSource spectralSource{exportPath, &spectral, convertedName};
    ImportSource labSource{exportPath, &lab, convertedName};
    if (choice == ConversionChoice::Save) {
        const QFileInfo exportFile(exportPath);
        SaveDialog& save = form.dlgSaveConvertedFile;
        if ((hasSpectra && !askSavePath(toolkit, save, exportFile, "spectral", spectralSource.fileName)) ||
            !askSavePath(toolkit, save, exportFile, "lab", labSource.fileName))
            return result;
        // Only a pair can collide; with one document there is nothing to compare.
        if (hasSpectra && QFileInfo(spectralSource.fileName).absoluteFilePath() ==
                              QFileInfo(labSource.fileName).absoluteFilePath())
            throw Error(QStringLiteral("The spectral and the L*a*b* file cannot both be saved as \"%1\"")
                            .arg(labSource.fileName));
        std::vector<std::pair<QString, QByteArray>> documents;
        if (hasSpectra)
            documents.emplace_back(spectralSource.fileName, spectral);
        documents.emplace_back(labSource.fileName, lab);
        WriteDocumentFiles(documents);
        // Written, they are files like any other: the labels name them as an open would.
        spectralSource.shownName.clear();
        labSource.shownName.clear();
    }
    // An export without spectra counts as spectral-accepted, and the spectral pane is left as it
    // was. The L*a*b* import runs whatever the spectral one gave.
    const bool spectralIn =
        !hasSpectra || ImportDocument(form, toolkit, MeasurementKind::Spectral, spectralSource).accepted;
    const bool labIn = ImportDocument(form, toolkit, MeasurementKind::Lab, labSource).accepted;
    result.accepted = spectralIn && labIn;
    return result;
}
