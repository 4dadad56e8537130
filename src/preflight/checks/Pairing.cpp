// Pairing and IDs: the rows exactly as the smoothing builder pairs them (ForEachSmoothingRow), line
// by line, and what goes wrong when the two files do not line up.

#include "preflight/checks/Steps.h"

#include "builders/SmoothingRows.h"
#include "doc/SpectralBands.h"

#include <algorithm>
#include <cmath>

namespace preflight {

namespace {

// The CMYK percentages the builder writes for the row's patch.
std::array<double, 4> cmykPercent(const QString& written) {
    const FieldViews percent = SplitFields(written);
    std::array<double, 4> cmyk{};
    for (int i = 0; i < 4 && i < percent.size(); ++i)
        cmyk[static_cast<size_t>(i)] = ReadNumber(percent.at(i)).value_or(0);
    return cmyk;
}

} // namespace

void checkDataStart(PreflightReport& report, const SmoothingFiles& files) {
    const CgatsTable& spectral = files.spectral;
    const CgatsTable& lab = files.lab;
    const int spectralBegin = spectral.beginData >= 0 ? spectral.beginData : spectral.looseBeginData;
    if (lab.beginData >= 0 && spectralBegin >= 0 && spectralBegin != lab.beginData)
        addFinding(
            report, Severity::Error, "pairing",
            QStringLiteral("The data of %1 start below line %2, those of %3 below line %4: rows are paired "
                           "by line, so every spectrum would go with the patch %5 away.")
                .arg(files.spectralFile)
                .arg(spectralBegin)
                .arg(files.labFile)
                .arg(lab.beginData)
                .arg(plural(std::abs(spectralBegin - lab.beginData), "row", "rows")));
}

// Follows the builder's own row walk, one callback per planned row, and reads each row from the
// same line of both panes. Report rows are appended here, and the lists in the returned PairedRows
// hold their positions in report.rows, so later checks can name them.
PairedRows pairRows(PreflightReport& report, const SmoothingFiles& files, const SwatchChoice& swatch) {
    const LineList& labLines = files.in.lab;
    const LineList& spectralLines = files.in.spectral;
    const CgatsTable& spectral = files.spectral;
    const QList<int> labColumns =
        valueColumns(files.lab, {QStringLiteral("LAB_L"), QStringLiteral("LAB_A"), QStringLiteral("LAB_B")});
    const QList<int> spectralColumns = valueColumns(spectral, SpectralFieldNames());
    PairedRows paired;
    // Each pane has its own buffer, so reading the spectral line does not replace the L*a*b* text
    // the first row's fields are read from.
    QString labScratch, spectralScratch; // the rows' text, where the lists hold it as bytes

    ForEachSmoothingRow(labLines, swatch.patches, [&](const SmoothingRowPlan& plan) {
        // Once the spectral pane has run out, the build would already have stopped, so later rows
        // are ignored.
        if (paired.spectralEndsAt >= 0)
            return;
        // The spectral pane is shorter than the line the L*a*b* walk reached; that line is
        // recorded and no row is made for it.
        if (plan.line >= spectralLines.Count()) {
            paired.spectralEndsAt = plan.line;
            return;
        }
        // A row whose patch line cannot be read gets no report row; only its row number is kept,
        // and failedPatch is overwritten so it ends as the last such line.
        if (plan.failed) {
            paired.failedRows.append(plan.number);
            paired.failedPatch = plan.patch;
            return;
        }
        const FieldViews labFields = SplitFields(labLines.view(plan.line, labScratch));
        const FieldViews spectralFields = SplitFields(spectralLines.view(plan.line, spectralScratch));
        PreflightRow row;
        row.row = plan.number;
        row.labLine = plan.line;
        row.spectralLine = plan.line;
        row.labId = idOf(files.lab, labFields);
        row.spectralId = idOf(spectral, spectralFields);
        // Taken before the append, so it equals the position this row will have in report.rows.
        const int index = static_cast<int>(report.rows.size());
        // A row past the swatch's end has no patch and is given CMYK 0 0 0 0, as the builder
        // writes it.
        if (plan.noPatch) {
            paired.noPatch.append(index);
            row.cmyk = std::array<double, 4>{0, 0, 0, 0};
        } else {
            row.patch = plan.patch;
            row.cmyk = cmykPercent(plan.cmyk);
        }
        double labValues[3];
        if (readValues(labFields, labColumns, labValues))
            row.labFile = colour::Lab{labValues[0], labValues[1], labValues[2]};
        else
            paired.unreadableLab.append(index);
        colour::Spectrum raw{};
        const bool inData = spectral.beginData >= 0 && plan.line > spectral.beginData &&
                            (spectral.endData < 0 || plan.line < spectral.endData);
        if (!inData)
            paired.outsideData.append(index);
        // A spectrum is read even outside the data block. An unreadable one is reported only
        // inside it, since rows outside are already listed in outsideData.
        if (readValues(spectralFields, spectralColumns, raw.data())) {
            if (SpectralValuesOutOfRange(raw))
                paired.spectraOutOfRange.append(index);
            row.reflectance = colour::NormalisedReflectance(raw);
        } else if (inData) {
            paired.unreadableSpectrum.append(index);
        }
        // Compared only when both files give an ID, so a missing SAMPLE_ID never counts as a
        // mismatch.
        if (!row.labId.isEmpty() && !row.spectralId.isEmpty() && row.labId != row.spectralId)
            paired.idMismatch.append(index);
        report.rows.append(std::move(row));
    });
    return paired;
}

void checkPairing(PreflightReport& report, const SmoothingFiles& files, const PairedRows& paired) {
    const QList<PreflightRow>& rows = report.rows;
    if (paired.spectralEndsAt >= 0)
        addStop(report, "row_count",
                QStringLiteral("%1 ends before line %2 of %3: the build would stop there.")
                    .arg(capitalised(files.spectralFile))
                    .arg(paired.spectralEndsAt)
                    .arg(files.labFile));
    // Each finding cites the first listed row's line, taken from report.rows through the stored
    // index.
    if (const QList<int>& outside = paired.outsideData; !outside.isEmpty())
        addFinding(report, Severity::Error, "pairing",
                   QStringLiteral("%1 would take lines of %2 outside its data as spectra (line %3 first).")
                       .arg(capitalised(plural(outside.size(), "row", "rows")), files.spectralFile)
                       .arg(rows.at(outside.front()).spectralLine),
                   outside);
    if (const QList<int>& mismatch = paired.idMismatch; !mismatch.isEmpty()) {
        QStringList first;
        // Only the first three mismatches are named. With five, three are shown and the text ends
        // "; and 2 more".
        for (int i = 0; i < mismatch.size() && i < 3; ++i) {
            const PreflightRow& r = rows.at(mismatch.at(i));
            first.append(QStringLiteral("row %1 (line %2): \"%3\" and \"%4\"")
                             .arg(r.row)
                             .arg(r.labLine)
                             .arg(r.labId, r.spectralId));
        }
        // The multi-argument arg fills %1 to %5 in argument order, so the plural goes to %1
        // although %2 and %3 come first in the text.
        addFinding(report, Severity::Error, "sample_ids",
                   QStringLiteral("Different SAMPLE_IDs of %2 and %3 are paired in %1: %4%5.")
                       .arg(plural(mismatch.size(), "row", "rows"), files.labFile, files.spectralFile,
                            first.join(QStringLiteral("; ")),
                            mismatch.size() > 3 ? QStringLiteral("; and %1 more").arg(mismatch.size() - 3)
                                                : QString()),
                   mismatch);
    }
    if (const QList<int>& lab = paired.unreadableLab; !lab.isEmpty())
        addFinding(report, Severity::Error, "unreadable_values",
                   QStringLiteral("L*a*b* values that are not numbers in %1 of %2 (line %3 first).")
                       .arg(plural(lab.size(), "row", "rows"), files.labFile)
                       .arg(rows.at(lab.front()).labLine),
                   lab);
    if (const QList<int>& spectra = paired.unreadableSpectrum; !spectra.isEmpty())
        addFinding(report, Severity::Error, "unreadable_values",
                   QStringLiteral("Spectral values missing or not numbers in %1 of %2 (line %3 first).")
                       .arg(plural(spectra.size(), "row", "rows"), files.spectralFile)
                       .arg(rows.at(spectra.front()).spectralLine),
                   spectra);
}

} // namespace preflight
