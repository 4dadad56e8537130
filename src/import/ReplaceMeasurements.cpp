/*
 * Replaces some patches of the spectral pane's document with a re-measurement. The pane's current
 * lines are read as the base document, and measure::Replace builds a new spectral and L*a*b* pair
 * from them. The toolkit shows the change summary, and only if it is accepted are both panes
 * refilled through ImportDocument. Both imports run under the base path and the shown name plus
 * kSuffix. The result carries the chosen file name, and accepted is set only when both imports
 * accept.
 */
#include "import/ReplaceMeasurements.h"

#include "builders/SaveDocument.h"
#include "cgats/CgatsDocument.h"
#include "doc/Error.h"
#include "doc/FileName.h"
#include "form/FormState.h"
#include "form/Toolkit.h"
#include "measure/Averaging.h"

namespace {

const QString kSuffix = QStringLiteral(" (re-measured)");

// What the spectral pane's label says of its document, without an earlier replacement's mark.
QString baseName(const FormState& form) {
    QString shown = form.labelMeasurementFileName.Text;
    if (shown.endsWith(kSuffix))
        shown.chop(kSuffix.size());
    // An empty label, or one that held only the mark, falls back to the file name of the pane's
    // source path.
    return shown.isEmpty() ? FileNameWithoutFolder(form.memoInput.SourcePath) : shown;
}

} // namespace

ImportResult btnReplaceWithRemeasurementClick(FormState& form, Toolkit& toolkit) {
    // Both the disabled tab and an empty pane refuse before any dialog opens.
    if (!form.TabItem2.Enabled || form.memoInput.Lines.Count() == 0)
        throw Error(QStringLiteral("Open the spectral file first: the re-measured patches go into it"));
    OpenDialog& dialog = form.dlgOpenRemeasurement;
    // A cancelled dialog returns a default result with no file name, and nothing is read.
    if (!toolkit.ExecuteOpen(dialog))
        return {};
    ImportResult result;
    result.fileName = dialog.FileName;

    // The pane's text as it stands is the base, read under the name its label shows.
    const QString basePath = form.memoInput.SourcePath;
    const QString shownBase = baseName(form);
    // The pane's lines, not the file on disk, are the base, so edits made in the pane take part.
    const cgats::Document base = cgats::ReadDocument(EncodeDocument(form.memoInput.Lines), shownBase);
    const cgats::Document remeasured = cgats::ReadDocumentFile(dialog.FileName);
    const measure::Replaced replaced = measure::Replace(base, remeasured);
    // A declined summary returns with fileName set, but no pane is touched.
    if (!toolkit.ShowReplacement(measure::ReplaceSummary(replaced, base, remeasured)))
        return result;

    const QByteArray& spectral = replaced.pair.spectral;
    const QByteArray& lab = replaced.pair.lab;
    const QString shownName = shownBase + kSuffix;
    const bool spectralIn =
        ImportDocument(form, toolkit, MeasurementKind::Spectral, {basePath, &spectral, shownName}).accepted;
    const bool labIn =
        ImportDocument(form, toolkit, MeasurementKind::Lab, {basePath, &lab, shownName}).accepted;
    // The Lab import runs even when the spectral import was refused, so a half-refused load can
    // leave the spectral pane replaced.
    result.accepted = spectralIn && labIn;
    return result;
}
