/*
 * The convert command reads one CGATS export and turns it, with measure::Convert, into the
 * spectral and/or L*a*b* documents asked for by the output options. It can also compare the
 * export's CMYK with the swatch file for its row count. It writes the requested files together,
 * then prints a text or JSON summary on standard output. Usage errors end with 2, an unreadable
 * export or a failed write ends with 1, and any warning left in the conversion ends with 4.
 */
#include "app/commands/ConvertCommand.h"

#include "app/commands/Console.h"
#include "builders/Swatch.h"
#include "cgats/CgatsDocument.h"
#include "measure/Conversion.h"
#include "measure/ConversionSummary.h"
#include "measure/SwatchComparison.h"

#include <QDir>
#include <QFileInfo>

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace cli {

namespace {

// Row numbers that differ go out as a JSON array; the other counts are copied as they are.
QJsonObject swatchJson(const measure::SwatchComparison& s) {
    QJsonArray rows;
    for (int r : s.differing)
        rows.append(r);
    QJsonObject o;
    o.insert(QStringLiteral("file"), s.swatchName);
    o.insert(QStringLiteral("compared"), s.compared);
    o.insert(QStringLiteral("differing"), rows);
    o.insert(QStringLiteral("without_patch"), s.withoutPatch);
    return o;
}

// Every key is always present, with null for an absent value, so scripts can read a fixed set of
// keys. bands and scale are both null when the scale is empty.
QString summaryJson(const measure::Conversion& c, const std::optional<QJsonObject>& swatch) {
    QJsonObject bands;
    bands.insert(QStringLiteral("first"), c.firstNm);
    bands.insert(QStringLiteral("last"), c.lastNm);
    bands.insert(QStringLiteral("step"), c.stepNm);
    QJsonObject condition;
    condition.insert(QStringLiteral("m"), measure::ConditionName(c.condition.m));
    condition.insert(QStringLiteral("illuminant"), c.condition.illuminant);
    condition.insert(QStringLiteral("observer"), c.condition.observer);
    QJsonObject o;
    o.insert(QStringLiteral("rows"), c.rows);
    o.insert(QStringLiteral("bands"), c.scale.isEmpty() ? QJsonValue() : QJsonValue(bands));
    o.insert(QStringLiteral("scale"), c.scale.isEmpty() ? QJsonValue() : QJsonValue(c.scale));
    o.insert(QStringLiteral("lab_source"), c.labSource.isEmpty() ? QJsonValue() : QJsonValue(c.labSource));
    o.insert(QStringLiteral("order"), c.order);
    o.insert(QStringLiteral("condition"), condition);
    o.insert(QStringLiteral("swatch"), swatch ? QJsonValue(*swatch) : QJsonValue());
    o.insert(QStringLiteral("notes"), QJsonArray::fromStringList(c.notes));
    o.insert(QStringLiteral("warnings"), QJsonArray::fromStringList(c.warnings));
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented));
}

} // namespace

// --format defaults to "text". --unscrambled is a flag, and the other options take one value each.
ConvertCommand::ConvertCommand()
    : Command(QStringLiteral("convert"), QStringLiteral("turn an instrument's export into the road's pair"),
              {QStringLiteral("convert EXPORT --spectral-out FILE --lab-out FILE")},
              QStringLiteral("Reads a CGATS export of any instrument or program (tabs or blanks, any band\n"
                             "names, percent or reflectance, 380-780 nm or 400-700 nm) and writes the\n"
                             "spectral and L*a*b* files the road's import accepts. Prints what it\n"
                             "recognised and every change it made; a file it cannot convert is named with\n"
                             "its line. Exit status: 0 converted, 4 converted with warnings, 1 not\n"
                             "converted, 2 usage.")),
      m_spectralOut(QStringLiteral("spectral-out"), QStringLiteral("Where to write the spectral file."),
                    QStringLiteral("file")),
      m_labOut(QStringLiteral("lab-out"), QStringLiteral("Where to write the L*a*b* file."), QStringLiteral("file")),
      m_format(QStringLiteral("format"), QStringLiteral("What it prints: text (default) or json."),
               QStringLiteral("format"), QStringLiteral("text")),
      m_swatchDir(QStringLiteral("swatch-dir"),
                  QStringLiteral("Compare the export's CMYK with the swatch the build takes for its row\n"
                                 "count, from CMYK/ in this folder."),
                  QStringLiteral("dir")),
      m_unscrambled(QStringLiteral("unscrambled"), QStringLiteral("With --swatch-dir: the unscrambled (U) swatch.")) {
    // The order given here is the order the options appear in convert's help.
    addOptions({m_spectralOut, m_labOut, m_format, m_swatchDir, m_unscrambled});
    addArgument(QStringLiteral("EXPORT"), QStringLiteral("The instrument's CGATS export."));
}

