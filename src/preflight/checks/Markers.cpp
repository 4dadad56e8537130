// Markers and counts: what the builders will find of each file's data, and whether the counts the
// files and the patch boxes declare agree with it.

#include "preflight/checks/Steps.h"

namespace preflight {

// The two counts come from the patch boxes, not from the files. A mismatch is recorded as a stop
// because the build itself refuses the pair.
void checkPatchCounts(PreflightReport& report, const SmoothingFiles& files) {
    if (files.in.spectralCount != files.in.labCount)
        addStop(report, "patch_count",
                QStringLiteral("%1 declares %2 patches and %3 %4: the build refuses the pair.")
                    .arg(capitalised(files.spectralFile), files.in.spectralCount, files.labFile,
                         files.in.labCount));
}

// This gives at most one finding per file, checked in the order the build fails. Without END_DATA
// nothing is written whatever BEGIN_DATA says, so BEGIN_DATA is looked at only once END_DATA is
// found. A negative line means not found; the loose lines hold the marker with other characters
// around it.
void checkMarkers(PreflightReport& report, const CgatsTable& table, const QString& file) {
    if (table.endData < 0) {
        if (table.looseEndData >= 0)
            addFinding(
                report, Severity::Error, "markers",
                QStringLiteral("%1 has no END_DATA line the build can find (line %2 holds END_DATA with "
                               "other characters around it): the build would write no rows.")
                    .arg(capitalised(file))
                    .arg(table.looseEndData));
        else
            addFinding(report, Severity::Error, "markers",
                       QStringLiteral("%1 has no END_DATA line: the build would write no rows.")
                           .arg(capitalised(file)));
    } else if (table.beginData < 0) {
        addFinding(
            report, Severity::Error, "markers",
            QStringLiteral("%1 has no BEGIN_DATA line the build can find%2: the build would take lines 0 to "
                           "%3, header included, as data rows.")
                .arg(capitalised(file), table.looseBeginData >= 0
                                            ? QStringLiteral(" (line %1 holds BEGIN_DATA with other "
                                                             "characters around it)")
                                                  .arg(table.looseBeginData)
                                            : QString())
                .arg(table.endData - 1));
    } else if (table.endData <= table.beginData + 1) {
        addFinding(report, Severity::Error, "markers",
                   QStringLiteral(
                       "%1 has no data rows between its BEGIN_DATA (line %2) and END_DATA (line %3) lines.")
                       .arg(capitalised(file))
                       .arg(table.beginData)
                       .arg(table.endData));
    }
}

void checkDeclaredSets(PreflightReport& report, const CgatsTable& table, const QString& file, double boxMax) {
    // Each problem the table reader recorded becomes an error under its own kind, before
    // NUMBER_OF_SETS is looked at.
    for (const CgatsTable::Problem& problem : table.problems)
        addFinding(
            report, Severity::Error, problem.kind,
            QStringLiteral("%1, line %2: %3.").arg(capitalised(file)).arg(problem.line).arg(problem.text));
    if (!table.numberOfSets)
        return;
    const int declared = *table.numberOfSets;
    // boxMax is the patch box maximum: a file declaring 2000 sets against a box of 1617 is told
    // that only 1617 patches would be written.
    if (declared > boxMax)
        addFinding(
            report, Severity::Error, "declared_sets",
            QStringLiteral("%1 declares NUMBER_OF_SETS %2, more than the patch box holds (%3): the build "
                           "would choose the swatch for, and write, %3 patches.")
                .arg(capitalised(file))
                .arg(declared)
                .arg(boxMax));
    // Rows are counted against the declaration only when both markers exist in order, so the data
    // lies on lines beginData + 1 to endData - 1, as the text states.
    if (table.beginData >= 0 && table.endData > table.beginData && declared != table.rows.size())
        addFinding(report, Severity::Error, "declared_sets",
                   QStringLiteral("%1 declares NUMBER_OF_SETS %2 (line %3) but holds %4 (lines %5 to %6).")
                       .arg(capitalised(file))
                       .arg(declared)
                       .arg(table.numberOfSetsLine)
                       .arg(plural(table.rows.size(), "data row", "data rows"))
                       .arg(table.beginData + 1)
                       .arg(table.endData - 1));
}

} // namespace preflight
