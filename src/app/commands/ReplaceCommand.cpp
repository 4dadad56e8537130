/*
 * Implements replace: it checks its arguments, reads the base reading and the re-measured patches,
 * puts the matching patches into the base, and writes the spectral and L*a*b* results to whichever
 * of the two output options were given. It then prints a summary of each replaced patch. Reading
 * and replacing report failure by throwing Error, which run turns into a message and exit status
 * Failed. Writing and printing report failure by returning false.
 */
#include "app/commands/ReplaceCommand.h"

#include "app/commands/Console.h"
#include "cgats/CgatsDocument.h"
#include "measure/Averaging.h"

#include <QCommandLineParser>

namespace cli {

ReplaceCommand::ReplaceCommand()
    : Command(QStringLiteral("replace"), QStringLiteral("put re-measured patches into a reading"),
              {QStringLiteral("replace BASE REMEASURED --spectral-out FILE --lab-out FILE")},
              QStringLiteral("Reads a reading of a chart and a file of some of its patches measured again\n"
                             "(either the road's spectral file or any export convert reads) and writes the\n"
                             "reading with those patches replaced, as the road's spectral and L*a*b*\n"
                             "files. Patches pair by SAMPLE_ID, or by their CMYK or RGB values. Prints\n"
                             "each patch replaced and how far it moved. Exit status: 0 written, 4 written\n"
                             "with warnings, 1 not written, 2 usage.")),
      m_spectralOut(QStringLiteral("spectral-out"), QStringLiteral("Where to write the spectral file."),
                    QStringLiteral("file")),
      m_labOut(QStringLiteral("lab-out"), QStringLiteral("Where to write the L*a*b* file."),
               QStringLiteral("file")) {
    addOptions({m_spectralOut, m_labOut});
    addArgument(QStringLiteral("BASE"), QStringLiteral("The reading of the whole chart."));
    addArgument(QStringLiteral("REMEASURED"), QStringLiteral("The patches measured again."));
}

// The usage checks come first, so a usage error returns before any file is read.
ExitCode ReplaceCommand::run(const QCommandLineParser& parsed, const QStringList& arguments) const {
    if (arguments.size() != 2)
        return UsageError(QStringLiteral("replace takes BASE and REMEASURED"));
    if (!parsed.isSet(m_spectralOut) && !parsed.isSet(m_labOut))
        return UsageError(QStringLiteral("replace needs --spectral-out, --lab-out or both"));

    // Declared outside the try block because both are needed after it, for writing the files and
    // for the summary.
    measure::Replaced replaced;
    std::vector<cgats::Document> docs;
    try {
        docs = measure::ReadReadings(arguments);
        replaced = measure::Replace(docs[0], docs[1]);
    } catch (const Error& e) {
        PrintErr(QStringLiteral("lumetra-cli: %1\n").arg(e.message()).toUtf8());
        return ExitCode::Failed;
    }
    // The files are written before anything goes to standard output, so a failed write leaves no
    // summary printed.
    if (!WriteOutputFiles(parsed, {{m_spectralOut, replaced.pair.spectral}, {m_labOut, replaced.pair.lab}}))
        return ExitCode::Failed;
    if (!WriteStandardOutput(measure::ReplaceSummary(replaced, docs[0], docs[1]).toUtf8()))
        return ExitCode::Failed;
    return replaced.warnings.isEmpty() ? ExitCode::Ok : ExitCode::Warnings;
}

} // namespace cli
