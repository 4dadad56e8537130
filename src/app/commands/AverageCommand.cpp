/*
 * Carries out the average command. It first checks the mix of options, then reads every reading
 * and averages them patch by patch. When there are exactly two readings and some patch was
 * flagged, it averages again with a neighbour judge, which pairs each patch's CMYK with the D50
 * Lab of its combined spectrum. The CMYK come from the averaged readings or, when those have none,
 * from the swatch file under --swatch-dir. All outputs are made in memory and then written
 * together, and a summary goes to standard output last.
 */
#include "app/commands/AverageCommand.h"

#include "app/commands/Console.h"
#include "cgats/CgatsDocument.h"
#include "builders/Swatch.h"
#include "doc/LineList.h"
#include "measure/Averaging.h"
#include "measure/ExportRows.h"
#include "measure/SwatchComparison.h"
#include "preflight/ReadingJudge.h"

#include <QDir>

#include <QCommandLineParser>

namespace cli {

namespace {

// C M Y K in percent of each swatch patch line, none for a line that is not four numbers.
std::vector<std::optional<std::array<double, 4>>> swatchCmyk(const LineList& patches) {
    // There is one entry per patch line, in the same order, so an index here matches a patch
    // index. A line that SwatchPatchPercent cannot read stays as an empty optional instead of
    // being dropped, which would shift the later patches.
    std::vector<std::optional<std::array<double, 4>>> out;
    for (int i = 0; i < patches.Count(); ++i)
        out.push_back(measure::SwatchPatchPercent(patches.Get(i)));
    return out;
}

// True as soon as one patch's combined result is flagged. The judged second pass is tried only in
// that case.
bool anyFlagged(const measure::Averaged& averaged) {
    return std::any_of(averaged.patches.begin(), averaged.patches.end(),
                       [](const measure::PatchRecord& p) { return p.combined.flagged; });
}

} // namespace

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
               QStringLiteral("file.csv")),
      m_swatchDir(QStringLiteral("swatch-dir"),
                  QStringLiteral("Where the readings carry no CMYK: the folder that holds CMYK/,\n"
                                 "for the misread check to tell which of two readings fits."),
                  QStringLiteral("dir")),
      m_unscrambled(QStringLiteral("unscrambled"), QStringLiteral("With --swatch-dir: the unscrambled (U) swatch.")) {
    // The files given after the options reach run as its arguments list.
    addOptions({m_spectralOut, m_labOut, m_report, m_swatchDir, m_unscrambled});
    addArgument(QStringLiteral("IN"), QStringLiteral("A reading of the chart; two or more."));
}

ExitCode AverageCommand::run(const QCommandLineParser& parsed, const QStringList& arguments) const {
    // All usage checks come before any file is read, so a bad command line returns the usage
    // status without touching a file.
    if (arguments.size() < 2)
        return UsageError(QStringLiteral("average takes two or more readings"));
    if (parsed.isSet(m_unscrambled) && !parsed.isSet(m_swatchDir))
        return UsageError(QStringLiteral("--unscrambled applies with --swatch-dir only"));
    // Either output on its own is enough. Giving neither is a usage error.
    if (!parsed.isSet(m_spectralOut) && !parsed.isSet(m_labOut))
        return UsageError(QStringLiteral("average needs --spectral-out, --lab-out or both"));

    std::vector<cgats::Document> docs;
    measure::Averaged averaged;
    try {
        // ReadReadings and Average report their failures by throwing Error. The catch below prints
        // the message and returns Failed.
        docs = measure::ReadReadings(arguments);
        averaged = measure::Average(docs);
        // Of two readings that part, the misread check may tell which fits the chart: it needs each
        // patch's CMYK, from the first file or from the swatch.
        if (docs.size() == 2 && anyFlagged(averaged)) {
            // A copy, so that a swatch that cannot be found or read leaves it empty and the first
            // average stands.
            std::vector<std::optional<std::array<double, 4>>> cmyk = averaged.cmyk;
            if (cmyk.empty() && parsed.isSet(m_swatchDir)) {
                LineList patches;
                // The swatch file name depends on the patch count and on whether --unscrambled was
                // given. It is resolved inside the --swatch-dir folder.
                const QString path = QDir(parsed.value(m_swatchDir))
                                         .filePath(SwatchFilePath(int(averaged.patches.size()),
                                                                  !parsed.isSet(m_unscrambled)));
                // The cache fills patches only on success. On failure cmyk stays empty and the
                // judged pass below is skipped.
                if (SwatchPatchCache::shared().load(path, patches))
                    cmyk = swatchCmyk(patches);
            }
            if (!cmyk.empty()) {
                // One D50 Lab per combined patch, in patch order, so each lines up by index with
                // its entry in cmyk.
                std::vector<colour::Lab> lab;
                for (const measure::PatchRecord& p : averaged.patches)
                    lab.push_back(measure::D50Lab(p.combined.spectrum));
                // Averages again from the same documents, now with the judge, and replaces the
                // first result.
                averaged = measure::Average(docs, preflight::NeighbourJudge(cmyk, lab));
            }
        }
    } catch (const Error& e) {
        // Any read or averaging error ends the run before any file is written.
        PrintErr(QStringLiteral("lumetra-cli: %1\n").arg(e.message()).toUtf8());
        return ExitCode::Failed;
    }
    // Everything is made, then written, before any file replaces its old one.
    if (!WriteOutputFiles(parsed, {{m_spectralOut, averaged.pair.spectral},
                                   {m_labOut, averaged.pair.lab},
                                   {m_report, parsed.isSet(m_report) ? measure::AverageReportCsv(averaged) : QByteArray()}}))
        return ExitCode::Failed;
    // The summary is written after the files. A failed write to standard output still fails the
    // run, even though the files are already in place.
    if (!WriteStandardOutput(measure::AverageSummary(averaged, docs).toUtf8()))
        return ExitCode::Failed;
    // Any warning from the averaging turns a successful run into the Warnings status.
    return averaged.warnings.isEmpty() ? ExitCode::Ok : ExitCode::Warnings;
}

} // namespace cli
