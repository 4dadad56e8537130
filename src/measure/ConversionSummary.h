#pragma once

#include "measure/Conversion.h"

#include <QString>

namespace measure {

// What a conversion found and changed, for the user: one line naming the export, its rows, bands,
// scale, condition, where the L*a*b* come from and the row order, then one "warning: " line per
// warning, each line ending in "\n". lumetra-cli prints it; the window shows it before loading.
QString ConversionSummary(const Conversion& c, const QString& exportPath);

} // namespace measure
