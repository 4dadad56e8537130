#pragma once

#include "form/MeasurementKind.h"

#include <QCommandLineOption>
#include <QList>
#include <QString>

class FormState;
class HeadlessToolkit;
class QCommandLineParser;

// Reading the measurement files into the form, as the window's Open buttons do.
namespace cli {

// Runs the window's import for one kind of file; true when the file was accepted. An error that
// escapes the handler leaves the result as not accepted.
// The path goes in as given, so that the details name the file as the user did.
bool RunImport(FormState& form, HeadlessToolkit& toolkit, MeasurementKind kind, const QString& path);

// The options that name a spectral and L*a*b* pair and its swatch file (smooth, check).
struct PairOptions {
    QCommandLineOption spectral;
    QCommandLineOption lab;
    QCommandLineOption unscrambled;
    QCommandLineOption swatchDir;

    PairOptions();
    QList<QCommandLineOption> all() const { return {spectral, lab, unscrambled, swatchDir}; }

    // Imports the spectral and the L*a*b* file and sets the swatch choice and folder; false (the
    // reason told) when either file is rejected or the folder cannot be entered. Both files are
    // read before stopping, so one run reports every rejected input. Without --swatch-dir the
    // current folder stays.
    bool importPair(FormState& form, HeadlessToolkit& toolkit, const QCommandLineParser& parsed) const;
};

} // namespace cli
