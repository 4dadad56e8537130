/*
 * Drives "Combine Measurements…": the user picks several readings, they are averaged, and a
 * preview is built from the averaged patches and each reading's own spectra. The averaged spectral
 * and L*a*b* bytes then go through ImportDocument as in-memory sources. On Save they are first
 * written to two files, chosen in turn with one shared save dialog. Nothing is written or imported
 * before the user chooses Load or Save.
 */
#include "import/CombineMeasurements.h"

#include "builders/SaveDocument.h"
#include "doc/Error.h"
#include "doc/FileName.h"
#include "form/CombinationPreview.h"
#include "form/FormState.h"
#include "form/Toolkit.h"
#include "measure/Averaging.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Every patch with each reading's spectrum, read again as Average read them: the combination
// keeps which row of each file went in, not the spectra.
CombinationPreview makePreview(const measure::Averaged& averaged, const std::vector<cgats::Document>& docs) {
    CombinationPreview preview;
    preview.summary = measure::AverageSummary(averaged, docs);
    std::vector<measure::ExportRows> rows;
    rows.reserve(docs.size());
    for (const cgats::Document& doc : docs) {
        preview.readingNames << FileNameWithoutFolder(doc.file);
        rows.push_back(measure::ReadExportRows(doc));
    }
    preview.patches.reserve(averaged.patches.size());
    for (const measure::PatchRecord& record : averaged.patches) {
        const measure::Combined& c = record.combined;
        CombinedPatchPreview patch;
        patch.sampleId = record.sampleId;
        patch.combined = c.spectrum;
        patch.lab = measure::D50Lab(c.spectrum);
        patch.spread = c.spread;
        patch.flagged = c.flagged;
        // One flag per reading, in the order of docs: 1 where that reading's index appears in
        // c.used, that is, where it went into the combined spectrum.
        patch.used.assign(docs.size(), 0);
        for (int r : c.used)
            patch.used[size_t(r)] = 1;
        for (size_t k = 0; k < docs.size(); ++k)
            patch.readings.push_back(rows[k].spectra[size_t(record.rows[k])]);
        preview.patches.push_back(std::move(patch));
    }
    return preview;
}

// Asks where one combined document goes, offering "<first>_combined_<suffix>.txt" beside the
// first reading.
bool askSavePath(Toolkit& toolkit, SaveDialog& dialog, const QFileInfo& first, const char* suffix,
                 QString& path) {
    // completeBaseName drops only the last suffix: "/d/run.v2.txt" with suffix "lab" proposes
    // "/d/run.v2_combined_lab.txt".
    dialog.FileName = first.dir().filePath(first.completeBaseName() + QStringLiteral("_combined_") +
                                           QLatin1String(suffix) + QStringLiteral(".txt"));
    if (!toolkit.ExecuteSave(dialog))
        return false;
    path = dialog.FileName;
    return true;
}

} // namespace

ImportResult btnCombineMeasurementsClick(FormState& form, Toolkit& toolkit) {
    QStringList paths;
    // A cancelled dialog or an empty pick returns a result with no file name, the sign that
    // nothing was chosen.
    if (!toolkit.ExecuteOpenMany(form.dlgOpenReadings, paths) || paths.isEmpty())
        return {};
    ImportResult result;
    result.fileName = paths.first();
    if (paths.size() < 2)
        throw Error(QStringLiteral("Combining takes two or more readings of the chart: choose them together "
                                   "(Ctrl-click adds a file)"));

    const std::vector<cgats::Document> docs = measure::ReadReadings(paths);
    const measure::Averaged averaged = measure::Average(docs);
    const ConversionChoice choice = toolkit.ShowCombination(makePreview(averaged, docs));
    if (choice == ConversionChoice::Cancel)
        return result;

    // The ImportSources below hold pointers into averaged, which must outlive both ImportDocument
    // calls.
    const QByteArray& spectral = averaged.pair.spectral;
    const QByteArray& lab = averaged.pair.lab;
    const QString firstPath = paths.first();
    const QString combinedName = FileNameWithoutFolder(firstPath) + QStringLiteral(" (combined)");
    ImportSource spectralSource{firstPath, &spectral, combinedName};
    ImportSource labSource{firstPath, &lab, combinedName};
    if (choice == ConversionChoice::Save) {
        const QFileInfo first(firstPath);
        SaveDialog& save = form.dlgSaveCombinedFile;
        // Cancelling the first dialog skips the second; either cancel returns before anything is
        // written.
        if (!askSavePath(toolkit, save, first, "spectral", spectralSource.fileName) ||
            !askSavePath(toolkit, save, first, "lab", labSource.fileName))
            return result;
        if (QFileInfo(spectralSource.fileName).absoluteFilePath() ==
            QFileInfo(labSource.fileName).absoluteFilePath())
            throw Error(QStringLiteral("The spectral and the L*a*b* file cannot both be saved as \"%1\"")
                            .arg(labSource.fileName));
        // This check runs after both paths are known and before any write, so a refusal leaves
        // every reading and every file untouched.
        for (const QString& reading : paths)
            if (QFileInfo(reading).absoluteFilePath() ==
                    QFileInfo(spectralSource.fileName).absoluteFilePath() ||
                QFileInfo(reading).absoluteFilePath() == QFileInfo(labSource.fileName).absoluteFilePath())
                throw Error(
                    QStringLiteral("\"%1\" is one of the readings combined: the combined files are not "
                                   "saved over it")
                        .arg(reading));
        WriteDocumentFiles({{spectralSource.fileName, spectral}, {labSource.fileName, lab}});
        // Written, they are files like any other: the labels name them as an open would.
        spectralSource.shownName.clear();
        labSource.shownName.clear();
    }
    // bytes still points at the combined documents, so even after a save the panes load from
    // memory, labelled by the saved path. The L*a*b* import runs even when the spectral one was
    // refused.
    const bool spectralIn = ImportDocument(form, toolkit, MeasurementKind::Spectral, spectralSource).accepted;
    const bool labIn = ImportDocument(form, toolkit, MeasurementKind::Lab, labSource).accepted;
    result.accepted = spectralIn && labIn;
    return result;
}
