/*
 * Imports a spectral and L*a*b* pair into the form through the window's Open handler. The headless
 * toolkit answers that handler's open dialog with the given path, and the swatch choice and folder
 * are then set on the form and the process.
 */
#include "app/commands/Inputs.h"

#include "app/commands/HeadlessToolkit.h"
#include "form/FormState.h"
#include "import/Import.h"

#include <QCommandLineParser>
#include <QDir>

#include <cstdio>

namespace cli {

bool RunImport(FormState& form, HeadlessToolkit& toolkit, MeasurementKind kind, const QString& path) {
    // The path is queued before the handler runs, so the handler's open dialog takes it.
    toolkit.answerOpen(path);
    ImportResult result;
    RunGuarded(toolkit, [&] { result = btnOpenCGATSFileClick(form, toolkit, kind); });
    return result.accepted;
}

PairOptions::PairOptions()
    : spectral(QStringLiteral("spectral"), QStringLiteral("The spectral file."), QStringLiteral("file")),
      lab(QStringLiteral("lab"), QStringLiteral("The L*a*b* file."), QStringLiteral("file")),
      unscrambled(QStringLiteral("unscrambled"), QStringLiteral("Use the unscrambled (U) swatch file.")),
      swatchDir(QStringLiteral("swatch-dir"),
                QStringLiteral("The folder that holds CMYK/ (default: the current folder)."),
                QStringLiteral("dir")) {}

bool PairOptions::importPair(FormState& form, HeadlessToolkit& toolkit,
                             const QCommandLineParser& parsed) const {
    // The spectral file is read first; both imports run before either result is checked.
    const bool spectralAccepted = RunImport(form, toolkit, MeasurementKind::Spectral, parsed.value(spectral));
    const bool labAccepted = RunImport(form, toolkit, MeasurementKind::Lab, parsed.value(lab));
    if (!spectralAccepted || !labAccepted)
        return false;
    // The scrambled swatch is used unless --unscrambled is given.
    form.cbScrambledSwatch.IsChecked = !parsed.isSet(unscrambled);
    // This changes the whole process's current folder, which later relative swatch lookups go by.
    if (parsed.isSet(swatchDir) && !QDir::setCurrent(parsed.value(swatchDir))) {
        std::fprintf(stderr, "Cannot change to folder \"%s\"\n", qPrintable(parsed.value(swatchDir)));
        return false;
    }
    return true;
}

} // namespace cli
