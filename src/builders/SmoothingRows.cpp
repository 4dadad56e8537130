/*
 * Plans each data row of the smoothing file from the L*a*b* lines between BEGIN_DATA and END_DATA,
 * pairing each with the next unconsumed patch line, and passes the plan to the callback. Once the
 * patch lines run out, rows get zero CMYK.
 */
#include "builders/SmoothingRows.h"

#include "builders/CmykPercent.h"
#include "doc/Error.h"
#include "doc/LineList.h"
#include "doc/LineTokenize.h"

namespace {

// " C M Y K " from the first four fields of a patch line.
QString cmykPart(const QString& patchLine, LineList& fields) {
    fields.Clear();
    LineTokenize(patchLine, fields);
    QString part = QStringLiteral(" ");
    for (int i = 0; i < 4; ++i)
        part += CmykPercent(fields.Get(i)) + u' ';
    return part;
}

} // namespace

void ForEachSmoothingRow(const LineList& lab, const LineList& patches,
                         const std::function<void(const SmoothingRowPlan&)>& row) {
    const int begin = lab.IndexOf(QStringLiteral("BEGIN_DATA"));
    const int end = lab.IndexOf(QStringLiteral("END_DATA"));
    LineList fields;
    int p = 0;
    for (int o = begin + 1; o <= end - 1; ++o) {
        SmoothingRowPlan plan;
        plan.number = o - begin;
        plan.line = o;
        plan.patch = p;
        if (p < patches.Count()) {
            try {
                plan.cmyk = cmykPart(patches.Get(p), fields);
            } catch (const Error&) {
                plan.failed = true;
            }
        } else {
            plan.noPatch = true;
            plan.cmyk = QStringLiteral(" 0 0 0 0 ");
        }
        // A patch line that threw is not consumed, so the next row retries it.
        if (!plan.failed)
            ++p;
        row(plan);
    }
}
