#pragma once

#include "cgats/CgatsDocument.h"
#include "measure/ExportContents.h"

#include <QString>

#include <optional>
#include <vector>

// Which rows of two readings of a chart are the same patch. By SAMPLE_ID when the IDs (and, where
// both files carry them, each ID's device values) agree; else by device values, equal values in
// order of appearance, for the same patches printed in another layout (a reversed chart, another
// page size), whose IDs name other colours. Neither way pairing every row is a refusal that names
// both files and the first rows that do not pair.
namespace measure {

// What pairing looks at in one file.
struct RowKeys {
    QString file;
    std::vector<int> lines;   // each row's line
    std::vector<QString> ids; // empty when the file has no SAMPLE_ID column
    QString device;           // "CMYK" or "RGB"; empty when the file carries neither
    // Each row's device values; none for a row whose values are not numbers.
    std::vector<std::optional<std::vector<double>>> values;
};
RowKeys KeysOf(const cgats::Document& doc, const Columns& columns);

enum class PairedBy { SampleId, DeviceValues };

struct Pairing {
    PairedBy by = PairedBy::SampleId;
    // For every row of the other file, the row of the base it pairs with.
    std::vector<int> baseRow;
};

enum class PairingScope {
    Whole,  // every row of both files pairs (two readings of one chart)
    Subset, // every row of the other file pairs with a row of the base (re-measured patches)
};

// Throws Error naming both files and the first rows that do not pair either way.
Pairing PairRows(const RowKeys& base, const RowKeys& other, PairingScope scope);

} // namespace measure
