#include "app/commands/AverageCommand.h"

#include "app/commands/Console.h"
#include "builders/SaveDocument.h"
#include "cgats/CgatsDocument.h"
#include "measure/Averaging.h"

#include <QCommandLineParser>

namespace cli {

AverageCommand::AverageCommand()
    : Command(QStringLiteral("average"),
              QStringLiteral("combine repeated readings of a chart into the road's pair"),
              {QStringLiteral("average IN1 IN2 [IN3 ...] --spectral-out FILE --lab-out FILE")},
              QStringLiteral("Reads two or more readings of one chart (the road's spectral files or any\n"
                             "export convert reads) and writes their combination as the road's spectral\n"
                             "and L*a*b* files, in the first file's order. Rows pair by SAMPLE_ID, or by\n"
                             "their CMYK or RGB values when the chart was printed in another layout. Two\n"
                             "readings are averaged and flagged when they differ by more than 1.0 dE00; of\n"
                             "three or more, a reading far from the others is left out. A whole reading\n"
                             "set apart from the others is named. Exit status: 0 written, 4 written with\n"
                             "warnings, 1 not written, 2 usage.")),
      m_spectralOut(QStringLiteral("spectral-out"), QStringLiteral("Where to write the spectral file."),
                    QStringLiteral("file")),
      m_labOut(QStringLiteral("lab-out"), QStringLiteral("Where to write the L*a*b* file."),
               QStringLiteral("file")),
      m_report(QStringLiteral("report"),
               QStringLiteral(
                   "Also write one record per patch: sample_id, readings,\nused, spread_dE00, dropped."),
               QStringLiteral("file.csv")) {
    addOptions({m_spectralOut, m_labOut, m_report});
    addArgument(QStringLiteral("IN"), QStringLiteral("A reading of the chart; two or more."));
}

ExitCode AverageCommand::run(const QCommandLineParser& parsed, const QStringList& arguments) const {
    if (arguments.size() < 2)
        return UsageError(QStringLiteral("average takes two or more readings"));
    if (!parsed.isSet(m_spectralOut) && !parsed.isSet(m_labOut))
        return UsageError(QStringLiteral("average needs --spectral-out, --lab-out or both"));

    std::vector<cgats::Document> docs;
    measure::Averaged averaged;
    try {
        docs = measure::ReadReadings(arguments);
        averaged = measure::Average(docs);
    } catch (const Error& e) {
        PrintErr(QStringLiteral("lumetra-cli: %1\n").arg(e.message()).toUtf8());
        return ExitCode::Failed;
    }
    // Everything is made before anything is written; each file is written whole or not at all.
    try {
        if (parsed.isSet(m_spectralOut))
            WriteDocumentFile(parsed.value(m_spectralOut), EncodeDocument(averaged.pair.spectral));
        if (parsed.isSet(m_labOut))
            WriteDocumentFile(parsed.value(m_labOut), EncodeDocument(averaged.pair.lab));
        if (parsed.isSet(m_report))
            WriteDocumentFile(parsed.value(m_report), measure::AverageReportCsv(averaged));
    } catch (const Error& e) {
        PrintErr(QStringLiteral("lumetra-cli: %1\n").arg(e.message()).toUtf8());
        return ExitCode::Failed;
    }
    if (!WriteStandardOutput(measure::AverageSummary(averaged, docs).toUtf8()))
        return ExitCode::Failed;
    return averaged.warnings.isEmpty() ? ExitCode::Ok : ExitCode::Warnings;
}

} // namespace cli