ExitCode ConvertCommand::run(const QCommandLineParser& parsed, const QStringList& arguments) const {
    // Exactly one EXPORT; none or two or more is a usage error.
    if (arguments.size() != 1)
        return UsageError(QStringLiteral("convert takes one EXPORT"));
    // The format is checked before anything is read, so a bad value costs no file access.
    const QString format = parsed.value(m_format);
    if (format != QLatin1String("text") && format != QLatin1String("json"))
        return UsageError(QStringLiteral("unknown format '%1'").arg(format));
    // Only the documents whose output option was given are requested; Convert builds nothing more.
    const measure::ConvertRequest request{.spectral = parsed.isSet(m_spectralOut), .lab = parsed.isSet(m_labOut)};
    if (!request.spectral && !request.lab)
        return UsageError(QStringLiteral("convert needs --spectral-out, --lab-out or both"));

    measure::Conversion converted;
    try {
        // Only cgats::ReadError is caught: its message is printed and the run fails with 1.
        converted = measure::Convert(cgats::ReadDocumentFile(arguments.at(0)), request);
    } catch (const cgats::ReadError& e) {
        PrintErr(QStringLiteral("lumetra-cli: %1\n").arg(e.message()).toUtf8());
        return ExitCode::Failed;
    }
    std::optional<QJsonObject> swatch;
    // --unscrambled without --swatch-dir is a usage error.
    if (parsed.isSet(m_unscrambled) && !parsed.isSet(m_swatchDir))
        return UsageError(QStringLiteral("--unscrambled applies with --swatch-dir only"));
    // The swatch path is SwatchFilePath for the export's row count and its scrambled choice, which
    // is true unless --unscrambled is set, inside the given folder.
    if (parsed.isSet(m_swatchDir) && !converted.cmyk.empty()) {
        const QString path = QDir(parsed.value(m_swatchDir))
                                 .filePath(SwatchFilePath(converted.rows, !parsed.isSet(m_unscrambled)));
        LineList patches;
        QString reason;
        // A swatch that cannot be loaded is not a failure. It adds a warning, so the files are
        // still written and the exit becomes 4.
        if (SwatchPatchCache::shared().load(path, patches, &reason)) {
            const measure::SwatchComparison compared =
                measure::CompareWithSwatch(converted, patches, QFileInfo(path).fileName());
            // The comparison is passed to converted before the summary is built, so the summary
            // can include it.
            measure::NoteSwatchComparison(converted, compared);
            swatch = swatchJson(compared);
        } else {
            converted.warnings << QStringLiteral("the swatch \"%1\" cannot be read (%2): the CMYK are not compared")
                                      .arg(QDir::toNativeSeparators(path), reason);
        }
    } else if (parsed.isSet(m_swatchDir)) {
        // A note, not a warning: an export without CMYK still ends with 0.
        converted.notes << QStringLiteral("the export has no CMYK columns to compare with the swatch");
    }
    // Both documents are made, then both written, before either replaces its old file.
    if (!WriteOutputFiles(parsed, {{m_spectralOut, converted.spectral}, {m_labOut, converted.lab}}))
        return ExitCode::Failed;
    // UTF-8 on every system, as check prints: the summary holds "–" and "°".
    const QString summary = format == QLatin1String("json") ? summaryJson(converted, swatch)
                                                            : measure::ConversionSummary(converted, arguments.at(0));
    // The files are already written when the summary fails to print; the run still ends with 1.
    if (!WriteStandardOutput(summary.toUtf8()))
        return ExitCode::Failed;
    // Any warning, including an unreadable swatch, turns a successful conversion into exit 4.
    return converted.warnings.isEmpty() ? ExitCode::Ok : ExitCode::Warnings;
}

} // namespace cli
