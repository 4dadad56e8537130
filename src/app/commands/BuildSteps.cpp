/*
 * Holds the shared end of the smooth and spec commands: outputFor fixes the destination, and build
 * gates on the preflight and then runs the builder. runBuild points the headless toolkit's save
 * answer either at the file or at memory, runs the builder under RunGuarded, and turns the
 * BuildResult into an exit status.
 */
#include "app/commands/BuildSteps.h"

#include "app/commands/Console.h"
#include "app/commands/HeadlessToolkit.h"
#include "app/commands/PreflightOutput.h"
#include "preflight/Preflight.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace cli {

namespace {

// Prints the findings; true when the build may go on: no errors, or --force. When the build will
// stop on its own, it says what is wrong in its own words and nothing is written anyway.
bool preflightAllows(const preflight::PreflightReport& report, bool force) {
    // When the build will stop anyway, no findings are printed and the build is let through, so
    // its own error is what the user sees.
    if (preflight::BuildWouldStop(report))
        return true;
    PrintErr(FindingLines(report));
    return force || report.count(preflight::Severity::Error) == 0;
}

// For standard output the toolkit keeps the saved document in memory; otherwise the save is
// answered with the file path.
ExitCode runBuild(HeadlessToolkit& toolkit, const Output& out, const std::function<BuildResult()>& builder) {
    if (out.toStdout)
        toolkit.answerSaveKept();
    else
        toolkit.answerSave(out.path);
    BuildResult result;
    RunGuarded(toolkit, [&] { result = builder(); });
    if (result.stopped)
        return ExitCode::Failed;
    // For standard output, a save that kept no document also fails the run.
    if (out.toStdout && (!toolkit.keptDocument() || !WriteStandardOutput(*toolkit.keptDocument())))
        return ExitCode::Failed;
    // Some rows left out still means the file was written, but under its own status.
    return result.rowsLeftOut > 0 ? ExitCode::RowsLeftOut : ExitCode::Ok;
}

} // namespace

BuildOptions::BuildOptions()
    : output(QStringList{QStringLiteral("o"), QStringLiteral("output")},
             QStringLiteral("Where to write the built file; - for standard output."), QStringLiteral("out")),
      force(QStringLiteral("force"), QStringLiteral("Write the file even when the preflight finds errors.")) {
}

Output BuildOptions::outputFor(const QCommandLineParser& parsed) const {
    const QString name = parsed.value(output);
    // Only the exact value "-" means standard output. Any other value is made absolute against the
    // current folder.
    if (name == QLatin1String("-"))
        return Output{QString(), true};
    return Output{QFileInfo(name).absoluteFilePath(), false};
}

ExitCode BuildOptions::build(HeadlessToolkit& toolkit, const QCommandLineParser& parsed, const Output& out,
                             const preflight::PreflightReport& preflight,
                             const std::function<BuildResult()>& builder) const {
    // Findings with errors and no --force give PreflightErrors, and the builder never runs.
    if (!preflightAllows(preflight, parsed.isSet(force)))
        return ExitCode::PreflightErrors;
    return runBuild(toolkit, out, builder);
}

} // namespace cli
