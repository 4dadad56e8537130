#pragma once

#include "cgats/CgatsDocument.h"
#include "measure/ExportContents.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

// An instrument's export turned into the pair the road reads: a spectral document (SAMPLE_ID and
// SPECTRAL_380 ... SPECTRAL_730) and an L*a*b* document (SAMPLE_ID LAB_L LAB_A LAB_B), in the road's
// exact form. What it changes is said in the summary; what it cannot do right it refuses, naming
// the line.
namespace measure {

struct ConvertRequest {
    bool spectral = true; // make the spectral document (refused when the export has no spectra)
    bool lab = true;      // make the L*a*b* document
};

struct Conversion {
    // The documents as they are saved (EncodeDocument's bytes); empty when not asked for.
    QByteArray spectral;
    QByteArray lab;

    int rows = 0;
    // The export's bands (0 when it has none).
    double firstNm = 0, lastNm = 0, stepNm = 0;
    QString scale;     // "reflectance" or "percent" ("" without spectra)
    QString labSource; // "file" or "spectra"
    QString order;     // "sample_id" or "file"
    ConditionFound condition;
    QStringList warnings; // each "line N: text" or a whole-file remark
    QStringList notes;    // said, but no cause for concern
    // The export's own C M Y K (percent) of each written row, in the written order; empty when it
    // has no CMYK columns, none for a row whose values are not numbers.
    std::vector<std::optional<std::array<double, 4>>> cmyk;
};

// Throws cgats::ReadError for an export that cannot be converted.
Conversion Convert(const cgats::Document& doc, const ConvertRequest& request);

} // namespace measure
