/*
 * Implements spec: it takes one file and -o, and imports the file as an optimized file into a
 * fresh form through a headless toolkit. It then passes the spec preflight of that form, with a
 * build step, to BuildOptions::build, as smooth does for its pair.
 */
#include "app/commands/SpecCommand.h"

#include "app/commands/Console.h"
#include "app/commands/HeadlessToolkit.h"
#include "app/commands/Inputs.h"
#include "builders/BuildClock.h"
#include "builders/SpecBuilder.h"
#include "form/FormState.h"
#include "preflight/Preflight.h"

#include <QCommandLineParser>

namespace cli {

SpecCommand::SpecCommand()
    : Command(QStringLiteral("spec"), QStringLiteral("build the spec file"),
              {QStringLiteral("spec FILE -o OUT")},
              QStringLiteral("Builds the spec file from an optimized file. The preflight runs first and\n"
                             "prints its findings to standard error (\"preflight: ...\"); with errors\n"
                             "nothing is written unless --force is given.")) {
    addOptions(m_build.all());
    addArgument(QStringLiteral("FILE"), QStringLiteral("The optimized file."));
}

ExitCode SpecCommand::run(const QCommandLineParser& parsed, const QStringList& arguments) const {
    // One check covers both the argument count and the output option, so either fault gives the
    // same usage message.
    if (arguments.size() != 1 || !parsed.isSet(m_build.output))
        return UsageError(QStringLiteral("spec takes one FILE and -o OUT"));
    const Output out = m_build.outputFor(parsed);
    FormState form;
    form.FormCreate();
    HeadlessToolkit toolkit;
    if (!RunImport(form, toolkit, MeasurementKind::Optimized, arguments.at(0)))
        return ExitCode::Failed;
    // The build step writes with the system clock, so its date and locale come from the running
    // machine.
    return m_build.build(toolkit, parsed, out, preflight::SpecPreflight(form),
                         [&] { return btnWriteUlvarClick(form, toolkit, SystemBuildClock()); });
}

} // namespace cli
