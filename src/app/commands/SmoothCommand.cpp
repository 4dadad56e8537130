/*
 * Implements smooth: it requires the spectral, L*a*b* and output options and imports both inputs
 * into one form. It then hands the smoothing preflight of that form, together with a build step,
 * to BuildOptions::build.
 */
#include "app/commands/SmoothCommand.h"

#include "app/commands/Console.h"
#include "app/commands/HeadlessToolkit.h"
#include "builders/BuildClock.h"
#include "builders/SmoothingBuilder.h"
#include "form/FormState.h"
#include "preflight/Preflight.h"

#include <QCommandLineParser>

namespace cli {

SmoothCommand::SmoothCommand()
    : Command(
          QStringLiteral("smooth"), QStringLiteral("build the smoothing file"),
          {QStringLiteral("smooth --spectral FILE --lab FILE -o OUT")},
          QStringLiteral("Builds the smoothing file from a spectral and an L*a*b* file and the swatch file\n"
                         "CMYK/<chart>.IccSwa. Both inputs are read before it stops, so one run reports\n"
                         "every rejected file. The preflight runs first and prints its findings to\n"
                         "standard error (\"preflight: ...\"); with errors nothing is written unless\n"
                         "--force is given.")) {
    addOptions(m_pair.all());
    addOptions(m_build.all());
}

ExitCode SmoothCommand::run(const QCommandLineParser& parsed, const QStringList& arguments) const {
    if (!arguments.isEmpty())
        return UsageError(QStringLiteral("smooth takes no FILE; use --spectral and --lab"));
    if (!parsed.isSet(m_pair.spectral) || !parsed.isSet(m_pair.lab) || !parsed.isSet(m_build.output))
        return UsageError(QStringLiteral("smooth needs --spectral, --lab and -o"));
    // The output is settled from the options before any input is read.
    const Output out = m_build.outputFor(parsed);
    FormState form;
    form.FormCreate();
    HeadlessToolkit toolkit;
    if (!m_pair.importPair(form, toolkit, parsed))
        return ExitCode::Failed;
    // SmoothingPreflight is evaluated here, after the import, because it reads the filled form;
    // the lambda holds form and toolkit by reference, and both live until run returns.
    return m_build.build(toolkit, parsed, out, preflight::SmoothingPreflight(form),
                         [&] { return btnWriteSmoothingClick(form, toolkit, SystemBuildClock()); });
}

} // namespace cli
