#pragma once

#include "cgats/CgatsDocument.h"
#include "measure/Combination.h"
#include "measure/ExportRows.h"
#include "measure/RowPairing.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

// Repeated readings of one chart combined into the road's pair, and re-measured patches put into
// a reading. Every input is read as convert reads it (spectra at the road's bands, percent
// scaled); readings pair as RowPairing says; the pair follows the first file's order and IDs, its
// L*a*b* computed from the written spectra under D50/2°.
namespace measure {

struct PatchRecord {
    int sampleId = 0; // in the written pair
    int readings = 0;
    Combined combined;
    // Each reading's row in its own file (data rows from 0): what a window plots for the patch.
    std::vector<int> rows;
};

struct Averaged {
    RoadPair pair;
    std::vector<PatchRecord> patches;
    QStringList notes;    // said, no cause for concern
    QStringList warnings; // flagged pairs, drift, what reading the files found worth saying
    // The first file's own C M Y K (percent) of each written patch; empty when it has none, none for
    // a patch whose values are not numbers.
    std::vector<std::optional<std::array<double, 4>>> cmyk;
};

// docs holds two or more. Throws cgats::ReadError for a file that cannot be read, measurement
// conditions that differ (at the line that declares the second), and Error for readings that do
// not pair.
Averaged Average(const std::vector<cgats::Document>& docs, const MisreadJudge& judge = {});

// The files, read side by side. Throws the first file's cgats::ReadError, in their order.
std::vector<cgats::Document> ReadReadings(const QStringList& paths);

// What average prints: the readings, how each paired, the patches with a reading dropped or
// flagged, the drift; warnings as "warning: ...". Files are named without their folder.
QString AverageSummary(const Averaged& averaged, const std::vector<cgats::Document>& docs);

// One record per patch: sample_id,readings,used,spread_dE00,dropped (the readings dropped, from 1,
// separated by blanks). LF line ends.
QByteArray AverageReportCsv(const Averaged& averaged);

struct ReplacedRow {
    int sampleId = 0; // in the written pair
    int line = 0;     // of the re-measured row
    double de00 = 0;  // between the old and the new reading
};

struct Replaced {
    RoadPair pair;
    PairedBy by = PairedBy::SampleId;
    int rows = 0;
    std::vector<ReplacedRow> replaced; // in the written order
    QStringList warnings;
};

// base's rows, those the re-measurement pairs with taken from it. Throws as Average does.
Replaced Replace(const cgats::Document& base, const cgats::Document& remeasured);

QString ReplaceSummary(const Replaced& replaced, const cgats::Document& base,
                       const cgats::Document& remeasured);

} // namespace measure
