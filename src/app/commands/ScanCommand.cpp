/*
 * Implements scan: it picks the measurement kind named by --kind, imports the file into a fresh
 * form through a headless toolkit, and prints four of the form's field texts. The kind entry found
 * in MeasurementKinds() supplies both the import kind and the fields read back afterwards.
 */
#include "app/commands/ScanCommand.h"

#include "app/commands/Console.h"
#include "app/commands/HeadlessToolkit.h"
#include "app/commands/Inputs.h"
#include "form/FormState.h"
#include "form/MeasurementKind.h"

#include <QCommandLineParser>

#include <algorithm>

namespace cli {

ScanCommand::ScanCommand()
    : Command(QStringLiteral("scan"), QStringLiteral("check a file and print its counts"),
              {QStringLiteral("scan FILE")},
              QStringLiteral("Imports FILE as the window does and prints its counts: begin, end, patches\n"
                             "and columns. A rejected file gives the window's message and a detail line.")),
      m_kind(QStringLiteral("kind"), QStringLiteral("Kind of file: spectral, lab or optimized (default)."),
             QStringLiteral("kind"), QStringLiteral("optimized")) {
    addOption(m_kind);
    addArgument(QStringLiteral("FILE"), QStringLiteral("The CGATS file to check."));
}

ExitCode ScanCommand::run(const QCommandLineParser& parsed, const QStringList& arguments) const {
    if (arguments.size() != 1)
        return UsageError(QStringLiteral("scan takes one FILE"));
    const QString k = parsed.value(m_kind);
    const auto& kinds = MeasurementKinds();
    // Matches the option text exactly against each kind's cliName; with the default 'optimized',
    // the entry whose cliName is 'optimized' is chosen, and text with no match is a usage error.
    const auto named = std::find_if(kinds.begin(), kinds.end(), [&k](const MeasurementKindInfo& info) {
        return k == QLatin1String(info.cliName);
    });
    if (named == kinds.end())
        return UsageError(QStringLiteral("unknown kind '%1'").arg(k));
    FormState form;
    // The form is set up before the import fills it.
    form.FormCreate();
    HeadlessToolkit toolkit;
    if (!RunImport(form, toolkit, named->kind, arguments.at(0)))
        return ExitCode::Failed;
    PrintOut(QStringLiteral("begin %1\nend %2\npatches %3\ncolumns %4\n")
                 .arg(named->begin.of(form).Text(), named->end.of(form).Text(),
                      named->patches.of(form).Text(), named->columns.of(form).Text()));
    return ExitCode::Ok;
}

} // namespace cli
