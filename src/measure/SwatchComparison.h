#pragma once

#include "measure/Conversion.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

class LineList;

// Whether an export's own CMYK agree with the swatch the build will take them from: row i of the
// converted pair gets swatch patch i, so an export of another chart or another order shows here,
// before anything is built.
namespace measure {

// A patch agrees when each ink lies within this many percent of the swatch's.
inline constexpr double kSwatchTolerancePercent = 0.5;

struct SwatchComparison {
    QString swatchName; // as the user knows it (the file name)
    int compared = 0;   // rows with readable CMYK and a readable patch
    QList<int> differing; // 1-based rows of the converted pair
    QString firstDifference; // "row 3, 10.00 0.00 0.00 0.00 in the export and 20.00 … in the swatch"
    int withoutPatch = 0;    // rows past the swatch's last patch
};

// C M Y K in percent of a swatch patch line (0–255), rounded to the hundredth as the smoothing file
// writes them; none when the line is not four numbers.
std::optional<std::array<double, 4>> SwatchPatchPercent(const QString& line);

// Compares the converted rows' export CMYK with the swatch patch lines (C M Y K on 0–255, as
// SwatchPatchesExtract leaves them). Nothing is compared when the export has no CMYK.
SwatchComparison CompareWithSwatch(const Conversion& converted, const LineList& patches, const QString& swatchName);

// Adds what the comparison found to the conversion: a note when every row agrees, a warning
// naming the first row that does not.
void NoteSwatchComparison(Conversion& converted, const SwatchComparison& comparison);

} // namespace measure
