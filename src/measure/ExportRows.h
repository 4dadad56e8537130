#pragma once

#include "cgats/CgatsDocument.h"
#include "colour/Colour.h"
#include "measure/Conversion.h"
#include "measure/ExportContents.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

// The conversion's own reading and writing, for commands that combine several exports before
// writing one pair: the rows' spectra at the road's bands exactly as convert reads them, and the
// road's two documents exactly as convert writes them. Defined in Conversion.cpp.
namespace measure {

struct ExportRows {
    Columns columns;
    // Every row's spectrum at 380–730 nm every 10 nm, as reflectance (0–1), in file order.
    std::vector<colour::Spectrum> spectra;
    // What convert says of the file: bands, scale, condition; warnings of the bands and of the
    // reading (each "line N: text"). No documents, no order.
    Conversion conversion;
};

// Throws cgats::ReadError as Convert does: no spectral columns, no data rows, a value that is no
// number or no reflectance.
ExportRows ReadExportRows(const cgats::Document& doc);

// The rows in the order convert writes them (by SAMPLE_ID when the IDs are 1..N, else the file's),
// with its warning when they are renumbered; sets conversion.order.
std::vector<int> RoadRowOrder(const cgats::Document& doc, ExportRows& rows);

// The road's spectral and L*a*b* documents of rows already in their order, numbered 1..N: the
// header convert writes for `first` (its INSTRUMENTATION, the condition given) with the
// FILE_DESCRIPTOR given.
struct RoadPair {
    QByteArray spectral; // as saved
    QByteArray lab;
};
RoadPair RoadDocuments(const cgats::Document& first, const ConditionFound& condition,
                       const QString& descriptor, const std::vector<colour::Spectrum>& spectra,
                       const std::vector<colour::Lab>& lab);

// The C M Y K (percent) of the rows in this order; empty when the document has no CMYK columns,
// none for a row whose values are not numbers.
std::vector<std::optional<std::array<double, 4>>> ReadCmyk(const cgats::Document& doc, const Columns& columns,
                                                            const std::vector<int>& order);

// L*a*b* under D50/2° of a reflectance spectrum, as convert computes it (no percent guess).
colour::Lab D50Lab(const colour::Spectrum& reflectance);

} // namespace measure
