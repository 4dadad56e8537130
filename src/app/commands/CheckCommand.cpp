/*
 * Carries out the check command. It validates the format, the condition and the choice of inputs,
 * then imports either the spectral and L*a*b* pair or the optimized file into a fresh form state
 * and runs the matching preflight. With --report the report is also written as a PDF through the
 * report module, and the report is then printed in the chosen format. The module's availability
 * and the PDF path are settled before any import, so that a missing module fails early and a
 * relative path is read against the starting folder.
 */
#include "app/commands/CheckCommand.h"

#include "app/commands/Console.h"
#include "app/commands/HeadlessToolkit.h"
#include "app/commands/PreflightOutput.h"
#include "app/commands/ReportPdfModule.h"
#include "colour/Colour.h"
#include "form/FormState.h"
#include "preflight/Preflight.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>
#include <optional>

namespace cli {

CheckCommand::CheckCommand()
    : Command(QStringLiteral("check"), QStringLiteral("check the inputs before building"),
              {QStringLiteral("check --spectral FILE --lab FILE"), QStringLiteral("check --optimized FILE")},
              QStringLiteral("Runs the preflight that smooth and spec run before they build, and prints it\n"
                             "to standard output. The exit status tells how it went: 0 no problems, 4\n"
                             "warnings only, 5 errors.")),
      m_optimized(QStringLiteral("optimized"), QStringLiteral("The optimized file."), QStringLiteral("file")),
      m_format(QStringLiteral("format"), QStringLiteral("Output: text (default), json or csv."),
               QStringLiteral("format"), QStringLiteral("text")),
      m_condition(QStringLiteral("condition"),
                  QStringLiteral("Illuminant and observer for a pair: D50/2, D50/10, D65/2, D65/10 or "
                                 "best (default)."),
                  QStringLiteral("condition"), QStringLiteral("best")),
      m_report(QStringLiteral("report"), QStringLiteral("Also write the preflight report as an A4 PDF."),
               QStringLiteral("file.pdf")) {
    // PairOptions brings --spectral, --lab, --unscrambled and --swatch-dir, which are shared with
    // the commands that read a pair.
    addOptions(m_pair.all());
    addOptions({m_optimized, m_format, m_condition, m_report});
}

ExitCode CheckCommand::run(const QCommandLineParser& parsed, const QStringList& arguments) const {
    if (!arguments.isEmpty())
        return UsageError(QStringLiteral("check takes no FILE; use --spectral and --lab, or --optimized"));
    ReportFormat reportFormat;
    if (!ParseReportFormat(parsed.value(m_format), reportFormat))
        return UsageError(QStringLiteral("unknown format '%1'").arg(parsed.value(m_format)));
    // For "best", chosen stays empty and the preflight picks the condition itself. Any other text
    // must parse, or it is a usage error.
    std::optional<colour::Condition> chosen;
    if (parsed.value(m_condition) != QLatin1String("best")) {
        colour::Condition c;
        if (!colour::ParseCondition(parsed.value(m_condition), c))
            return UsageError(QStringLiteral("unknown condition '%1'").arg(parsed.value(m_condition)));
        chosen = c;
    }
    const bool pair = parsed.isSet(m_pair.spectral) || parsed.isSet(m_pair.lab);
    // Exactly one kind of input is allowed. --spectral alone is an incomplete pair, and --spectral
    // with --lab and --optimized gives pair equal to optimized. Giving nothing also makes both
    // sides false, so each of these is a usage error.
    if (pair == parsed.isSet(m_optimized) ||
        (pair && !(parsed.isSet(m_pair.spectral) && parsed.isSet(m_pair.lab))))
        return UsageError(QStringLiteral("check needs --spectral and --lab, or --optimized"));
    // With --optimized, the pair-only options are refused rather than silently ignored.
    if (!pair && (parsed.isSet(m_pair.unscrambled) || parsed.isSet(m_pair.swatchDir)))
        return UsageError(QStringLiteral("--unscrambled and --swatch-dir apply to a pair only"));

    // Before anything is read: a PDF that cannot be written makes the whole check fail.
    // (main loads the module, before any application object exists, when a PDF is asked for.)
    if (const QString missing = parsed.isSet(m_report) ? ReportPdfModule::LoadError() : QString();
        !missing.isEmpty()) {
        PrintErr(QStringLiteral("lumetra-cli: %1\n").arg(missing).toUtf8());
        return ExitCode::Failed;
    }
    // Taken from the folder the command runs in, before --swatch-dir changes it.
    const QString reportPath =
        parsed.isSet(m_report) ? QFileInfo(parsed.value(m_report)).absoluteFilePath() : QString();
    FormState form;
    // FormCreate sets up the fresh form before the import fills it.
    form.FormCreate();
    HeadlessToolkit toolkit;
    preflight::PreflightReport report;
    if (pair) {
        if (!m_pair.importPair(form, toolkit, parsed))
            return ExitCode::Failed;
        // A pair gets the smoothing preflight under the chosen condition, or under none; the
        // optimized file gets the spec preflight.
        report = preflight::SmoothingPreflight(form, chosen);
    } else {
        if (!RunImport(form, toolkit, MeasurementKind::Optimized, parsed.value(m_optimized)))
            return ExitCode::Failed;
        report = preflight::SpecPreflight(form);
    }
    if (parsed.isSet(m_report)) {
        QString error;
        // The PDF comes before standard output, so a failed write prints its reason to standard
        // error, nothing to standard output, and fails the run.
        if (!ReportPdfModule::WritePdf(report, reportPath, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return ExitCode::Failed;
        }
    }
    if (!WriteStandardOutput(FormatReport(report, reportFormat)))
        return ExitCode::Failed;
    // The exit status follows the severity of the findings, not the output writes above.
    return PreflightExit(report);
}

} // namespace cli
