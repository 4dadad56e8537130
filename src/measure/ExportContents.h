#pragma once

#include "cgats/CgatsDocument.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <vector>

// What an instrument's export holds, found by its field names and keywords: spectral bands, the
// L*a*b*, XYZ and device columns, the sample IDs, and the measurement condition (ISO 13655 M0–M3)
// with the illuminant and observer of its L*a*b*.
namespace measure {

struct Band {
    double nm = 0;
    int column = -1;
};

struct Columns {
    std::vector<Band> bands; // by wavelength, each once
    int sampleId = -1;       // SAMPLE_ID or SampleID
    int sampleName = -1;     // SAMPLE_NAME
    std::array<int, 3> lab{-1, -1, -1};
    std::array<int, 3> xyz{-1, -1, -1};
    std::array<int, 4> cmyk{-1, -1, -1, -1};
    std::array<int, 3> rgb{-1, -1, -1};

    bool hasLab() const { return lab[0] >= 0 && lab[1] >= 0 && lab[2] >= 0; }
};

// The wavelength a spectral field names, letter case ignored: SPECTRAL_NNN, SPECTRAL_NMNNN,
// SPECTRAL_NM_NNN, NM_NNN, nmNNN, NNNnm, R_NNN, SPEC_NNN (NNN may carry decimals); else none.
std::optional<double> BandWavelength(QStringView field);

// The columns of a document. A wavelength named twice is refused (cgats::ReadError at the data
// format's line).
Columns FindColumns(const cgats::Document& doc);

enum class Condition { Unknown, M0, M1, M2, M3 };
// "M0" ... "M3", "unknown".
QString ConditionName(Condition m);

struct ConditionFound {
    Condition m = Condition::Unknown;
    QString from;       // where it was read: "MEASUREMENT_SOURCE (line 4)"; empty when unknown
    QString keyword;    // the keyword it was read from, and its line
    int line = 0;
    QString illuminant; // of the file's L*a*b*, as declared ("D50"); empty when not declared
    QString observer;   // "2" or "10"; empty when not declared
};

// The measurement condition, from the first of these that names one: MEASUREMENT_CONDITION;
// MeasurementCondition=Mx in MEASUREMENT_SOURCE; "Measurement Condition=Mx" in any value;
// INSTRUMENTATION naming M0–M3 as a word; FILTER; MEASUREMENT_GEOMETRY; last, Filter=... in
// MEASUREMENT_SOURCE (some exports write Filter=No there and the real condition elsewhere).
ConditionFound FindCondition(const cgats::Document& doc);

} // namespace measure
